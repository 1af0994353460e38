#!/usr/bin/env bash
# A short fuzzing run: configures build-fuzz with clang, builds the libFuzzer
# targets and runs each for a third of SECONDS (default 60): fuzz_compile
# feeds arbitrary text to the compiler and runs what compiles under a budget;
# fuzz_run runs it with every built-in reachable, under a watchdog;
# fuzz_slices runs it a few instructions at a time and disturbs it from the
# host between slices.  Exits non-zero when a fuzzer finds a crash, a leak or
# undefined behaviour.
# Usage: tests/fuzz/run-short.sh REPO_ROOT [SECONDS]
set -euo pipefail
root=$(cd "${1:?usage: run-short.sh REPO_ROOT [SECONDS]}" && pwd)
seconds=${2:-60}
build="$root/build-fuzz"

# No record pools: a stale pointer meets freed memory, and the sanitizer, at once.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAMSEL_FUZZ=ON \
  -DTAMSEL_NO_POOLS=ON >/dev/null
cmake --build "$build" --target fuzz_compile fuzz_run fuzz_slices -j 2

# A corpus that starts from the repository's scripts.
corpus="$build/fuzz-corpus"
mkdir -p "$corpus"
for script in "$root"/tests/scripts/*.js "$root"/examples/*.js "$root"/tests/fuzz/seeds/*; do
  [ -f "$script" ] && cp -n "$script" "$corpus/" 2>/dev/null || true
done

cd "$build"
for target in fuzz_compile fuzz_run fuzz_slices; do
  ASAN_OPTIONS=detect_leaks=1 "$build/tests/fuzz/$target" "$corpus" \
    -dict="$root/tests/fuzz/script.dict" -max_total_time=$((seconds / 3)) -max_len=4096 -timeout=30 \
    -print_final_stats=1
done
