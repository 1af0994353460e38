#!/usr/bin/env bash
# The layering check passes on the tree, and fails on a copy of it with an
# include that goes up the stack or sideways the wrong way.
set -euo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

copy() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree"
  for folder in platform object compiler vm builtins api cli; do
    [ -d "$root/$folder" ] && cp -r "$root/$folder" "$work/tree/"
  done
}

"$root/tools/check-layers" "$root" > /dev/null

cases=(
  "object/object.cpp api/script.h"
  "object/heap.h vm/machine_state.h"
  "vm/engine.cpp compiler/script.h"
  "compiler/codegen.cpp builtins/builtins.h"
  "builtins/array.cpp api/script.h"
)
for case in "${cases[@]}"; do
  read -r file target <<< "$case"
  copy
  echo "#include \"$target\"" >> "$work/tree/$file"
  if "$root/tools/check-layers" "$work/tree" 2> "$work/err"; then
    echo "FAIL: $file including $target passed the check" >&2
    exit 1
  fi
  grep -qF "$file includes $target" "$work/err" || { echo "FAIL: no message for $file" >&2; cat "$work/err" >&2; exit 1; }
done
echo "layering check: passes on the tree, fails on each of ${#cases[@]} bad includes"
