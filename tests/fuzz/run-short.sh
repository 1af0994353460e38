#!/usr/bin/env bash
# A short fuzzing run of the compiler: configures build-fuzz with clang,
# builds the libFuzzer target and runs it for about a minute.  Exits
# non-zero when the fuzzer finds a crash, a leak or undefined behaviour.
# Usage: tests/fuzz/run-short.sh REPO_ROOT [SECONDS]
set -euo pipefail
root=$(cd "${1:?usage: run-short.sh REPO_ROOT [SECONDS]}" && pwd)
seconds=${2:-60}
build="$root/build-fuzz"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAMSEL_FUZZ=ON >/dev/null
cmake --build "$build" --target fuzz_compile -j 2

# A corpus that starts from the repository's scripts.
corpus="$build/fuzz-corpus"
mkdir -p "$corpus"
for script in "$root"/tests/scripts/*.js "$root"/examples/*.js "$root"/tests/fuzz/seeds/*; do
  [ -f "$script" ] && cp -n "$script" "$corpus/" 2>/dev/null || true
done

cd "$build"
ASAN_OPTIONS=detect_leaks=1 "$build/tests/fuzz/fuzz_compile" "$corpus" \
  -dict="$root/tests/fuzz/script.dict" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1
