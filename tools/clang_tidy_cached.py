#!/usr/bin/env python3
"""Runs clang-tidy over the sources of a build's compile_commands.json, skipping the files whose
last run found nothing and whose input has not changed since.

  tools/clang_tidy_cached.py BUILD_DIR FILTER_REGEX JOBS

A file's input is its whole translation unit preprocessed with comments kept (so that a NOLINT
added or taken away counts as a change), the compile command, .clang-tidy and clang-tidy's own
version; the checkout's and the build folder's paths are taken out of it, so that another clone
of the same tree finds the same entries. Only a run without a finding is kept, as an empty file
named by the hash in ${XDG_CACHE_HOME:-~/.cache}/homerig/clang-tidy (HOMERIG_TIDY_CACHE names
another folder; "off" keeps nothing). Prints clang-tidy's output of the files it ran, then one
line: how many files ran and how many were found unchanged.
"""

import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The dev tree is compiled by GCC: clang-tidy skips the GCC-only warning options.
EXTRA_ARGS = ["--extra-arg=-Wno-unknown-warning-option"]
FINDING = re.compile(r": (warning|error): ")
# Options of a compile command that name its outputs or its dependency file.
DROPPED_WITH_VALUE = {"-o", "-MF", "-MT", "-MQ"}
DROPPED = {"-c", "-MD", "-MMD"}


def tidy_program():
    for name in ("clang-tidy", "clang-tidy-14"):
        for folder in os.environ.get("PATH", "").split(os.pathsep):
            path = os.path.join(folder, name)
            if os.access(path, os.X_OK):
                return path
    sys.exit("clang-tidy not found (Debian: clang-tidy)")


def cache_dir():
    named = os.environ.get("HOMERIG_TIDY_CACHE")
    if named == "off":
        return None
    if named:
        return named
    base = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    return os.path.join(base, "homerig", "clang-tidy")


def arguments_of(entry):
    if "arguments" in entry:
        return list(entry["arguments"])
    return shlex.split(entry["command"])


def preprocess_command(args):
    out = []
    skip = False
    for arg in args:
        if skip:
            skip = False
            continue
        if arg in DROPPED_WITH_VALUE:
            skip = True
            continue
        if arg in DROPPED or arg.startswith("-o") and len(arg) > 2:
            continue
        out.append(arg)
    return out + ["-E", "-C", "-P", "-o", "-"]


def without_paths(data, build):
    return data.replace(os.fsencode(build), b"@BUILD@").replace(os.fsencode(ROOT), b"@ROOT@")


def key_of(entries, build, common):
    """The hash of what clang-tidy's answer for a file depends on: clang-tidy checks the file once
    for each of its compile commands (a test program built twice, say). None if one of them
    cannot be preprocessed."""
    digest = hashlib.sha256(common)
    for entry in entries:
        args = arguments_of(entry)
        result = subprocess.run(preprocess_command(args), cwd=entry["directory"],
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=False)
        if result.returncode != 0:
            return None
        digest.update(without_paths(os.fsencode("\0".join(args)), build))
        digest.update(b"\0")
        digest.update(without_paths(result.stdout, build))
        digest.update(b"\0")
    return digest.hexdigest()


def run_one(source, entries, build, tidy, common, cache):
    key = key_of(entries, build, common) if cache else None
    marker = os.path.join(cache, key[:2], key) if key else None
    if marker and os.path.exists(marker):
        return source, "", True
    result = subprocess.run([tidy, "-p", build, "--quiet"] + EXTRA_ARGS + [source],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, check=False)
    output = result.stdout.decode(errors="replace")
    clean = result.returncode == 0 and not any(FINDING.search(line) for line in output.splitlines())
    if marker and clean:
        os.makedirs(os.path.dirname(marker), exist_ok=True)
        with open(marker, "wb"):
            pass
    return source, output, False


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: tools/clang_tidy_cached.py BUILD_DIR FILTER_REGEX JOBS")
    build = os.path.abspath(sys.argv[1])
    wanted = re.compile(sys.argv[2])
    jobs = max(1, int(sys.argv[3]))
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        by_file = {}
        for entry in json.load(f):
            source = os.path.abspath(os.path.join(entry["directory"], entry["file"]))
            if wanted.search(source):
                by_file.setdefault(source, []).append(entry)
    tidy = tidy_program()
    version = subprocess.run([tidy, "--version"], stdout=subprocess.PIPE, check=True).stdout
    with open(os.path.join(ROOT, ".clang-tidy"), "rb") as f:
        config = f.read()
    common = b"homerig-tidy-1\0" + version + b"\0" + config + b"\0" + "\0".join(EXTRA_ARGS).encode()
    cache = cache_dir()
    ran = unchanged = 0
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        futures = [pool.submit(run_one, source, entries, build, tidy, common, cache)
                   for source, entries in sorted(by_file.items())]
        for future in concurrent.futures.as_completed(futures):
            _, output, cached = future.result()
            if cached:
                unchanged += 1
            else:
                ran += 1
                sys.stdout.write(output)
    print(f"clang-tidy ran on {ran} file(s); {unchanged} unchanged since a run without findings")


if __name__ == "__main__":
    main()
