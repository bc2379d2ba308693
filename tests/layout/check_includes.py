#!/usr/bin/env python3
"""Fails when an #include points up the layers of the layout (README, docs/development.md).

Every quoted include is resolved to the folder of the file it names; the folder of the including
file must sit above it in the table below, or be the same folder. Folders on one level (the
platform's implementations, say) may not include each other. An outside library of the game
(SDL, Dear ImGui, SQLite, curl, Box2D) is included in its one folder only. There is no list of
exceptions.
"""
import os
import re
import sys

# Lowest first. A folder may include folders of lower levels and itself.
LEVELS = [
    ["src/wire"],
    ["src/platform"],
    # The implementations of the platform's interfaces see those interfaces only.
    ["src/platform/os", "src/platform/headless", "src/platform/sqlite", "src/platform/curl",
     "src/platform/box2d", "src/platform/sim_ads"],
    ["src/engine"],
    ["src/common"],
    ["src/economy"],
    ["src/finance"],
    ["src/net"],
    ["src/social"],
    ["src/company"],
    ["src/minigames"],
    ["src/ads"],
    ["src/ui"],
    # The desktop host draws what the engine holds; it knows no room.
    ["src/window"],
    # The browser host: the window's drawing on a canvas, with the page's store, fetch and input.
    ["src/web"],
    ["src/host"],
    ["app"],
    # The server sees the wire and nothing else of the game.
    ["server/storage"],
    ["server/storage/sqlite", "server/storage/postgres"],
    ["server/handlers"],
    ["server/service"],
    ["server/admin", "server/web"],
    ["server/console"],
    ["server/http"],
    ["server"],
    # Tests, fuzz targets and benchmarks may reach anything.
    ["tests", "fuzz", "bench"],
]
# Folders the logic must never reach, whatever their level: the logic sees interfaces only.
IMPLEMENTATIONS = {"src/platform/os", "src/platform/headless", "src/platform/sqlite",
                   "src/platform/curl", "src/platform/box2d", "src/platform/sim_ads"}
LOGIC = {"src/engine", "src/common", "src/economy", "src/finance", "src/net", "src/social",
         "src/company", "src/minigames", "src/ads", "src/ui"}
# The include roots of each tree: a quoted include is looked up in these, in order.
ROOTS = {"src": ["src"], "app": ["", "src"], "server": ["server", "src"],
         "tests": ["tests", "", "src", "server"], "fuzz": ["fuzz", "", "src", "server"],
         "bench": ["", "src", "server"]}
SERVER_MAY_REACH = {"src/wire"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s+<([^>]+)>')
# Outside libraries of the game (src/) and the one folder each may be used in: a file elsewhere in
# src/ that includes one reaches past the interfaces.
LIBRARY_HOMES = [
    (re.compile(r"SDL|imgui|stb_image|fontconfig/"), {"src/window", "src/web"}),
    (re.compile(r"emscripten"), {"src/web"}),
    (re.compile(r"sqlite3\.h"), {"src/platform/sqlite"}),
    (re.compile(r"curl/"), {"src/platform/curl"}),
    (re.compile(r"box2d/"), {"src/platform/box2d"}),
]
# JSON stays in the sources of the file readers: a header that included it would hand the file
# format to every file above.
JSON_HEADER = re.compile(r'^\s*#\s*include\s+<nlohmann/', re.M)


def level_of(folder):
    """The level of the deepest table folder that holds `folder`."""
    best = None
    for rank, names in enumerate(LEVELS):
        for name in names:
            if folder == name or folder.startswith(name + "/"):
                if best is None or len(name) > len(best[1]):
                    best = (rank, name)
    return best


def main(top):
    problems = []
    for tree in ROOTS:
        for dirpath, _, files in os.walk(os.path.join(top, tree)):
            for file in files:
                if not file.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, file)
                rel = os.path.relpath(path, top)
                here = level_of(os.path.dirname(rel))
                if here is None:
                    problems.append(f"{rel}: folder not in the layout table")
                    continue
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                for number, line in enumerate(text.splitlines(), 1):
                    if file.endswith(".h") and JSON_HEADER.match(line):
                        problems.append(f"{rel}:{number}: a header includes the JSON library")
                    system = SYSTEM_INCLUDE.match(line)
                    if system and tree == "src":
                        for pattern, homes in LIBRARY_HOMES:
                            if pattern.match(system.group(1)) and here[1] not in homes:
                                problems.append(f"{rel}:{number}: includes <{system.group(1)}>, "
                                                f"which belongs in {', '.join(sorted(homes))}")
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = None
                    for root in [os.path.dirname(rel)] + ROOTS[tree]:
                        candidate = os.path.normpath(os.path.join(root, m.group(1)))
                        if os.path.exists(os.path.join(top, candidate)):
                            target = candidate
                            break
                    if target is None:
                        continue  # a system or generated header
                    there = level_of(os.path.dirname(target))
                    if there is None:
                        problems.append(f"{rel}:{number}: {m.group(1)} is in no folder of the table")
                        continue
                    where = f"{rel}:{number}: includes {target}"
                    if there[1] == here[1]:
                        continue
                    if there[0] >= here[0]:
                        problems.append(f"{where}, which is not below {here[1]}")
                    elif here[1] in LOGIC and there[1] in IMPLEMENTATIONS:
                        problems.append(f"{where}: the logic reaches an implementation")
                    elif here[1].startswith("server") and not there[1].startswith("server") \
                            and there[1] not in SERVER_MAY_REACH:
                        problems.append(f"{where}: the server sees the wire only")
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) point the wrong way")
        return 1
    print("every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else
                  os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")))
