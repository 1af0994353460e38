#!/usr/bin/env bash
# A long fuzzing campaign: builds build-fuzz-campaign with clang, optimised,
# with AddressSanitizer and UndefinedBehaviorSanitizer and without record
# pools (so the cycle collector runs after a handful of candidates), then
# runs each named target until it has used CPU_SECONDS of processor time, in
# rounds of at most ten minutes.  A round that ends in a finding keeps the
# input under build-fuzz-campaign/findings/TARGET/ and the campaign goes on.
# Each target's log and a line of totals (rounds, CPU seconds, executions,
# corpus size, findings) are written to build-fuzz-campaign/logs/.
# Usage: tests/fuzz/campaign.sh REPO_ROOT CPU_SECONDS [TARGET...]
set -uo pipefail
root=$(cd "${1:?usage: campaign.sh REPO_ROOT CPU_SECONDS [TARGET...]}" && pwd)
budget=${2:?usage: campaign.sh REPO_ROOT CPU_SECONDS [TARGET...]}
shift 2
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_compile fuzz_run fuzz_slices fuzz_host)
build="$root/build-fuzz-campaign"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTAMSEL_FUZZ=ON -DTAMSEL_NO_POOLS=ON >/dev/null || exit 1
cmake --build "$build" --target "${targets[@]}" -j 2 || exit 1
"$root/tests/fuzz/seed-corpus.sh" "$root" "$build"
mkdir -p "$build/logs"

for target in "${targets[@]}"; do
  findings="$build/findings/$target"
  log="$build/logs/$target.log"
  mkdir -p "$findings"
  : >"$log"
  dict=()
  [ "$target" != fuzz_host ] && dict=(-dict="$root/tests/fuzz/script.dict")
  used=0 rounds=0 runs=0
  while [ "$used" -lt "$budget" ]; do
    left=$((budget - used))
    round=$((left < 600 ? left : 600))
    [ "$round" -lt 10 ] && round=10
    start=$(wc -l <"$log")
    times_file=$(mktemp)
    ASAN_OPTIONS=detect_leaks=1 /usr/bin/time -f "%U %S" -o "$times_file" \
      "$build/tests/fuzz/$target" "$build/fuzz-corpus/$target" "${dict[@]}" \
      -max_total_time=$round -max_len=4096 -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
      -artifact_prefix="$findings/" >>"$log" 2>&1
    # GNU time puts "Command exited with non-zero status N" (a finding) before the times.
    read -r user sys < <(tail -n 1 "$times_file")
    rm -f "$times_file"
    used=$((used + ${user%.*} + ${sys%.*} + 1))
    rounds=$((rounds + 1))
    done_runs=$(tail -n +$((start + 1)) "$log" | grep -o 'stat::number_of_executed_units: *[0-9]*' | tail -1 | grep -o '[0-9]*$')
    runs=$((runs + ${done_runs:-0}))
  done
  corpus=$(ls "$build/fuzz-corpus/$target" | wc -l)
  found=$(ls "$findings" | wc -l)
  echo "$target rounds=$rounds cpu_seconds=$used executions=$runs corpus=$corpus findings=$found" \
    | tee "$build/logs/$target.totals"
done
