#!/usr/bin/env bash
# SDL2, Dear ImGui and Box2D compiled with emcc from Debian's source packages, cached in
# CACHE/deps-KEY/ where KEY names the source versions, emcc's version and the build's own files,
# so a machine builds them once; prints the folder (lib/ and include/ inside). A missing or
# half-built folder is built again.
#   tools/web/build_deps.sh CACHE JOBS
set -euo pipefail
cache=$1
jobs=${2:-2}
here=$(cd "$(dirname "$0")" && pwd)

declare -A src
while read -r name dir; do src[$name]=$dir; done < <("$here/fetch_sources.sh" "$cache")

key=$( (for n in libsdl2 imgui box2d; do basename "$(dirname "${src[$n]}")"; done
  emcc --version | head -n1
  cat "$here/deps/CMakeLists.txt") | sha256sum | cut -c1-16)
out="$cache/deps-$key"
if [ -f "$out/.complete" ]; then
  echo "$out"
  exit 0
fi
echo "web: building SDL2, Dear ImGui and Box2D for the browser (once per machine)" >&2
rm -rf "$out" "$out.build"
emcmake cmake -G Ninja -S "$here/deps" -B "$out.build" -DCMAKE_BUILD_TYPE=Release \
  -DSDL2_SOURCE="${src[libsdl2]}" -DIMGUI_SOURCE="${src[imgui]}" -DBOX2D_SOURCE="${src[box2d]}" \
  -DCMAKE_INSTALL_PREFIX="$out" >&2
cmake --build "$out.build" -j"$jobs" >&2
cmake --install "$out.build" >/dev/null
rm -rf "$out.build"
touch "$out/.complete"
echo "$out"
