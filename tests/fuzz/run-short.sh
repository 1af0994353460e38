#!/usr/bin/env bash
# A short fuzzing run: configures build-fuzz with clang, builds the libFuzzer
# targets and runs each for a quarter of SECONDS (default 80): fuzz_compile
# feeds arbitrary text to the compiler and runs what compiles; fuzz_run runs
# it with every built-in reachable; fuzz_slices runs it a few instructions at
# a time and disturbs it from the host between slices; fuzz_host drives the
# host interface with call sequences decoded from its input.  Every run is
# bounded by the hard limits.  Exits non-zero when a fuzzer finds a crash, a
# leak or undefined behaviour.
# Usage: tests/fuzz/run-short.sh REPO_ROOT [SECONDS]
set -euo pipefail
root=$(cd "${1:?usage: run-short.sh REPO_ROOT [SECONDS]}" && pwd)
seconds=${2:-80}
build="$root/build-fuzz"

# No record pools: a stale pointer meets freed memory, and the sanitizer, at once.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAMSEL_FUZZ=ON \
  -DTAMSEL_NO_POOLS=ON >/dev/null
cmake --build "$build" --target fuzz_compile fuzz_run fuzz_slices fuzz_host -j 2

# Each target's corpus starts from the one in the tree.
"$root/tests/fuzz/seed-corpus.sh" "$root" "$build"
targets=(fuzz_compile fuzz_run fuzz_slices fuzz_host)

cd "$build"
for target in "${targets[@]}"; do
  dict=()
  [ "$target" != fuzz_host ] && dict=(-dict="$root/tests/fuzz/script.dict")
  ASAN_OPTIONS=detect_leaks=1 "$build/tests/fuzz/$target" "$build/fuzz-corpus/$target" "${dict[@]}" \
    -max_total_time=$((seconds / 4)) -max_len=4096 -timeout=30 -print_final_stats=1
done
