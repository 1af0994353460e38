#!/usr/bin/env bash
# Times every script in bench/workloads with one or more tamsel binaries and
# with duk, mujs and njs where they are installed, and prints a table of the
# median wall time per engine and workload.
#
#   bench/compare.sh [-n RUNS] [-w NAME]... [--no-others] TAMSEL [TAMSEL...]
#
#   -n RUNS       timed runs per engine and workload (default 5)
#   -w NAME       only the workloads whose file name contains NAME (repeatable)
#   --no-others   time the tamsel binaries only
#
# Two builds side by side:  bench/compare.sh /tmp/before/tamsel build/tamsel
#
# Each engine first runs a workload once untimed: that run gives the output
# the engines are checked against, and warms the file cache.  The timed runs
# then go round the engines in turn, so that a slow spell of the machine
# falls on all of them alike.  Every timed run must exit 0 and print what
# the untimed one printed.
#
# The workloads print once, with `print(EXPR);`, which our dialect reads as
# the print statement and the other engines as a call.  Our print adds no
# line break and theirs does, so trailing line breaks are dropped before
# outputs are compared.
#
# Columns: the median time in seconds of each engine; for each tamsel binary
# its time divided by that of the fastest other engine (best = the smallest
# of duk, mujs and njs); for a second or later binary its time divided by
# the first's; and whether all outputs agreed.  The last row holds geometric
# means over the workloads that every engine ran cleanly.
set -uo pipefail
export LC_ALL=C

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
workload_dir="$here/workloads"
runs=5
filters=()
others=1
tamsels=()

usage() {
    sed -n '6,10p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

while [ $# -gt 0 ]; do
    case "$1" in
        -n) [ $# -ge 2 ] || usage; runs="$2"; shift 2 ;;
        -w) [ $# -ge 2 ] || usage; filters+=("$2"); shift 2 ;;
        --no-others) others=0; shift ;;
        -h|--help) usage ;;
        -*) echo "unknown option: $1" >&2; usage ;;
        *) tamsels+=("$1"); shift ;;
    esac
done
[ ${#tamsels[@]} -gt 0 ] || usage
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "-n wants a positive count" >&2; exit 2; }

# The engines: labels and the commands they stand for.
labels=()
commands=()
for i in "${!tamsels[@]}"; do
    t="${tamsels[$i]}"
    if [ ! -x "$t" ] || [ -d "$t" ]; then
        echo "not an executable: $t" >&2
        exit 2
    fi
    labels+=("tamsel#$((i + 1))")
    commands+=("$(cd "$(dirname "$t")" && pwd)/$(basename "$t")")
done
ntamsel=${#labels[@]}
if [ "$others" -eq 1 ]; then
    for e in duk mujs njs; do
        if p="$(command -v "$e")"; then
            labels+=("$e")
            commands+=("$p")
        fi
    done
fi
nengines=${#labels[@]}

workloads=()
for f in "$workload_dir"/*.js; do
    [ -e "$f" ] || continue
    name="$(basename "$f" .js)"
    if [ ${#filters[@]} -gt 0 ]; then
        keep=0
        for pat in "${filters[@]}"; do
            [[ "$name" == *"$pat"* ]] && keep=1
        done
        [ "$keep" -eq 1 ] || continue
    fi
    workloads+=("$name")
done
[ ${#workloads[@]} -gt 0 ] || { echo "no workloads in $workload_dir" >&2; exit 2; }

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# Runs engine $1 on workload $2, leaving stdout and stderr in $3.out and
# $3.err; sets `elapsed` (microseconds) and `status`.
run_once() {
    local start end
    start=${EPOCHREALTIME/./}
    "${commands[$1]}" "$workload_dir/$2.js" >"$3.out" 2>"$3.err" </dev/null
    status=$?
    end=${EPOCHREALTIME/./}
    elapsed=$((end - start))
}

# The output with its trailing line breaks dropped.
normalized() {
    local text
    text="$(cat "$1"; printf x)"
    text="${text%x}"
    while [ "${text%$'\n'}" != "$text" ]; do text="${text%$'\n'}"; done
    printf '%s' "$text"
}

# The median of the numbers given, in microseconds.
median() {
    printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END {
        if (NR % 2) print v[(NR + 1) / 2]; else printf "%.0f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

declare -A medians    # "workload|engine" -> microseconds, absent when it failed
declare -A failures   # "workload|engine" -> why
declare -A outputs    # "workload|engine" -> normalized output of the untimed run
declare -A agreed     # workload -> "same" or the engines that differ

echo "tamsel benchmark comparison, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, $runs timed runs each"
# Other work on the machine slows every engine, the interleaved runs share
# it out; the load average says how much there was.
echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null)"
for i in "${!labels[@]}"; do
    version=""
    case "${labels[$i]}" in
        duk) version="$(dpkg-query -W -f='${Version}' duktape 2>/dev/null)" ;;
        mujs) version="$(dpkg-query -W -f='${Version}' mujs 2>/dev/null)" ;;
        njs) version="$(dpkg-query -W -f='${Version}' njs 2>/dev/null)" ;;
    esac
    printf '  %-10s %s%s\n' "${labels[$i]}" "${commands[$i]}" "${version:+ ($version)}"
done
echo

for w in "${workloads[@]}"; do
    printf 'running %s ' "$w" >&2
    declare -A samples=()
    for e in $(seq 0 $((nengines - 1))); do
        run_once "$e" "$w" "$scratch/ref$e"
        if [ "$status" -ne 0 ]; then
            failures["$w|$e"]="exit $status: $(head -c 300 "$scratch/ref$e.err" | head -n 3)"
        fi
        outputs["$w|$e"]="$(normalized "$scratch/ref$e.out")"
        samples[$e]=""
    done
    for r in $(seq 1 "$runs"); do
        printf '.' >&2
        for e in $(seq 0 $((nengines - 1))); do
            [ -z "${failures["$w|$e"]:-}" ] || continue
            run_once "$e" "$w" "$scratch/run"
            if [ "$status" -ne 0 ]; then
                failures["$w|$e"]="exit $status on timed run $r: $(head -c 300 "$scratch/run.err" | head -n 3)"
            elif [ "$(normalized "$scratch/run.out")" != "${outputs["$w|$e"]}" ]; then
                failures["$w|$e"]="timed run $r printed something else than the first run"
            else
                samples[$e]+=" $elapsed"
            fi
        done
    done
    echo >&2
    for e in $(seq 0 $((nengines - 1))); do
        # shellcheck disable=SC2086
        [ -n "${failures["$w|$e"]:-}" ] || medians["$w|$e"]="$(median ${samples[$e]})"
    done
    # The reference output is the first tamsel binary's, or the first engine's
    # that ran cleanly when that one failed.
    ref=""
    for e in $(seq 0 $((nengines - 1))); do
        if [ -z "${failures["$w|$e"]:-}" ]; then ref=$e; break; fi
    done
    differ=()
    if [ -n "$ref" ]; then
        for e in $(seq 0 $((nengines - 1))); do
            [ -z "${failures["$w|$e"]:-}" ] || continue
            [ "${outputs["$w|$e"]}" == "${outputs["$w|$ref"]}" ] || differ+=("${labels[$e]}")
        done
    fi
    if [ ${#differ[@]} -eq 0 ]; then agreed[$w]="same"; else agreed[$w]="DIFFERS: ${differ[*]}"; fi
    unset samples
done

# The table, laid out by awk from tab-separated lines: workload, then one
# median (or "FAIL") per engine, then the output check.
{
    printf 'H\tworkload'
    for l in "${labels[@]}"; do printf '\t%s' "$l"; done
    printf '\n'
    for w in "${workloads[@]}"; do
        printf 'R\t%s' "$w"
        for e in $(seq 0 $((nengines - 1))); do
            printf '\t%s' "${medians["$w|$e"]:-FAIL}"
        done
        printf '\t%s\n' "${agreed[$w]}"
    done
} | awk -F'\t' -v nt="$ntamsel" -v ne="$nengines" '
    function secs(us) { return us == "FAIL" ? "FAIL" : sprintf("%.3f", us / 1e6) }
    function ratio(x) { return x == "" ? "-" : sprintf("%.2fx", x) }
    $1 == "H" {
        for (e = 1; e <= ne; e++) label[e] = $(e + 2)
        head = sprintf("%-16s", "workload")
        for (e = 1; e <= ne; e++) head = head sprintf(" %10s", label[e])
        if (ne > nt) for (t = 1; t <= nt; t++) head = head sprintf(" %10s", "#" t "/best")
        for (t = 2; t <= nt; t++) head = head sprintf(" %8s", "#" t "/#1")
        print head " output"
        rule = head " output"; gsub(/./, "-", rule); print rule
        next
    }
    {
        line = sprintf("%-16s", $2)
        clean = 1
        for (e = 1; e <= ne; e++) {
            v[e] = $(e + 2)
            line = line sprintf(" %10s", secs(v[e]))
            if (v[e] == "FAIL") clean = 0
        }
        best = ""
        for (e = nt + 1; e <= ne; e++) if (v[e] != "FAIL" && (best == "" || v[e] + 0 < best)) best = v[e] + 0
        if (ne > nt) for (t = 1; t <= nt; t++) {
            r = (best != "" && v[t] != "FAIL") ? v[t] / best : ""
            line = line sprintf(" %10s", ratio(r))
            if (clean && r != "") logbest[t] += log(r)
        }
        for (t = 2; t <= nt; t++) {
            r = (v[t] != "FAIL" && v[1] != "FAIL") ? v[t] / v[1] : ""
            line = line sprintf(" %8s", ratio(r))
            if (clean && r != "") logfirst[t] += log(r)
        }
        print line " " $(ne + 3)
        m++
        if (clean) { n++; for (e = 1; e <= ne; e++) logtime[e] += log(v[e]) }
    }
    END {
        print rule
        if (n == 0) { print "no workload ran cleanly on every engine: no geometric mean"; exit }
        line = sprintf("%-16s", "geomean")
        for (e = 1; e <= ne; e++) line = line sprintf(" %10.3f", exp(logtime[e] / n) / 1e6)
        if (ne > nt) for (t = 1; t <= nt; t++) line = line sprintf(" %10s", ratio(exp(logbest[t] / n)))
        for (t = 2; t <= nt; t++) line = line sprintf(" %8s", ratio(exp(logfirst[t] / n)))
        print line " (" n " of " m " workloads)"
    }'

echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null)"

# What went wrong, in full.
problems=0
for w in "${workloads[@]}"; do
    for e in $(seq 0 $((nengines - 1))); do
        if [ -n "${failures["$w|$e"]:-}" ]; then
            [ "$problems" -eq 1 ] || { echo; echo "problems:"; problems=1; }
            printf '  %s on %s: %s\n' "$w" "${labels[$e]}" "${failures["$w|$e"]}"
        fi
    done
    if [ "${agreed[$w]}" != "same" ]; then
        [ "$problems" -eq 1 ] || { echo; echo "problems:"; problems=1; }
        echo "  $w printed different outputs:"
        for e in $(seq 0 $((nengines - 1))); do
            [ -z "${failures["$w|$e"]:-}" ] || continue
            printf '    %-10s %s\n' "${labels[$e]}" "$(printf '%s' "${outputs["$w|$e"]}" | head -c 200)"
        done
    fi
done
[ "$problems" -eq 0 ] || exit 1
