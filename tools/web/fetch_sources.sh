#!/usr/bin/env bash
# Fetches Debian's source packages of the libraries the browser build compiles with emcc (SDL2,
# Dear ImGui, Box2D) into CACHE/src/, each unpacked once into a folder named by its version, and
# prints one line "NAME DIR" for each. The machine's apt configuration is left alone: a private
# source list names the Debian mirror the machine's own sources use, with a lists folder of its own.
#   tools/web/fetch_sources.sh CACHE
set -euo pipefail
cache=$1
packages=(libsdl2 imgui box2d)
mkdir -p "$cache/src" "$cache/apt/lists/partial"

mirror() {
  local uri
  uri=$(grep -hoE '^(URIs:|deb)[[:space:]]+[^[:space:]]+' /etc/apt/sources.list.d/*.sources \
    /etc/apt/sources.list 2>/dev/null | awk '{print $2}' | grep -E '/debian/?$' | head -n1 || true)
  echo "${uri:-http://deb.debian.org/debian}"
}

suite() {
  . /etc/os-release
  echo "${VERSION_CODENAME:-bookworm}"
}

apt_opts=(-o "Dir::Etc::SourceList=$cache/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o "Dir::State::Lists=$cache/apt/lists" -o APT::Sandbox::User=root -qq)

# The lists are read again once a day at most; a source already unpacked needs none of them.
ensure_lists() {
  local stamp="$cache/apt/updated"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $(mirror) $(suite) main" \
    >"$cache/apt/sources.list"
  if [ -f "$stamp" ] && [ -n "$(find "$stamp" -mmin -1440 2>/dev/null)" ]; then return; fi
  echo "web: reading Debian's source lists" >&2
  apt-get "${apt_opts[@]}" update >&2
  touch "$stamp"
}

for p in "${packages[@]}"; do
  found=$(find "$cache/src" -maxdepth 2 -name .unpacked -path "*/${p}_*" 2>/dev/null | head -n1)
  if [ -z "$found" ]; then
    ensure_lists
    work=$(mktemp -d "$cache/src/.fetch.XXXXXX")
    echo "web: fetching the source package $p" >&2
    (cd "$work" && apt-get "${apt_opts[@]}" source --download-only "$p" >&2)
    dsc=$(ls "$work"/*.dsc | head -n1)
    version=$(basename "$dsc" .dsc)
    rm -rf "${cache:?}/src/$version"
    mkdir -p "$cache/src/$version"
    (cd "$work" && dpkg-source --no-check -x "$(basename "$dsc")" "$cache/src/$version/tree" >&2)
    touch "$cache/src/$version/.unpacked"
    rm -rf "$work"
    found="$cache/src/$version/.unpacked"
  fi
  echo "$p $(dirname "$found")/tree"
done
