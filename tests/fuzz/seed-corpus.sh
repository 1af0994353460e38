#!/usr/bin/env bash
# Fills BUILD/fuzz-corpus/TARGET for every fuzz target from the tree: the
# repository's scripts for the targets that read a script,
# tests/fuzz/corpus/TARGET/ and the inputs of past findings
# (tests/fuzz/regressions/TARGET/) for all.  Inputs already there are kept.
# Usage: tests/fuzz/seed-corpus.sh REPO_ROOT BUILD_DIR
set -euo pipefail
root=$1
build=$2
for target in fuzz_compile fuzz_run fuzz_slices fuzz_host; do
  corpus="$build/fuzz-corpus/$target"
  mkdir -p "$corpus"
  sources=("$root/tests/fuzz/corpus/$target"/* "$root/tests/fuzz/regressions/$target"/*)
  if [ "$target" != fuzz_host ]; then
    sources+=("$root"/tests/scripts/*.js "$root"/examples/*.js "$root"/tests/fuzz/seeds/*)
  fi
  for input in "${sources[@]}"; do
    [ -f "$input" ] && cp -n "$input" "$corpus/" 2>/dev/null || true
  done
done
