#!/usr/bin/env bash
# Runs every benchmark workload once, at its small size, through a tamsel
# binary and compares what it printed with bench/workloads/expected/NAME.txt.
# This checks what the workloads compute, never how fast.
#
#   bench/check-workloads.sh TAMSEL            check every workload
#   bench/check-workloads.sh --record TAMSEL   run duk, mujs and njs too and,
#                                              where all four agree, write
#                                              the expected files
#
# Each workload has one line `var SIZE = N; // check: M`; the small copy
# that runs here has M in place of N.  Trailing line breaks are dropped
# before outputs are compared (our print adds none, the others' print does).
# A workload must exit 0 and print no messages.
set -euo pipefail
export LC_ALL=C

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
workload_dir="$here/workloads"
expected_dir="$workload_dir/expected"

record=0
if [ "${1:-}" = "--record" ]; then
    record=1
    shift
fi
if [ $# -ne 1 ]; then
    sed -n '6,9p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//' >&2
    exit 2
fi
tamsel="$1"
[ -x "$tamsel" ] || { echo "not an executable: $tamsel" >&2; exit 2; }

peers=()
if [ "$record" -eq 1 ]; then
    for e in duk mujs njs; do
        command -v "$e" >/dev/null || { echo "recording needs $e (Debian packages duktape, mujs, njs)" >&2; exit 2; }
        peers+=("$e")
    done
    mkdir -p "$expected_dir"
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# The file's text with its trailing line breaks dropped.
trimmed() {
    local text
    text="$(cat "$1"; printf x)"
    text="${text%x}"
    while [ "${text%$'\n'}" != "$text" ]; do text="${text%$'\n'}"; done
    printf '%s' "$text"
}

# Writes the small copy of workload $1 to $2; fails when the size line is
# missing, repeated or has no small size.
small_copy() {
    local lines
    lines="$(grep -c '^var SIZE = ' "$1" || true)"
    if [ "$lines" -ne 1 ]; then
        echo "has $lines lines 'var SIZE = ...', wants one"
        return 1
    fi
    if ! grep -Eq '^var SIZE = [0-9]+; // check: [0-9]+$' "$1"; then
        echo "its size line is not 'var SIZE = N; // check: M'"
        return 1
    fi
    sed -E 's#^var SIZE = [0-9]+; // check: ([0-9]+)$#var SIZE = \1; // check: \1#' "$1" >"$2"
}

passed=0
failed=0
fail() {
    echo "FAIL $1: $2"
    failed=$((failed + 1))
}

for file in "$workload_dir"/*.js; do
    name="$(basename "$file" .js)"
    small="$scratch/$name.js"
    if ! why="$(small_copy "$file" "$small")"; then
        fail "$name" "$why"
        continue
    fi
    status=0
    "$tamsel" "$small" >"$scratch/out" 2>"$scratch/err" </dev/null || status=$?
    if [ "$status" -ne 0 ] || [ -s "$scratch/err" ]; then
        fail "$name" "exit $status; messages: $(head -c 300 "$scratch/err")"
        continue
    fi
    actual="$(trimmed "$scratch/out")"

    if [ "$record" -eq 1 ]; then
        agree=1
        for e in "${peers[@]}"; do
            "$e" "$small" >"$scratch/peer" 2>&1 </dev/null || true
            theirs="$(trimmed "$scratch/peer")"
            if [ "$theirs" != "$actual" ]; then
                fail "$name" "$e printed '$(printf '%s' "$theirs" | head -c 200)', tamsel '$actual'"
                agree=0
            fi
        done
        if [ "$agree" -eq 1 ]; then
            printf '%s\n' "$actual" >"$expected_dir/$name.txt"
            passed=$((passed + 1))
        fi
        continue
    fi

    if [ ! -f "$expected_dir/$name.txt" ]; then
        fail "$name" "no expected/$name.txt (record it with --record)"
    elif [ "$actual" != "$(trimmed "$expected_dir/$name.txt")" ]; then
        fail "$name" "printed '$(printf '%s' "$actual" | head -c 200)', expected '$(trimmed "$expected_dir/$name.txt")'"
    else
        passed=$((passed + 1))
    fi
done

# An expected file without its workload is left over from a removed one.
for file in "$expected_dir"/*.txt; do
    [ -e "$file" ] || continue
    name="$(basename "$file" .txt)"
    [ -f "$workload_dir/$name.js" ] || fail "$name" "expected/$name.txt has no workload"
done

echo "workloads: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
