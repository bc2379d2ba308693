#!/usr/bin/env python3
"""Plays deploy/Containerfile where no container engine runs: its steps in a Debian root made by
debootstrap, then its entry point as its user, then its health check against that server.

  tests/deploy/try_container_recipe.py DEB_DIR [--root CLEAN_ROOT]

DEB_DIR is the build context (the folder holding homerig-server_VERSION_ARCH.deb, build/package
after `cmake --workflow --preset package`). CLEAN_ROOT is a bookworm root to copy, made there by
`debootstrap --variant=minbase bookworm CLEAN_ROOT` when it is missing (that needs the Debian
mirror; the copy then keeps the clean root for the next try). Needs root, for chroot.

What it checks, as `docker build` and `docker run` would have it:
  - every RUN succeeds in order, with the ENV lines set so far (the package installs with its
    dependencies from the mirror, the user is made by the postinst);
  - the VOLUME folder belongs to the USER, so a new volume starts writable by the server;
  - ENTRYPOINT + CMD, run as USER with the image's ENV, starts the server, which makes its
    database in the volume; the listen address is moved to a free loopback port (port 0);
  - HEALTHCHECK's command, as USER, exits 0 against it, and fails once the server is gone;
  - SIGTERM stops the server with status 0.
A Containerfile instruction this script does not know stops it, so the recipe cannot grow a step
that goes untried.
"""
import argparse
import glob
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
RECIPE = os.path.join(HERE, "..", "..", "deploy", "Containerfile")


class Failure(Exception):
    pass


def instructions(path):
    """(INSTRUCTION, argument text) pairs, continuation lines joined, comments dropped."""
    steps, current = [], ""
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\n")
            if not current and (not line.strip() or line.lstrip().startswith("#")):
                continue
            if line.endswith("\\"):
                current += line[:-1] + " "
                continue
            current += line
            word, _, rest = current.strip().partition(" ")
            steps.append((word.upper(), rest.strip()))
            current = ""
    return steps


def exec_form(text):
    """A JSON array (exec form) or a shell line (shell form) as argv."""
    if text.startswith("["):
        return json.loads(text)
    return ["/bin/sh", "-c", text]


def chroot(root, argv, env, user=None, **kwargs):
    command = ["chroot"] + ([f"--userspec={user}:{user}"] if user else []) + [root]
    command += ["/usr/bin/env", "-i"] + [f"{k}={v}" for k, v in env.items()] + argv
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def play(recipe, context, root):
    env = {"PATH": "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin",
           "HOME": "/root"}
    user, volumes, health, entrypoint, cmd = None, [], None, [], []
    for word, text in instructions(recipe):
        if word == "FROM":
            if not text.startswith("debian:bookworm"):
                raise Failure(f"FROM {text}: this try has a bookworm root only")
        elif word == "COPY":
            *sources, dest = shlex.split(text)
            for pattern in sources:
                found = glob.glob(os.path.join(context, pattern))
                if not found:
                    raise Failure(f"COPY {pattern}: nothing in {context} matches")
                for path in found:
                    shutil.copy(path, os.path.join(root, dest.lstrip("/")))
        elif word == "RUN":
            print(f"RUN {text[:100]}...", flush=True)
            result = chroot(root, ["/bin/sh", "-c", text], env, timeout=900)
            if result.returncode != 0:
                raise Failure(f"RUN exited {result.returncode}:\n{result.stdout[-3000:]}"
                              f"{result.stderr[-3000:]}")
        elif word == "ENV":
            name, _, value = text.partition("=")
            env[name] = value
        elif word == "USER":
            user = text
        elif word == "VOLUME":
            volumes += exec_form(text) if text.startswith("[") else text.split()
        elif word == "EXPOSE":
            pass
        elif word == "HEALTHCHECK":
            health = exec_form(re.sub(r"^(--\S+\s+)*CMD\s+", "", text))
        elif word == "ENTRYPOINT":
            entrypoint = exec_form(text)
        elif word == "CMD":
            cmd = exec_form(text)
        else:
            raise Failure(f"{word}: an instruction this try does not play")
    if not (user and health and entrypoint):
        raise Failure("the recipe needs USER, HEALTHCHECK and ENTRYPOINT")
    return env, user, volumes, health, entrypoint + cmd


def uid_in(root, user):
    with open(os.path.join(root, "etc/passwd")) as f:
        for line in f:
            fields = line.split(":")
            if fields[0] == user:
                return int(fields[2])
    raise Failure(f"the recipe's USER {user} does not exist in the image")


def try_recipe(context, clean_root):
    if not os.path.isdir(os.path.join(clean_root, "usr")):
        print(f"debootstrap into {clean_root}", flush=True)
        subprocess.run(["debootstrap", "--variant=minbase", "bookworm", clean_root,
                        "http://deb.debian.org/debian"], check=True, capture_output=True)
    with tempfile.TemporaryDirectory(prefix="homerig-container-") as work:
        root = os.path.join(work, "root")
        subprocess.run(["cp", "-a", clean_root, root], check=True)
        shutil.copy("/etc/resolv.conf", os.path.join(root, "etc/resolv.conf"))
        env, user, volumes, health, start = play(RECIPE, context, root)

        uid = uid_in(root, user)
        if uid == 0:
            raise Failure("the server would run as root")
        for volume in volumes:
            owner = os.stat(os.path.join(root, volume.lstrip("/"))).st_uid
            if owner != uid:
                raise Failure(f"VOLUME {volume} belongs to uid {owner}, not {user} ({uid})")

        run_env = dict(env, HOME="/", HOMERIG_SERVER_LISTEN="127.0.0.1:0")
        command = ["chroot", f"--userspec={user}:{user}", root, "/usr/bin/env", "-i"]
        command += [f"{k}={v}" for k, v in run_env.items()] + start
        server = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                  text=True)
        try:
            line = server.stdout.readline().strip()
            m = re.fullmatch(r"listening on 127\.0\.0\.1:(\d+)", line)
            if not m:
                server.kill()
                raise Failure(f"the entry point's first line is {line!r}: "
                              f"{server.stderr.read()[-2000:]}")
            print(f"{' '.join(start)}: {line}", flush=True)
            probe = [part.replace("127.0.0.1/8080", f"127.0.0.1/{m.group(1)}") for part in health]
            check = chroot(root, probe, env, user=user, timeout=30)
            if check.returncode != 0:
                raise Failure(f"HEALTHCHECK exited {check.returncode}: {check.stderr}")
            print("HEALTHCHECK: healthy", flush=True)
            for volume in volumes:
                made = glob.glob(os.path.join(root, volume.lstrip("/"), "*.sqlite"))
                if not made or any(os.stat(p).st_uid != uid for p in made):
                    raise Failure(f"no database of {user}'s in the volume {volume}: {made}")
            server.terminate()
            status = server.wait(timeout=30)
            if status != 0:
                raise Failure(f"SIGTERM: the server exited {status}")
            check = chroot(root, probe, env, user=user, timeout=30)
            if check.returncode == 0:
                raise Failure("HEALTHCHECK still passes with the server stopped")
            print("SIGTERM: stopped with 0; HEALTHCHECK now fails, as it should", flush=True)
        finally:
            if server.poll() is None:
                server.kill()
                server.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("context", help="folder of homerig-server_*.deb")
    parser.add_argument("--root", default="/var/tmp/homerig-bookworm-root",
                        help="clean bookworm root (made when missing)")
    args = parser.parse_args()
    if os.geteuid() != 0:
        print("needs root (chroot, debootstrap)")
        return 2
    try:
        try_recipe(os.path.abspath(args.context), args.root)
    except (Failure, subprocess.SubprocessError, OSError) as e:
        print(f"container recipe: {e}")
        return 1
    print("container recipe: every step ran, the server is healthy as its user")
    return 0


if __name__ == "__main__":
    sys.exit(main())
