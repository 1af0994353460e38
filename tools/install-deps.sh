#!/usr/bin/env bash
# Installs what Tamsel needs on Debian 12, when missing.
#   tools/install-deps.sh run     what building the library and the command needs
#   tools/install-deps.sh check   that, and what the tests, sanitizer builds,
#                                 benchmarks and the fuzz run need (the default)
set -euo pipefail
run_packages=(cmake ninja-build g++ bison libpcre2-dev libedit-dev pkg-config)
check_packages=(clang libclang-rt-14-dev libgtest-dev libbenchmark-dev tzdata binutils)
packages=("${run_packages[@]}")
[ "${1:-check}" = run ] || packages+=("${check_packages[@]}")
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
