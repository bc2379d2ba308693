#!/usr/bin/env python3
"""Adds the texts of the built-in screens that a catalogue does not translate yet to it.

Usage: tools/update_translations.py [LANGUAGE ...]   (default: every assets/translations/*.po)

Each text of assets/screens/*.json with a letter in it that no entry of the catalogue covers
(exactly, or through a msgid with %s, as the game matches them) is appended with an empty msgstr,
for the translator to fill in; until then the game shows the English. Run it after adding or
changing a screen; the test Translations.EveryTextOfTheBuiltInScreensHasARussianEntry fails while
a Russian entry is missing or empty.
"""
import glob
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LETTER = re.compile(r"[A-Za-z\u00c0-\u00d6\u00d8-\u00f6\u00f8-\u024f\u0370-\u052f]")


def screen_texts():
    texts = []

    def walk(objects):
        for o in objects:
            t = o.get("text", "")
            if t and LETTER.search(t) and t not in texts:
                texts.append(t)
            walk(o.get("children", []))

    for path in sorted(glob.glob(os.path.join(ROOT, "assets", "screens", "*.json"))):
        with open(path, encoding="utf-8") as f:
            walk(json.load(f)["objects"])
    return texts


PO_STRING = re.compile(r'"(?:[^"\\]|\\[nt"\\])*"')
PO_ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\"}


def unquote(s):
    """The text of a quoted PO string, read as the game reads it (unquote_po in
    src/engine/translation.cpp): one pass from the left, so \\\\n is a backslash and an n."""
    s = s.strip()
    assert PO_STRING.fullmatch(s), s
    return re.sub(r"\\(.)", lambda m: PO_ESCAPES[m.group(1)], s[1:-1])


def quote(s):
    return '"' + s.replace('\\', '\\\\').replace('"', '\\"').replace('\n', '\\n') + '"'


def entries(path):
    """(msgid, msgstr) of every entry of a catalogue."""
    out, id, text, part = [], None, None, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line.startswith("msgid "):
                if id is not None:
                    out.append((id, text or ""))
                id, text, part = unquote(line[6:]), None, "id"
            elif line.startswith("msgstr "):
                text, part = unquote(line[7:]), "str"
            elif line.startswith('"'):
                if part == "id":
                    id += unquote(line)
                elif part == "str":
                    text += unquote(line)
    if id is not None:
        out.append((id, text or ""))
    return out


def covers(msgid, text):
    if "%s" not in msgid:
        return msgid == text
    pieces = [re.escape(p) for p in msgid.split("%s")]
    return re.fullmatch("(.+?)".join(pieces), text, re.S) is not None


def main():
    languages = sys.argv[1:] or [os.path.splitext(os.path.basename(p))[0] for p in
                                 glob.glob(os.path.join(ROOT, "assets", "translations", "*.po"))]
    texts = screen_texts()
    for language in sorted(languages):
        path = os.path.join(ROOT, "assets", "translations", language + ".po")
        known = [id for id, _ in entries(path)] if os.path.exists(path) else []
        missing = [t for t in texts if not any(covers(id, t) for id in known if id)]
        if missing:
            with open(path, "a", encoding="utf-8") as f:
                f.write("\n# --- New texts of the screens: to translate ---\n")
                for t in missing:
                    f.write(f"\nmsgid {quote(t)}\nmsgstr \"\"\n")
        print(f"{language}: {len(missing)} new text(s)")


if __name__ == "__main__":
    main()
