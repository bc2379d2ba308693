#!/usr/bin/env python3
"""Fails when assets/screens/ is not what tools/make_screens.py writes now.

Usage: check_generated.py ROOT

Regenerates the screens into a temporary folder and compares them byte for byte with the committed
ones, naming every file that differs, that the generator no longer writes (extra) or that is not
committed (missing). A change to the generator or to a catalogue it reads must come with the
regenerated screens.
"""
import difflib
import os
import subprocess
import sys
import tempfile


def first_difference(committed, written):
    """The first differing lines, for the message: screens are long, and one change says enough."""
    a = committed.decode("utf-8", "replace").splitlines()
    b = written.decode("utf-8", "replace").splitlines()
    for tag, i1, i2, j1, j2 in difflib.SequenceMatcher(None, a, b, autojunk=False).get_opcodes():
        if tag != "equal":
            was = f"`{a[i1].strip()}`" if i1 < i2 else "nothing"
            now = f"`{b[j1].strip()}`" if j1 < j2 else "nothing"
            return f"line {i1 + 1} is {was}, the generator writes {now} there"
    return "only in line endings or at the end of the file"


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    root = sys.argv[1]
    committed_dir = os.path.join(root, "assets", "screens")
    with tempfile.TemporaryDirectory() as out:
        run = subprocess.run([sys.executable, os.path.join(root, "tools", "make_screens.py"), out],
                             capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit(f"tools/make_screens.py failed:\n{run.stdout}{run.stderr}")
        committed = set(os.listdir(committed_dir))
        written = set(os.listdir(out))
        problems = [f"assets/screens/{n}: missing, the generator writes it" for n in
                    sorted(written - committed)]
        problems += [f"assets/screens/{n}: extra, the generator no longer writes it" for n in
                     sorted(committed - written)]
        for name in sorted(committed & written):
            with open(os.path.join(committed_dir, name), "rb") as f:
                old = f.read()
            with open(os.path.join(out, name), "rb") as f:
                new = f.read()
            if old != new:
                problems.append(f"assets/screens/{name}: differs: "
                                f"{first_difference(old, new)}")
    if problems:
        print("the committed screens are not what tools/make_screens.py writes "
              "(run it and commit the result):")
        for p in problems:
            print("  " + p)
        return 1
    print(f"{len(written)} screens match the generator")
    return 0


if __name__ == "__main__":
    sys.exit(main())
