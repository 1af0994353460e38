#!/usr/bin/env bash
# The tamsel command's options, inputs and exit statuses.  Each case runs the
# command in a scratch folder and compares what it wrote (standard output,
# then standard error) and its exit status.
set -u
cli=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
cd "$work"
failures=0
cases=0

# check NAME EXPECTED-OUTPUT EXPECTED-STATUS COMMAND...  (standard input from $input)
input=/dev/null
check() {
  local name=$1 expected=$2 status=$3
  shift 3
  cases=$((cases + 1))
  local actual
  actual=$("$@" < "$input" 2>&1)
  local got=$?
  if [ "$actual" != "$expected" ] || [ "$got" != "$status" ]; then
    echo "FAIL: $name"
    echo "  expected (exit $status): $(printf '%q' "$expected")"
    echo "  actual   (exit $got): $(printf '%q' "$actual")"
    failures=$((failures + 1))
  fi
}

printf 'x = 1;\nundefinedFunction();\nprint "not reached";\n' > fails.js
printf 'print ARGS.length + ":" + ARGS.join("|");\n' > args.js
printf '#!/usr/bin/env tamsel\nprint "ran";\nx = ;\n' > shebang.js
printf '\xef\xbb\xbfprint "bom";\n' > bom.js
printf 'print "a"; exit; print "b";\n' > exits.js
printf 'for (i = 0; i < 50; i++) n = i;\nprint n;\n' > loop.js
printf 'print "secret";\n' > unreadable.js
chmod 000 unreadable.js
mkdir folder

check "-e runs its text" "42" 0 "$cli" -e 'print 6*7;'
check "--eval is -e" "42" 0 "$cli" --eval 'print 6*7;'
check "-e names its messages" "(command line):1: syntax error ';'" 1 "$cli" -e 'x = ;'
check "a failing line is named with the file" "fails.js:2: Call failed for member function undefinedFunction" 2 "$cli" fails.js
check "script arguments become ARGS" "3:a|-x|--y" 0 "$cli" args.js a -x --y
check "no arguments make an empty ARGS" "0:" 0 "$cli" args.js
check "-e takes arguments too" "p|q" 0 "$cli" -e 'print ARGS.join("|");' p q
check "-- ends the options" "1:-v" 0 "$cli" -- args.js -v
check "a #! line is skipped and still counted" "shebang.js:3: syntax error ';'" 1 "$cli" shebang.js
check "a byte-order mark is ignored" "bom" 0 "$cli" bom.js
check "exit ends the run cleanly" "a" 0 "$cli" exits.js
check "--threshold runs in slices" "49" 0 "$cli" --threshold 7 loop.js
check "--threshold takes whole numbers only" "tamsel: --threshold needs a whole number from 1, not '10x'
usage: tamsel [OPTIONS] [FILE | -e TEXT | -] [ARGS...]
(tamsel --help tells more)" 3 "$cli" --threshold 10x loop.js
check "--threshold refuses 0" "tamsel: --threshold needs a whole number from 1, not '0'
usage: tamsel [OPTIONS] [FILE | -e TEXT | -] [ARGS...]
(tamsel --help tells more)" 3 "$cli" --threshold 0 loop.js
check "--threshold refuses numbers past int" "tamsel: --threshold needs a whole number from 1, not '99999999999'
usage: tamsel [OPTIONS] [FILE | -e TEXT | -] [ARGS...]
(tamsel --help tells more)" 3 "$cli" --threshold 99999999999 loop.js
check "--max-steps stops an endless loop" "(command line):1: step limit exceeded" 2 "$cli" --max-steps 5000 -e 'for (;;) { x = 1; }'
check "--max-steps leaves a short run alone" "49" 0 "$cli" --max-steps 100000 loop.js
check "--max-time stops an endless loop" "(command line):1: time limit exceeded" 2 "$cli" --max-time 50 -e 'for (;;) { x = 1; }'
check "--max-memory takes a suffix" "(command line):1: memory limit exceeded" 2 "$cli" --max-memory 8M \
  -e 'a = []; for (i = 0; ; i++) a[i] = "some text";'
check "--max-memory refuses other suffixes" "tamsel: --max-memory needs a size from 1 (a whole number, then K, M or G), not '8X'
usage: tamsel [OPTIONS] [FILE | -e TEXT | -] [ARGS...]
(tamsel --help tells more)" 3 "$cli" --max-memory 8X loop.js
check "--max-steps takes whole numbers only" "tamsel: --max-steps needs a whole number from 1, not '-5'
usage: tamsel [OPTIONS] [FILE | -e TEXT | -] [ARGS...]
(tamsel --help tells more)" 3 "$cli" --max-steps -5 loop.js
check "an unknown option" "tamsel: unknown option --bogus
usage: tamsel [OPTIONS] [FILE | -e TEXT | -] [ARGS...]
(tamsel --help tells more)" 3 "$cli" --bogus loop.js
check "a missing option argument" "tamsel: option -e needs an argument
usage: tamsel [OPTIONS] [FILE | -e TEXT | -] [ARGS...]
(tamsel --help tells more)" 3 "$cli" -e
check "a directory" "tamsel: folder: Is a directory" 3 "$cli" folder
check "a missing file" "tamsel: missing.js: No such file or directory" 3 "$cli" missing.js
if [ "$(id -u)" != 0 ]; then
  check "an unreadable file" "tamsel: unreadable.js: Permission denied" 3 "$cli" unreadable.js
fi
check "--version" "tamsel 1.0.0" 0 "$cli" --version
check "-v" "tamsel 1.0.0" 0 "$cli" -v
help=$("$cli" --help)
case "$help" in
  "usage: tamsel [OPTIONS] [FILE | -e TEXT | -] [ARGS...]"*--threshold*) ;;
  *) echo "FAIL: --help"; failures=$((failures + 1)) ;;
esac
[ "$("$cli" -h)" = "$help" ] || { echo "FAIL: -h differs from --help"; failures=$((failures + 1)); }
cases=$((cases + 2))

input=fails.js
check "- reads standard input" "(standard input):2: Call failed for member function undefinedFunction" 2 "$cli" -
check "without a script, a piped standard input runs" "(standard input):2: Call failed for member function undefinedFunction" 2 "$cli"
input=args.js
check "- takes arguments" "1:z" 0 "$cli" - z

echo "$((cases - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
