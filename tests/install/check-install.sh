#!/usr/bin/env bash
# Installs the build in BUILD_DIR into a temporary prefix, as `cmake
# --install` would on a host's machine, and builds the embedding example
# against the installed package twice: with pkg-config and with CMake's
# find_package(Tamsel).  Both hosts and the installed command must run.
# Usage: tests/install/check-install.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
build_dir=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
expected="describe: origin at 3,4 sum 10"

cmake --install "$build_dir" --prefix "$prefix" > "$work/install.log"
for file in include/tamsel.h bin/tamsel share/man/man1/tamsel.1; do
  [ -e "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
libdir=$(dirname "$(find "$prefix" -name 'libtamsel.so.1' | head -1)")
[ -n "$libdir" ] || { echo "not installed: libtamsel.so.1"; exit 1; }
soname=$(objdump -p "$libdir/libtamsel.so.1" | awk '/SONAME/ {print $2}')
[ "$soname" = "libtamsel.so.1" ] || { echo "soname is '$soname'"; exit 1; }

# The installed command runs from any prefix.
[ "$("$prefix/bin/tamsel" -e 'print 6*7;')" = "42" ] || { echo "installed tamsel fails"; exit 1; }

# A host built with pkg-config.
export PKG_CONFIG_PATH=$libdir/pkgconfig
# shellcheck disable=SC2046
cc -std=c11 -Wall -Werror -o "$work/embed-pkg-config" "$source_dir/examples/embed.c" \
  $(pkg-config --cflags --libs tamsel) -Wl,-rpath,"$libdir"
"$work/embed-pkg-config" | grep -qF "$expected" || { echo "the pkg-config host fails"; exit 1; }

# A host built with CMake.
cmake -S "$source_dir/tests/install" -B "$work/host" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
  -DEMBED_SOURCE="$source_dir/examples/embed.c" > "$work/host.log"
cmake --build "$work/host" >> "$work/host.log"
"$work/host/embed" | grep -qF "$expected" || { echo "the CMake host fails"; exit 1; }
echo "installed package: pkg-config host and CMake host run"
