#!/usr/bin/env bash
# tools/pgo-train.sh TAMSEL PROFILE_DIR SOURCE_DIR
#
# The training run of a profile-guided build: the command TAMSEL, built to
# record where its time goes, runs every benchmark workload at its check
# size and every golden script once, and leaves what it recorded in
# PROFILE_DIR (emptied first) for the optimizing build.  What the scripts
# print and how they end does not matter here.
set -u
tamsel=$1
profile=$2
root=$3
rm -rf "$profile"
mkdir -p "$profile"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/workloads"
for w in "$root"/bench/workloads/*.js; do
  sed -E 's|^var SIZE = [0-9]+; // check: ([0-9]+)|var SIZE = \1;|' "$w" > "$work/workloads/$(basename "$w")"
done
cp -R "$root/tests/scripts" "$work/scripts"
for dir in "$work/workloads" "$work/scripts"; do
  for script in "$dir"/*.js; do
    (cd "$dir" && timeout 60 "$tamsel" "$(basename "$script")" > /dev/null 2>&1 < /dev/null) || true
  done
done
exit 0
