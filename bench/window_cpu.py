#!/usr/bin/env python3
"""How much of a core the game window takes when nobody touches it.

Usage: bench/window_cpu.py [BUILD_DIR] [--seconds 20] [--settle 5] [--renderer software|any]

Starts its own Xvfb, a homerig-server on loopback with a throwaway database, and the game
(`homerig` in play mode, SDL's software renderer unless `--renderer any` leaves the choice to
SDL) on two home screens:

  still     no PC yet: nothing on the screen moves
  mining    a tier 5 PC mining with the cooler running: the bitcoin balance changes ten times a
            second, the busiest screen an idle player leaves open

The player is registered with the server first, as a first launch does, so the home's requests
are answered and the home stays open. For each it waits `--settle` seconds, then reads the process's CPU time (all threads, user and
system) from /proc/PID/stat over `--seconds` and prints the share of one core. The game always
opens screen 0 first, so the home screen is given to it as screen 0 in a copy of the built-in
screens; the profile is written by a headless script beforehand.
"""
import argparse
import datetime
import glob
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def game_seconds(now):
    """The game's clock stamp: local seconds since 2021-03-04 00:00 (src/common/game_seconds.cpp)."""
    return round((now - datetime.datetime(2021, 3, 4)).total_seconds())


# A player registered with the server as a first launch does it (the start screen, Play, a name),
# so the home's requests are answered and it stays open; then what each screen shows. Each
# scenario draws its own player code (the seed), as two installs would.
REGISTER = ["server {url}", "seed {seed}", "open 0", "settle", "tap play", "advance 1.1", "settle",
            "type name_input bench{name}", "tap name_ok", "settle", "expect store Tutorial int 1"]
SCENARIOS = {
    "still": [],
    "mining": ["store set pc5 int 1", "store set profitsec float 1.687",
               "store set fan_timer int 7200", "store set time int {now}",
               "store set time1 int {now}"],
}


def start_xvfb():
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp"], pass_fds=(write_fd,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as f:
        display = f.readline().strip()
    if not display:
        sys.exit("window_cpu: Xvfb did not start")
    return xvfb, ":" + display


def start_server(build, work):
    server = os.path.join(build, "server", "homerig-server")
    if not os.access(server, os.X_OK):
        sys.exit("window_cpu: no server at %s (build it first)" % server)
    log = open(os.path.join(work, "server.log"), "w+")
    proc = subprocess.Popen([server, "serve", "--listen", "127.0.0.1:0", "--db",
                             "sqlite:" + os.path.join(work, "server.sqlite"), "--init"],
                            stdout=log, stderr=subprocess.STDOUT)
    for _ in range(100):
        log.seek(0)
        m = re.search(r"^listening on (\S+)", log.read(), re.M)
        if m:
            return proc, "http://" + m.group(1)
        time.sleep(0.1)
    proc.kill()
    sys.exit("window_cpu: the server did not start (see %s)" % log.name)


def home_as_first_screen(work):
    screens = os.path.join(work, "screens")
    os.makedirs(screens)
    for path in glob.glob(os.path.join(ROOT, "assets", "screens", "*.json")):
        with open(path) as f:
            screen = json.load(f)
        # The window opens the welcome screen (1) when there is one, else screen 0.
        if screen.get("index") in (0, 1):
            continue
        shutil.copy(path, screens)
        if screen.get("index") == 4:  # the home of a player without a house
            screen["index"] = 0
            with open(os.path.join(screens, "00_home.json"), "w") as f:
                json.dump(screen, f)
    return screens


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15 of the line, 12 and 13 after the name.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def measure(game, name, lines, display, url, screens, work, settle, seconds, renderer):
    profile = os.path.join(work, name)
    os.makedirs(profile)
    prep = os.path.join(work, name + ".hrs")
    now = game_seconds(datetime.datetime.now())
    with open(prep, "w") as f:
        for line in REGISTER + lines:
            f.write(line.format(now=now, url=url, name=name, seed=len(name)) + "\n")
    subprocess.run([game, "--script", prep, "--data-dir", profile], check=True,
                   stdout=subprocess.DEVNULL)
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("SDL_RENDER_DRIVER", None)
    if renderer != "any":
        env["SDL_RENDER_DRIVER"] = renderer
    with open(os.path.join(work, name + ".log"), "w") as log:
        proc = subprocess.Popen([game, "--data-dir", profile, "--screens", screens,
                                 "--set", "server_base_url=" + url],
                                env=env, stdout=log, stderr=subprocess.STDOUT)
        try:
            time.sleep(settle)
            if proc.poll() is not None:
                sys.exit("window_cpu: the game stopped early (see %s)" % log.name)
            start_cpu, start = cpu_seconds(proc.pid), time.monotonic()
            time.sleep(seconds)
            used = cpu_seconds(proc.pid) - start_cpu
            share = 100.0 * used / (time.monotonic() - start)
        finally:
            proc.send_signal(signal.SIGTERM)
            try:
                proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                proc.kill()
    return share


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build", nargs="?", default=os.path.join(ROOT, "build"))
    parser.add_argument("--seconds", type=float, default=20.0)
    parser.add_argument("--settle", type=float, default=5.0)
    parser.add_argument("--renderer", default="software",
                        help="SDL_RENDER_DRIVER for the game, or any for SDL's own choice")
    args = parser.parse_args()
    game = os.path.join(args.build, "app", "homerig")
    if not os.access(game, os.X_OK):
        sys.exit("window_cpu: no game at %s (build it first)" % game)
    if not shutil.which("Xvfb"):
        sys.exit("window_cpu: Xvfb not found (apt-get install xvfb)")

    work = tempfile.mkdtemp(prefix="homerig-window-cpu-")
    xvfb, display = start_xvfb()
    server = None
    try:
        server, url = start_server(args.build, work)
        screens = home_as_first_screen(work)
        print("window CPU over %g s (%s renderer, Xvfb %s)" % (args.seconds, args.renderer,
                                                              display))
        for name, lines in SCENARIOS.items():
            share = measure(game, name, lines, display, url, screens, work, args.settle,
                            args.seconds, args.renderer)
            print("  %-7s %6.2f %% of a core" % (name, share))
    finally:
        if server:
            server.terminate()
            server.wait()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
