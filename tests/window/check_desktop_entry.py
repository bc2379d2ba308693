#!/usr/bin/env python3
"""Checks the desktop entry: the keys a desktop needs, the program it starts is the game's, and
the icon it names is the game's 256 x 256 picture. With desktop-file-validate present, that
validates the file too.

Usage: check_desktop_entry.py ENTRY ICON_PNG PROGRAM_NAME
"""
import shutil
import struct
import subprocess
import sys


def main(entry, icon, program):
    problems = []
    with open(entry, encoding="utf-8") as f:
        lines = [line.rstrip("\n") for line in f if line.strip() and not line.startswith("#")]
    if not lines or lines[0] != "[Desktop Entry]":
        problems.append("the first group is not [Desktop Entry]")
    keys = dict(line.split("=", 1) for line in lines[1:] if "=" in line)
    for key, want in (("Type", "Application"), ("Icon", program), ("Terminal", "false"),
                      ("StartupWMClass", program)):
        if keys.get(key) != want:
            problems.append(f"{key} is {keys.get(key)!r}, not {want!r}")
    if keys.get("Exec", "").split(" ")[0] != program:
        problems.append(f"Exec starts {keys.get('Exec')!r}, not the program {program!r}")
    if "Game" not in keys.get("Categories", "").split(";"):
        problems.append("Categories lacks Game")
    with open(icon, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or struct.unpack(">II", head[16:24]) != (256, 256):
        problems.append(f"{icon} is not a 256 x 256 PNG")
    validate = shutil.which("desktop-file-validate")
    if validate:
        run = subprocess.run([validate, entry], capture_output=True, text=True)
        if run.returncode != 0 or run.stdout.strip():
            problems.append("desktop-file-validate: " + (run.stdout + run.stderr).strip())
    for p in problems:
        print(f"{entry}: {p}")
    return 1 if problems else 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
