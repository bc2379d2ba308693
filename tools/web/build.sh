#!/usr/bin/env bash
# The browser game: its libraries (cached per machine), the preset web, and the site in
# build/web/site/. ./dev web runs this after installing what it needs. HOMERIG_WEB_CONFIG names a
# config file of the game (a JSON object of settings) for the site.
#   tools/web/build.sh JOBS
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=${1:-2}
export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
cache=${HOMERIG_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/homerig/web}
deps=$(tools/web/build_deps.sh "$cache" "$jobs")
headers=$(tools/web/headers.sh "$PWD/build/web/headers")
cmake --preset web -DHOMERIG_WEB_DEPS="$deps" -DHOMERIG_WEB_HEADERS="$headers" >/dev/null
cmake --build --preset web -j"$jobs"
/usr/bin/python3 tools/web/make_site.py build/web/cmake build/web/site ${HOMERIG_WEB_CONFIG:+"$HOMERIG_WEB_CONFIG"}
