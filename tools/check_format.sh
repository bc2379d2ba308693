#!/usr/bin/env bash
# Lists the C++ files that differ from the committed .clang-format style and fails when there is
# one. `tools/check_format.sh --fix` rewrites them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format not found"; exit 2; }
# Tracked files and new ones not yet added (ignored files such as build trees are left out).
mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.h' '*.cpp' 2>/dev/null || find src app server tests fuzz bench -name '*.h' -o -name '*.cpp')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i --style=file "${files[@]}"
  exit 0
fi
bad=0
for f in "${files[@]}"; do
  if ! clang-format --style=file "$f" | cmp -s - "$f"; then
    echo "$f: not formatted (tools/check_format.sh --fix)"
    bad=$((bad + 1))
  fi
done
[ "$bad" -eq 0 ] && echo "${#files[@]} files formatted" || { echo "$bad file(s) differ"; exit 1; }
