"""Builds every screen of the index, checks the layout and writes one JSON file per screen."""
import importlib
import json
import os
import re
import sys

from .common import H, W
from .index import SCREENS


def build():
    """The screens of the index as JSON objects, in index order."""
    seen_index, seen_file = {}, {}
    screens = []
    for row in SCREENS:
        file = file_name(row.index, row.name)
        for seen, key in ((seen_index, row.index), (seen_file, file)):
            if key in seen:
                sys.exit(f"tools/screens/index.py: {row.name!r} repeats {key!r} of {seen[key]!r}")
            seen[key] = row.name
        module, function = row.builder.rsplit(".", 1)
        build_one = getattr(importlib.import_module(f".{module}", __package__), function)
        screen = build_one(row.index, row.name, *row.arguments).json()
        if (screen["index"], screen["name"]) != (row.index, row.name):
            sys.exit(f"tools/screens/{module}.py: {function} built screen {screen['index']} "
                     f"{screen['name']!r} for the row {row.index} {row.name!r}")
        screens.append(screen)
    return screens


def file_name(index, name):
    return f"{index:02d}_{re.sub(r'[^a-z0-9]+', '_', name).strip('_')}.json"


# --- layout checks -----------------------------------------------------------------------------

def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def check_layout(screen):
    """Every rect inside the canvas and its panel; no two objects that start out visible side by
    side in one panel overlapping (full-canvas overlays excepted, and templates, which are never
    drawn: only their copies are, wherever their bodies go)."""
    problems = []

    def walk(objects, bounds, where):
        shown = []
        for o in objects:
            r = o["rect"]
            if r[0] < 0 or r[1] < 0 or r[0] + r[2] > bounds[0] or r[1] + r[3] > bounds[1]:
                problems.append(f"{where}: {o['id']} {r} leaves its {bounds[0]}x{bounds[1]} area")
            full = r == [0, 0, W, H]
            if o.get("visible", True) and not full and not o.get("template", False):
                for other in shown:
                    if overlaps(r, other["rect"]):
                        problems.append(f"{where}: {o['id']} overlaps {other['id']}")
                shown.append(o)
            if "children" in o:
                walk(o["children"], (r[2], r[3]), where)

    walk(screen["objects"], (W, H), f"screen {screen['index']}")
    return problems


def write(out_dir):
    """Replaces every .json in `out_dir` with the screens of the index."""
    screens = build()
    problems = [p for s in screens for p in check_layout(s)]
    if problems:
        sys.exit("layout problems:\n  " + "\n  ".join(problems))
    os.makedirs(out_dir, exist_ok=True)
    for old in os.listdir(out_dir):
        if old.endswith(".json"):
            os.remove(os.path.join(out_dir, old))
    for s in screens:
        path = os.path.join(out_dir, file_name(s["index"], s["name"]))
        with open(path, "w", encoding="utf-8") as f:
            json.dump(s, f, ensure_ascii=False, indent=1)
            f.write("\n")
    print(f"{len(screens)} screens written to {out_dir}")
