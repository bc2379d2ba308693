#!/usr/bin/env bash
# Runs clang-tidy with the committed .clang-tidy over our own sources (not the vendored backends),
# with the compile commands of a configured build folder; `./dev tidy` passes the dev tree's.
#
#   tools/run_clang_tidy.sh BUILD_DIR [FILE...]   (no FILE: every source the build compiles)
#
# Exits non-zero when clang-tidy reports a finding; `./dev test` (CI) ends with it, so the tree
# stays at none. A finding that is not a fault is silenced where it stands, with a reason:
# `// NOLINTNEXTLINE(check-name): why`.
#
# A file is checked again only when its translation unit, its compile command, .clang-tidy or
# clang-tidy changed since a run that found nothing in it (tools/clang_tidy_cached.py says where
# that is kept; HOMERIG_TIDY_CACHE=off checks every file).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: tools/run_clang_tidy.sh BUILD_DIR [FILE...]}
shift
[ -f "$build/compile_commands.json" ] || { echo "$build: no compile_commands.json (configure it first)"; exit 2; }
if [ $# -gt 0 ]; then
  filter=$(printf '%s\n' "$@" | sed 's/[.[\*^$()+?{|]/\\&/g' | paste -sd'|')
else
  filter="^$root/(src|app|server|tests|fuzz|bench)/"
fi
output=$("$root/tools/clang_tidy_cached.py" "$build" "$filter" "${HOMERIG_JOBS:-$(nproc)}" 2>&1) || {
  printf '%s\n' "$output"
  exit 2
}
findings=$(printf '%s\n' "$output" | sed 's/\x1b\[[0-9;]*m//g' | grep -E ': (warning|error): ' | sort -u || true)
if [ -n "$findings" ]; then
  printf '%s\n' "$findings"
  echo "$(printf '%s\n' "$findings" | wc -l) finding(s)"
  exit 1
fi
printf '%s\n' "$output" | tail -n 1
echo "no findings"
