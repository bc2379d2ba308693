#!/usr/bin/env python3
"""Lays out the browser game's site from the emcc build and assets/web/.

    tools/web/make_site.py BUILD_DIR SITE_DIR [CONFIG.json]

The game's files get a hash of their content in their names (game.3f9a0c1b.wasm), so a server may
let browsers keep them for a year; index.html, the manifest, the icons and the service worker keep
their names and are revalidated. index.html learns the hashed names, the service worker the list
of everything to keep for an offline start. Every compressible file gets a .gz twin beside it.
CONFIG.json, the desktop game's config file (one JSON object of setting names to texts), gives the
browser game its settings; server_base_url is the page's own origin whatever it says.
"""
import gzip
import hashlib
import json
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
WEB_ASSETS = os.path.join(HERE, "..", "..", "assets", "web")
GAME_FILES = ["game.js", "game.wasm", "game.data"]
PLAIN_FILES = ["manifest.webmanifest", "icon-192.png", "icon-512.png"]
COMPRESS = (".js", ".wasm", ".data", ".html", ".webmanifest")


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()[:16]


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def read_config(path):
    if not path:
        return {}
    try:
        with open(path, encoding="utf-8") as f:
            config = json.load(f)
    except (OSError, ValueError) as e:
        sys.exit(f"make_site: {path}: {e}")
    if not isinstance(config, dict):
        sys.exit(f"make_site: {path}: not a JSON object of setting names to texts")
    return {k: v if isinstance(v, str) else json.dumps(v) for k, v in config.items()}


def main(build, site, config_path=None):
    config = read_config(config_path)
    shutil.rmtree(site, ignore_errors=True)
    os.makedirs(site)
    names = {}
    for name in GAME_FILES:
        source = os.path.join(build, name)
        if not os.path.exists(source):
            sys.exit(f"make_site: {source} is missing (build the preset web first)")
        stem, ext = os.path.splitext(name)
        hashed = f"{stem}.{digest(source)}{ext}"
        shutil.copyfile(source, os.path.join(site, hashed))
        names[name] = hashed
    for name in PLAIN_FILES:
        shutil.copyfile(os.path.join(WEB_ASSETS, name), os.path.join(site, name))

    with open(os.path.join(WEB_ASSETS, "index.html"), encoding="utf-8") as f:
        page = (f.read().replace("/*FILES*/{}", json.dumps(names, sort_keys=True))
                .replace("/*SETTINGS*/{}", json.dumps(config, sort_keys=True).replace("</", "<\\/")))
    write(os.path.join(site, "index.html"), page.encode("utf-8"))

    kept = ["./", "index.html"] + sorted(names.values()) + PLAIN_FILES
    version = hashlib.sha256("".join(kept).encode() + page.encode()).hexdigest()[:16]
    with open(os.path.join(WEB_ASSETS, "sw.js"), encoding="utf-8") as f:
        worker = (f.read().replace("/*VERSION*/'dev'", json.dumps(version))
                  .replace("/*FILES*/[]", json.dumps(kept)))
    write(os.path.join(site, "sw.js"), worker.encode("utf-8"))

    for name in sorted(os.listdir(site)):
        path = os.path.join(site, name)
        if name.endswith(COMPRESS) or name == "sw.js":
            with open(path, "rb") as f:
                data = f.read()
            # mtime 0: the same build gives the same bytes.
            write(path + ".gz", gzip.compress(data, compresslevel=9, mtime=0))
    total = sum(os.path.getsize(os.path.join(site, n)) for n in os.listdir(site)
                if not n.endswith(".gz"))
    print(f"web: site in {site} ({total / 1e6:.1f} MB, {len(os.listdir(site))} files)")


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    main(*sys.argv[1:])
