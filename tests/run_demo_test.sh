#!/usr/bin/env bash
# Runs one demonstration host from its own folder (where its scripts are)
# and checks what it printed: standard error and output together, counted
# line by line, must equal EXPECTED, and the last line must be the host's
# "ALL THREADS DONE".  A sanitizer report changes the output and the exit
# status, so it fails the test.
# Usage: run_demo_test.sh HOST_BINARY DEMO_FOLDER EXPECTED
set -u
binary=$1
folder=$2
expected=$3
cd "$folder" || exit 1
output=$("$binary" 2>&1)
status=$?
lines=$(printf '%s\n' "$output" | grep -v '^$')
if [ $status -ne 0 ]; then
  printf '%s\n' "$output" | tail -40
  echo "FAIL: $binary exited with $status"
  exit 1
fi
if [ "$(printf '%s\n' "$lines" | tail -1)" != $'\t\t\tALL THREADS DONE' ]; then
  printf '%s\n' "$output" | tail -20
  echo "FAIL: the last line is not ALL THREADS DONE"
  exit 1
fi
if ! diff -u "$expected" <(printf '%s\n' "$lines" | LC_ALL=C sort | uniq -c); then
  echo "FAIL: $binary printed other lines than $expected"
  exit 1
fi
