#!/usr/bin/env python3
"""Writes a program's manual page from its own --help, so the page says what the program does.

  tools/make_manpage.py --section N --summary TEXT [--extra FILE] [--date YYYY-MM-DD]
                        PROGRAM [SUBCOMMAND...] OUT.gz

The page holds NAME (the program's file name and SUMMARY), SYNOPSIS and DESCRIPTION from
`PROGRAM --help`, a section per SUBCOMMAND from `PROGRAM SUBCOMMAND --help`, then the roff of
FILE (FILES, ENVIRONMENT, SEE ALSO...) as it is. Help text is set verbatim (no filling), since
its columns are laid out already. The page is written compressed, as Debian installs them:
gzip at its best compression and with no name or time in the header, so a rebuild gives the
same bytes.
"""
import argparse
import datetime
import gzip
import os
import re
import subprocess
import sys


def run_help(args):
    result = subprocess.run(args, capture_output=True, text=True, timeout=60,
                            env=dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8"))
    if result.returncode != 0:
        raise SystemExit(f"{' '.join(args)} exited {result.returncode}:\n{result.stderr}")
    return result.stdout


def roff_text(line):
    """One line of text as roff reads it literally."""
    line = line.replace("\\", "\\e").replace("-", "\\-")
    # A line starting with a dot or an apostrophe would be read as a request.
    if line.startswith((".", "'")):
        line = "\\&" + line
    return line


def verbatim(text):
    lines = text.rstrip("\n").split("\n")
    return [".nf"] + [roff_text(line) if line.strip() else ".sp" for line in lines] + [".fi"]


def usage_and_rest(help_text, program, name):
    """The help with the program's path as it was run replaced by its bare name, split into the
    lines before the usage line, the usage line, and the lines after it."""
    text = help_text.replace(program, name)
    lines = text.split("\n")
    for i, line in enumerate(lines):
        if line.startswith("Usage: "):
            return lines[:i], line[len("Usage: "):].strip(), "\n".join(lines[i + 1:])
    return lines, name, "\n".join(lines)


def page(name, section, summary, date, version, main_help, sub_helps, extra):
    out = [f'.TH {name.upper()} {section} "{date}" "{version}" "{summary}"',
           ".SH NAME", f"{roff_text(name)} \\- {roff_text(summary)}", ".SH SYNOPSIS"]
    before, usage, rest = main_help
    out += [".B " + roff_text(usage)]
    for sub_name, (_, sub_usage, _) in sub_helps:
        out += [".br", ".B " + roff_text(sub_usage)]
    out += [".SH DESCRIPTION"]
    description = [line for line in before if line.strip()]
    out += [roff_text(line) for line in description] or [roff_text(summary)]
    out += [".SH OPTIONS"] + verbatim(rest)
    for sub_name, (sub_before, _, sub_rest) in sub_helps:
        out += [f".SH {roff_text(sub_name.upper())}"]
        out += [roff_text(line) for line in sub_before if line.strip()]
        out += verbatim(sub_rest)
    out += [extra.rstrip("\n")] if extra else []
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description="manual page from --help")
    parser.add_argument("--section", required=True)
    parser.add_argument("--summary", required=True)
    parser.add_argument("--extra", help="roff appended as it is")
    parser.add_argument("--date", help="the page's date (default: SOURCE_DATE_EPOCH, else today)")
    parser.add_argument("program")
    parser.add_argument("subcommands", nargs="*")
    parser.add_argument("out")
    args = parser.parse_args()

    name = os.path.basename(args.program)
    version = run_help([args.program, "--version"]).strip()
    if not re.fullmatch(rf"{re.escape(name)} \S+", version):
        raise SystemExit(f"{args.program} --version printed {version!r}, not '{name} VERSION'")
    date = args.date
    if not date:
        epoch = os.environ.get("SOURCE_DATE_EPOCH")
        stamp = (datetime.datetime.fromtimestamp(int(epoch), datetime.timezone.utc) if epoch
                 else datetime.datetime.now(datetime.timezone.utc))
        date = stamp.strftime("%Y-%m-%d")
    main_help = usage_and_rest(run_help([args.program, "--help"]), args.program, name)
    sub_helps = [(f"{name} {sub}",
                  usage_and_rest(run_help([args.program, sub, "--help"]), args.program, name))
                 for sub in args.subcommands]
    extra = ""
    if args.extra:
        with open(args.extra, encoding="utf-8") as f:
            extra = f.read()
    text = page(name, args.section, args.summary, date, version, main_help, sub_helps, extra)
    with open(args.out, "wb") as raw:
        with gzip.GzipFile(filename="", mode="wb", fileobj=raw, compresslevel=9, mtime=0) as f:
            f.write(text.encode("utf-8"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
