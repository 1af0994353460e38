#!/usr/bin/env bash
# Installs what building and testing Tamsel needs on Debian 12, when missing.
set -euo pipefail
packages=(cmake ninja-build g++ clang libclang-rt-14-dev bison libpcre2-dev libedit-dev pkg-config libgtest-dev libbenchmark-dev tzdata)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi
