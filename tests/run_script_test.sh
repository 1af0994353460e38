#!/usr/bin/env bash
# Runs one golden script test: NAME.js through the tamsel command, compared
# with NAME.expected (standard output, then the messages, then "exit N").
# The script runs from its own folder, so that its messages are named
# NAME.js:LINE:.
# NAME.args, when present, holds extra command-line flags; each line of it is
# one run whose output must be the same expected text.  Scripts run in the
# time zone UTC, or in the zone named by NAME.tz when present.
set -u
cli=$1
script=$2
base=${script%.js}
expected=$base.expected
runs=("")
zone=UTC
if [ -f "$base.tz" ]; then
  zone=$(cat "$base.tz")
fi
if [ -f "$base.args" ]; then
  mapfile -t runs < "$base.args"
fi
status=0
for flags in "${runs[@]}"; do
  # shellcheck disable=SC2086
  actual=$(cd "$(dirname "$script")" && TZ=$zone "$cli" $flags "$(basename "$script")" < /dev/null 2>&1; echo "exit $?")
  if ! diff -u "$expected" <(printf '%s\n' "$actual") > /tmp/tamsel-diff.$$; then
    echo "FAIL: $script with flags '$flags'"
    cat /tmp/tamsel-diff.$$
    status=1
  fi
  rm -f /tmp/tamsel-diff.$$
done
exit $status
