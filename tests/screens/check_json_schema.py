#!/usr/bin/env python3
"""`homerig --schemas --json` is a JSON Schema an editor can check screen files with: every
built-in screen passes it, and each fault below, one changed value of a good screen, fails it.

  check_json_schema.py HOMERIG SCREENS_DIR

Skipped (exit 77) without Python's jsonschema (Debian: python3-jsonschema).
"""
import copy
import glob
import json
import os
import subprocess
import sys

try:
    import jsonschema
except ImportError:
    print("jsonschema is not installed (Debian: python3-jsonschema)")
    sys.exit(77)

GOOD = {
    "index": 900, "name": "probe",
    "objects": [
        {"id": "page", "kind": "panel", "rect": [0, 0, 540, 960],
         "style": {"background": "#0f1522", "radius": 4},
         "children": [{"id": "cost", "kind": "text", "text": "24 $", "rect": [10, 10, 200, 40],
                       "style": {"color": [255, 255, 255], "font_size": 24, "align": "left"}}]},
        {"id": "buy", "kind": "button", "text": "Buy", "on_tap": "up.Buy",
         "rect": [40, 200, 200, 60]},
    ],
    "components": [{"id": "up", "type": "BuyUpgrade",
                    "fields": {"Part": "CPU", "scene": 20, "CostText": "cost",
                               "Main_Button": "buy"}}],
}


def change(path, value):
    """GOOD with the value at `path` (keys and indices) replaced, or removed when value is None."""
    doc = copy.deepcopy(GOOD)
    node = doc
    for key in path[:-1]:
        node = node[key]
    if value is None:
        del node[path[-1]]
    else:
        node[path[-1]] = value
    return doc


FAULTS = [
    ("an unknown style key", change(["objects", 0, "style", "colour"], "#ffffff")),
    ("a colour of five digits", change(["objects", 0, "style", "background"], "#12345")),
    ("a colour part past 255", change(["objects", 0, "children", 0, "style", "color"],
                                      [256, 0, 0])),
    ("a font size below 6", change(["objects", 0, "children", 0, "style", "font_size"], 3)),
    ("a keyboard that is not text or numeric",
     change(["objects", 0, "children", 0, "style", "keyboard"], "phone")),
    ("an unknown object kind", change(["objects", 1, "kind"], "slider")),
    ("a rect of three numbers", change(["objects", 1, "rect"], [1, 2, 3])),
    ("an unknown object key", change(["objects", 1, "on_click"], "up.Buy")),
    ("an object without an id", change(["objects", 1, "id"], None)),
    ("an on_tap that names no operation", change(["objects", 1, "on_tap"], "Buy")),
    ("an unknown component type", change(["components", 0, "type"], "BuyUpgrades")),
    ("a field the type does not have", change(["components", 0, "fields", "Price"], 5)),
    ("a text where an int goes", change(["components", 0, "fields", "scene"], "20")),
    ("an int past 32 bits", change(["components", 0, "fields", "scene"], 2 ** 31)),
    ("a screen without a name", change(["name"], None)),
    ("a negative index", change(["index"], -1)),
    ("a screens file with more beside", {"screens": [GOOD], "index": 1}),
]


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    homerig, screens = argv[1:]
    out = subprocess.run([homerig, "--schemas", "--json"], capture_output=True, text=True,
                         check=True).stdout
    schema = json.loads(out)
    jsonschema.Draft7Validator.check_schema(schema)
    validator = jsonschema.Draft7Validator(schema)
    failures = []
    files = sorted(glob.glob(os.path.join(screens, "*.json")))
    for path in files:
        with open(path, encoding="utf-8") as f:
            errors = list(validator.iter_errors(json.load(f)))
        if errors:
            failures.append(f"{path}: {errors[0].message}")
    for label, doc in [("the good probe", GOOD), ("it as a screens file", {"screens": [GOOD]})]:
        errors = list(validator.iter_errors(doc))
        if errors:
            failures.append(f"{label} fails: {errors[0].message}")
    for label, doc in FAULTS:
        if validator.is_valid(doc):
            failures.append(f"{label} passes the schema")
    if failures:
        print("\n".join(failures))
        return 1
    print(f"{len(files)} screens pass the schema; {len(FAULTS)} faults fail it")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
