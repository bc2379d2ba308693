#!/usr/bin/env python3
"""Writes the game's built-in screens, assets/screens/*.json, one file per screen.

Usage: tools/make_screens.py [OUT_DIR]   (default: assets/screens next to this tool)

The screens are built by the package tools/screens/ from its index (tools/screens/index.py); the
shop offers take their rates and prices from the catalogues in src/economy/ (read, not copied), so
a change to a catalogue reaches the shops by running this again. The layout is checked before
anything is written. docs/screens.md says how the package is laid out, what each screen holds and
why the downloads and uploads sit where they do.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# No __pycache__ in the source tree: the tests run this from the build.
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)

from screens.generate import write  # noqa: E402

if __name__ == "__main__":
    write(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(HERE), "assets",
                                                             "screens"))
