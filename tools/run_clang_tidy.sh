#!/usr/bin/env bash
# Runs clang-tidy with the committed .clang-tidy over our own sources (not the vendored backends),
# with the compile commands of a configured build folder; `./dev tidy` passes the dev tree's.
#
#   tools/run_clang_tidy.sh BUILD_DIR [FILE...]   (no FILE: every source the build compiles)
#
# Exits non-zero when clang-tidy reports a finding; `./dev test` (CI) ends with it, so the tree
# stays at none. A finding that is not a fault is silenced where it stands, with a reason:
# `// NOLINTNEXTLINE(check-name): why`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: tools/run_clang_tidy.sh BUILD_DIR [FILE...]}
shift
[ -f "$build/compile_commands.json" ] || { echo "$build: no compile_commands.json (configure it first)"; exit 2; }
runner=$(command -v run-clang-tidy || command -v run-clang-tidy-14 || true)
[ -n "$runner" ] || { echo "run-clang-tidy not found (Debian: clang-tidy)"; exit 2; }
if [ $# -gt 0 ]; then
  filter=$(printf '%s\n' "$@" | sed 's/[.[\*^$()+?{|]/\\&/g' | paste -sd'|')
else
  filter="^$root/(src|app|server|tests|fuzz|bench)/"
fi
# The dev tree is compiled by GCC: clang-tidy skips the GCC-only warning options.
output=$("$runner" -p "$build" -j "${HOMERIG_JOBS:-$(nproc)}" -quiet \
  -extra-arg=-Wno-unknown-warning-option "$filter" 2>&1) || true
findings=$(printf '%s\n' "$output" | sed 's/\x1b\[[0-9;]*m//g' | grep -E ': (warning|error): ' | sort -u || true)
if [ -n "$findings" ]; then
  printf '%s\n' "$findings"
  echo "$(printf '%s\n' "$findings" | wc -l) finding(s)"
  exit 1
fi
echo "no findings"
