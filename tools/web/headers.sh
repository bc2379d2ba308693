#!/usr/bin/env bash
# A folder that holds the header-only libraries the browser build uses and nothing else
# (nlohmann/ and stb/ from Debian's packages): emcc may not see /usr/include itself, whose C
# headers would shadow emscripten's own. Prints the folder.
#   tools/web/headers.sh DIR
set -euo pipefail
dir=$1
mkdir -p "$dir"
for lib in nlohmann stb; do
  [ -d "/usr/include/$lib" ] || { echo "web: /usr/include/$lib is missing" >&2; exit 1; }
  ln -sfn "/usr/include/$lib" "$dir/$lib"
done
echo "$dir"
