#!/usr/bin/env python3
"""gzip -9n as Debian compresses a package's documents: best compression, no name and no time
in the header, so a rebuild gives the same bytes.  Usage: tools/gzip_n.py IN OUT.gz"""
import gzip
import sys

if len(sys.argv) != 3:
    sys.exit(__doc__)
with open(sys.argv[1], "rb") as src, open(sys.argv[2], "wb") as raw:
    with gzip.GzipFile(filename="", mode="wb", fileobj=raw, compresslevel=9, mtime=0) as out:
        out.write(src.read())
