#!/usr/bin/env python3
"""The install rules, run for real.

  check_install.py prefix CMAKE BUILD_DIR TEST_DIR
      `cmake --install BUILD_DIR --prefix TMP` lays out both products; the installed server,
      started with the installed example config, tells its service manager it is ready
      (READY=1 on $NOTIFY_SOCKET) and answers the installed game, which plays first_run.hrs on
      its installed screens; SIGTERM stops the server with STOPPING=1 and status 0. Moved
      elsewhere, the installed game still reads the assets beside it, not the source tree's.

  check_install.py packages CPACK BUILD_DIR TEST_DIR
      `cpack -G DEB` writes one package per product holding that product's files, with the
      libraries it links among its dependencies; the server's package has its maintainer scripts
      and marks its config as a conffile.
"""
import glob
import os
import re
import shutil
import socket
import stat
import subprocess
import sys
import tempfile
import urllib.request


class Failure(Exception):
    pass


def run(args, **kwargs):
    result = subprocess.run(args, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        raise Failure(f"{' '.join(args)} exited {result.returncode}:\n{result.stdout}{result.stderr}")
    return result.stdout


def expect(condition, message):
    if not condition:
        raise Failure(message)


def unit_settings(path):
    settings = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if "=" in line and not line.startswith("#"):
                name, value = line.split("=", 1)
                settings[name] = value
    return settings


def check_layout(prefix):
    for name in ["bin/homerig", "bin/homerig-server"]:
        path = os.path.join(prefix, name)
        expect(os.access(path, os.X_OK), f"{name} is not installed as an executable")
    screens = glob.glob(os.path.join(prefix, "share/homerig/screens/*.json"))
    expect(screens, "share/homerig/screens/ holds no screen")
    config = os.path.join(prefix, "etc/homerig-server/homerig-server.conf")
    expect(os.path.isfile(config), "no example config in etc/homerig-server/")
    expect(stat.S_IMODE(os.stat(config).st_mode) & 0o007 == 0,
           "the config, which may hold the admin token, is readable by everyone")
    expect(os.path.isfile(os.path.join(prefix, "share/doc/homerig-server/server.md")),
           "no operator guide in share/doc/homerig-server/")

    unit = unit_settings(os.path.join(prefix, "lib/systemd/system/homerig-server.service"))
    sysusers = open(os.path.join(prefix, "lib/sysusers.d/homerig-server.conf")).read()
    expect(re.search(rf"^u\s+{re.escape(unit.get('User', '?'))}\s", sysusers, re.M),
           f"the unit runs as {unit.get('User')!r}, a user the sysusers file does not create")
    words = unit.get("ExecStart", "").split()
    expect(len(words) >= 4 and words[0].endswith("/bin/homerig-server") and words[1] == "serve"
           and words[2] == "--config" and words[3].endswith("/etc/homerig-server/homerig-server.conf"),
           f"ExecStart does not start the installed server on the installed config: {words}")
    expect(unit.get("Type") == "notify", "the unit does not wait for the server's READY=1")
    return config


def check_unit(prefix, work):
    """systemd's own reading of the unit, with ExecStart on the installed server (verify wants
    the program to exist): any line it prints is a mistake it would skip at boot."""
    analyze = shutil.which("systemd-analyze")
    if analyze is None:
        return
    with open(os.path.join(prefix, "lib/systemd/system/homerig-server.service")) as f:
        text = f.read()
    installed = os.path.join(prefix, "bin/homerig-server")
    unit = os.path.join(work, "homerig-server.service")
    with open(unit, "w") as f:
        f.write(re.sub(r"^(ExecStart|ExecStartPre)=\S+", r"\1=" + installed, text, flags=re.M))
    result = subprocess.run([analyze, "verify", unit], capture_output=True, text=True)
    expect(result.returncode == 0 and not (result.stdout + result.stderr).strip(),
           "systemd-analyze verify:\n" + result.stdout + result.stderr)


def start_server(prefix, config, work, notify):
    env = {k: v for k, v in os.environ.items() if not k.startswith("HOMERIG_SERVER_")}
    # A script plays minutes of game time in moments; the request limits are not for that.
    env.update(NOTIFY_SOCKET=notify, HOMERIG_SERVER_RATE_PER_CODE="0",
               HOMERIG_SERVER_RATE_PER_ADDRESS="0")
    log = open(os.path.join(work, "server.err"), "w")
    command = [os.path.join(prefix, "bin/homerig-server"), "serve", "--config", config,
               "--listen", "127.0.0.1:0", "--db", "sqlite:" + os.path.join(work, "server.sqlite"),
               "--init"]
    # The config names the site where a package for the configured prefix puts it.
    site = web_site(prefix)
    if site:
        command += ["--web-root", site]
    server = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=log, text=True, env=env)
    return server


def web_site(prefix):
    """The browser game's site of the install, when the build had one (./dev web)."""
    site = os.path.join(prefix, "share/homerig-server/web")
    return site if os.path.isfile(os.path.join(site, "index.html")) else None


def check_site(prefix, address):
    """The installed server serves the installed site at / of the game port."""
    if not web_site(prefix):
        return
    with urllib.request.urlopen(f"http://{address}/", timeout=10) as reply:
        expect(reply.status == 200 and reply.headers.get("Content-Type", "").startswith("text/html"),
               f"GET / of the installed server: {reply.status} {reply.headers.get('Content-Type')}")
        expect(b"manifest.webmanifest" in reply.read(), "the installed site's index.html")


def server_log(work):
    with open(os.path.join(work, "server.err")) as f:
        return f.read()[-3000:]


def check_prefix(cmake, build, here):
    with tempfile.TemporaryDirectory(prefix="homerig-install-") as work:
        prefix = os.path.join(work, "prefix")
        run([cmake, "--install", build, "--prefix", prefix])
        config = check_layout(prefix)
        check_unit(prefix, work)

        notify_path = os.path.join(work, "notify")
        notify = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
        notify.bind(notify_path)
        notify.settimeout(30)
        server = start_server(prefix, config, work, notify_path)
        try:
            line = server.stdout.readline().strip()
            m = re.fullmatch(r"listening on (127\.0\.0\.1:\d+)", line)
            expect(m, f"the installed server's first line is {line!r}\n{server_log(work)}")
            expect(notify.recv(256).startswith(b"READY=1\n"), "the server sent no READY=1")
            check_site(prefix, m.group(1))

            with open(os.path.join(here, "first_run.hrs"), encoding="utf-8") as f:
                script = f.read().replace("@SERVER@", "http://" + m.group(1))
            script_path = os.path.join(work, "first_run.hrs")
            with open(script_path, "w", encoding="utf-8") as f:
                f.write(script)
            game = subprocess.run([os.path.join(prefix, "bin/homerig"), "--script", script_path],
                                  cwd=work, capture_output=True, text=True, timeout=120)
            expect(game.returncode == 0, "the installed game failed first_run.hrs:\n" +
                   game.stdout + game.stderr + "\n--- server log\n" + server_log(work))

            server.terminate()
            expect(notify.recv(256) == b"STOPPING=1", "the server sent no STOPPING=1 on SIGTERM")
            status = server.wait(timeout=30)
            expect(status == 0, f"the server exited {status} after SIGTERM\n{server_log(work)}")
        finally:
            if server.poll() is None:
                server.kill()
                server.wait()

        # Moved, the game still reads the screens beside it: a broken one there stops the check,
        # named by its path under the new place.
        moved = os.path.join(work, "moved")
        os.rename(prefix, moved)
        broken = os.path.join(moved, "share/homerig/screens/zz_broken.json")
        with open(broken, "w") as f:
            f.write("{")
        check = subprocess.run([os.path.join(moved, "bin/homerig"), "--check-screens"],
                               capture_output=True, text=True)
        expect(check.returncode != 0 and broken in check.stdout + check.stderr,
               "the moved game did not read the screens beside it:\n" + check.stdout +
               check.stderr)


def deb_field(deb, field):
    return run(["dpkg-deb", "-f", deb, field]).strip()


def deb_files(deb):
    return [line.split()[-1].lstrip(".") for line in run(["dpkg-deb", "-c", deb]).splitlines()]


def check_packages(cpack, build, here):
    with tempfile.TemporaryDirectory(prefix="homerig-packages-") as work:
        run([cpack, "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", work])
        debs = {deb_field(d, "Package"): d for d in glob.glob(os.path.join(work, "*.deb"))}
        expect(sorted(debs) == ["homerig", "homerig-server"], f"packages written: {sorted(debs)}")

        game = deb_files(debs["homerig"])
        expect(any(f.endswith("/bin/homerig") for f in game), "homerig has no bin/homerig")
        expect(any("/share/homerig/screens/" in f for f in game), "homerig has no screens")
        expect(not any("homerig-server" in f for f in game), "homerig holds server files")
        expect("libsdl2" in deb_field(debs["homerig"], "Depends"),
               "homerig does not depend on the SDL library it links")

        server_deb = debs["homerig-server"]
        server = deb_files(server_deb)
        for part in ["/bin/homerig-server", "/systemd/system/homerig-server.service",
                     "/sysusers.d/homerig-server.conf", "/homerig-server/homerig-server.conf"]:
            expect(any(f.endswith(part) for f in server), f"homerig-server has no {part}")
        expect(not any(f.endswith("/bin/homerig") for f in server), "homerig-server holds the game")
        expect("libsqlite3" in deb_field(server_deb, "Depends"),
               "homerig-server does not depend on the SQLite library it links")

        control = os.path.join(work, "control")
        run(["dpkg-deb", "-e", server_deb, control])
        for script in ["postinst", "prerm", "postrm"]:
            expect(os.access(os.path.join(control, script), os.X_OK),
                   f"homerig-server has no executable {script}")
        with open(os.path.join(control, "conffiles")) as f:
            conffiles = f.read().split()
        expect(len(conffiles) == 1 and conffiles[0] in server,
               f"conffiles {conffiles} does not name the packaged config")


def main(argv):
    if len(argv) != 5 or argv[1] not in ("prefix", "packages"):
        print(__doc__)
        return 2
    what, tool, build, here = argv[1:]
    try:
        (check_prefix if what == "prefix" else check_packages)(tool, build, here)
    except (Failure, subprocess.TimeoutExpired, socket.timeout) as e:
        print(f"{what}: {e}")
        return 1
    print("prefix: installed and ran" if what == "prefix" else "packages: built and read back")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
