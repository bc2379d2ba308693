#!/usr/bin/env python3
"""The install rules, run for real.

  check_install.py prefix CMAKE BUILD_DIR TEST_DIR
      `cmake --install BUILD_DIR --prefix TMP` lays out both products; the installed server,
      started with the installed example config, tells its service manager it is ready
      (READY=1 on $NOTIFY_SOCKET) and answers the installed game, which plays first_run.hrs on
      its installed screens; SIGTERM stops the server with STOPPING=1 and status 0. Moved
      elsewhere, the installed game still reads the assets beside it, not the source tree's.
      The installed backup script copies a database and rotates the copies; systemd-analyze
      reads the units without a complaint.

  check_install.py packages - PACKAGE_DIR TEST_DIR
      The packages that `cmake --workflow --preset package` wrote into PACKAGE_DIR, read back:
      one per product, of the changelog's version, each holding every file its product needs
      and none of the other's, with the libraries it links among its dependencies; the server's
      has its maintainer scripts and marks its config as a conffile. Unpacked, the game's menu
      entry, icons and AppStream file pass desktop-file-validate and appstreamcli, both
      executables pass hardening-check, and lintian finds nothing. With no package there the
      test is skipped (exit 77).
"""
import glob
import gzip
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


SKIPPED = 77  # CTest's SKIP_RETURN_CODE for these tests
BACKUP_SCRIPT = "libexec/homerig-server/homerig-server-backup"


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
    for name in ["bin/homerig", "bin/homerig-server", BACKUP_SCRIPT]:
        path = os.path.join(prefix, name)
        expect(os.access(path, os.X_OK), f"{name} is not installed as an executable")
    for page in ["share/man/man6/homerig.6.gz", "share/man/man1/homerig-server.1.gz"]:
        with gzip.open(os.path.join(prefix, page), "rt", encoding="utf-8") as f:
            expect(f.read().startswith(".TH "), f"{page} is not a manual page")
    screens = glob.glob(os.path.join(prefix, "share/homerig/screens/*.json"))
    expect(screens, "share/homerig/screens/ holds no screen")
    config = os.path.join(prefix, "etc/homerig-server/homerig-server.conf")
    expect(os.path.isfile(config), "no example config in etc/homerig-server/")
    expect(stat.S_IMODE(os.stat(config).st_mode) & 0o007 == 0,
           "the config, which may hold the admin token, is readable by everyone")
    expect(os.path.isfile(os.path.join(prefix, "share/doc/homerig-server/server.md")),
           "no operator guide in share/doc/homerig-server/")
    expect(os.path.isfile(os.path.join(prefix, "share/homerig-server/console/index.html")),
           "no operator console page in share/homerig-server/console/")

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
    """systemd's own reading of the units, with ExecStart on the installed programs (verify wants
    them to exist): any line it prints is a mistake it would skip at boot."""
    analyze = shutil.which("systemd-analyze")
    if analyze is None:
        return
    units = os.path.join(work, "units")
    os.makedirs(units)
    programs = {"homerig-server.service": "bin/homerig-server",
                "homerig-server-backup.service": BACKUP_SCRIPT,
                "homerig-server-backup.timer": None}
    for name, program in programs.items():
        with open(os.path.join(prefix, "lib/systemd/system", name)) as f:
            text = f.read()
        if program:
            installed = os.path.join(prefix, program)
            text = re.sub(r"^(ExecStart|ExecStartPre)=(?!\+)\S+", r"\1=" + installed, text,
                          flags=re.M)
        with open(os.path.join(units, name), "w") as f:
            f.write(text)
    result = subprocess.run([analyze, "verify", *(os.path.join(units, n) for n in programs)],
                            capture_output=True, text=True)
    expect(result.returncode == 0 and not (result.stdout + result.stderr).strip(),
           "systemd-analyze verify:\n" + result.stdout + result.stderr)


def check_backup(prefix, work):
    """The nightly backup's script on a real database: a new whole copy readable by its owner
    only, the oldest copies deleted down to KEEP, nothing else in the folder touched, and nothing
    deleted when the copy fails."""
    server = os.path.join(prefix, "bin/homerig-server")
    script = os.path.join(prefix, BACKUP_SCRIPT)
    db = os.path.join(work, "backup-source.sqlite")
    run([server, "admin", "--db", "sqlite:" + db, "init"])
    config = os.path.join(work, "backup.conf")
    with open(config, "w") as f:
        f.write(f"db = sqlite:{db}\n")
    folder = os.path.join(work, "backups")
    os.makedirs(folder)
    nights = [f"server-2024010{d}T033000Z.sqlite" for d in (1, 2, 3)]
    others = ["notes.txt", "server-20240104T033000Z.sqlite.partial"]
    for name in nights + others:
        with open(os.path.join(folder, name), "w") as f:
            f.write("old")

    def backup(*args):
        return subprocess.run([script, "-c", config, "-s", server, *args],
                              capture_output=True, text=True)

    result = backup(folder, "2")
    expect(result.returncode == 0, f"the backup script exited {result.returncode}: "
           f"{result.stdout}{result.stderr}")
    left = sorted(os.listdir(folder))
    new = [n for n in left if re.fullmatch(r"server-\d{8}T\d{6}Z\.sqlite", n) and n not in nights]
    expect(len(new) == 1 and sorted([new[0], nights[2]] + others) == left,
           f"after a copy keeping 2, the folder holds {left}")
    copy = os.path.join(folder, new[0])
    with open(copy, "rb") as f:
        expect(f.read(16) == b"SQLite format 3\0", f"{new[0]} is not a database")
    expect(stat.S_IMODE(os.stat(copy).st_mode) == 0o600,
           f"{new[0]} has mode {oct(stat.S_IMODE(os.stat(copy).st_mode))}, not 0600")

    os.remove(db)
    result = backup(folder, "1")
    expect(result.returncode != 0 and sorted(os.listdir(folder)) == left,
           f"a failed copy exited {result.returncode} and left {sorted(os.listdir(folder))}")
    for keep in ("0", "x", ""):
        expect(backup(folder, keep).returncode == 2, f"KEEP {keep!r} was taken")
    fresh = os.path.join(work, "fresh-backups")
    run([server, "admin", "--db", "sqlite:" + db, "init"])
    expect(backup(fresh, "3").returncode == 0 and
           stat.S_IMODE(os.stat(fresh).st_mode) == 0o700, "a new backup folder is not 0700")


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
        check_backup(prefix, work)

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
    """Every path the package installs (without the leading '.'), folders with a trailing '/'."""
    return {line.split()[5].lstrip(".") for line in run(["dpkg-deb", "-c", deb]).splitlines()}


def source_version(here):
    """The version the changelog's newest entry and the AppStream file's newest release name: a
    package whose own version differs from them was built without bumping both."""
    root = os.path.join(here, "..", "..")
    with open(os.path.join(root, "packaging/debian/changelog"), encoding="utf-8") as f:
        m = re.match(r"homerig \(([^)]+)\)", f.readline())
    with open(os.path.join(root, "packaging/homerig.metainfo.xml.in"), encoding="utf-8") as f:
        r = re.search(r'<release version="([^"]+)"', f.read())
    expect(m and r and m.group(1) == r.group(1),
           f"the changelog's version {m and m.group(1)} is not the metainfo's newest release "
           f"{r and r.group(1)}")
    return m.group(1)


# What an installed game and server need, as the packages for /usr place them. A pattern ending
# in '*' matches any path below it (at least one file).
GAME_FILES = [
    "/usr/games/homerig",
    "/usr/share/homerig/screens/*", "/usr/share/homerig/images/icon.png",
    "/usr/share/homerig/sounds/*", "/usr/share/homerig/translations/ru.po",
    "/usr/share/applications/homerig.desktop", "/usr/share/metainfo/*",
    "/usr/share/man/man6/homerig.6.gz",
    "/usr/share/doc/homerig/copyright", "/usr/share/doc/homerig/changelog.gz",
] + [f"/usr/share/icons/hicolor/{n}x{n}/apps/homerig.png" for n in (16, 24, 32, 48, 64, 128, 256)]
SERVER_FILES = [
    "/usr/bin/homerig-server",
    "/etc/homerig-server/homerig-server.conf",
    "/usr/lib/systemd/system/homerig-server.service",
    "/usr/lib/systemd/system/homerig-server-backup.service",
    "/usr/lib/systemd/system/homerig-server-backup.timer",
    "/usr/libexec/homerig-server/homerig-server-backup",
    "/usr/lib/sysusers.d/homerig-server.conf",
    "/usr/share/man/man1/homerig-server.1.gz",
    "/usr/share/doc/homerig-server/server.md", "/usr/share/doc/homerig-server/alerting.md",
    "/usr/share/doc/homerig-server/copyright", "/usr/share/doc/homerig-server/changelog.gz",
    "/usr/share/doc/homerig-server/examples/homerig-alerts.yml",
    "/usr/share/doc/homerig-server/examples/Containerfile",
    "/usr/share/doc/homerig-server/examples/compose.yaml",
    "/usr/share/doc/homerig-server/examples/nginx-compose.conf",
    "/usr/share/lintian/overrides/homerig-server",
    "/usr/share/homerig-server/console/index.html",
]


def missing_files(files, wanted):
    files = {f for f in files if not f.endswith("/")}
    missing = []
    for pattern in wanted:
        if pattern.endswith("*"):
            if not any(f.startswith(pattern[:-1]) for f in files):
                missing.append(pattern)
        elif pattern not in files:
            missing.append(pattern)
    return missing


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    expect(head[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG")
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def tool(name, package):
    path = shutil.which(name)
    expect(path, f"{name} is not installed (Debian: {package}; ./dev test installs it)")
    return path


def check_game_tree(tree):
    """The desktop's reading of the unpacked game: its menu entry, icons and AppStream file."""
    desktop = os.path.join(tree, "usr/share/applications/homerig.desktop")
    result = subprocess.run([tool("desktop-file-validate", "desktop-file-utils"), desktop],
                            capture_output=True, text=True)
    expect(result.returncode == 0 and not result.stdout.strip(),
           "desktop-file-validate:\n" + result.stdout + result.stderr)
    with open(desktop, encoding="utf-8") as f:
        entry = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
    for key in ("Name[ru]", "Comment[ru]"):
        expect(key in entry, f"the desktop entry has no {key}")
    expect(os.access(os.path.join(tree, "usr/games", entry["Exec"].split()[0]), os.X_OK),
           f"the desktop entry starts {entry['Exec']!r}, which the package does not install")
    icons = glob.glob(os.path.join(tree, "usr/share/icons/hicolor/*/apps", entry["Icon"] + ".png"))
    for icon in icons:
        folder = icon.split(os.sep)[-3]
        expect(f"{png_size(icon)[0]}x{png_size(icon)[1]}" == folder,
               f"{icon} is {png_size(icon)}, not the size of its folder")

    metainfo = glob.glob(os.path.join(tree, "usr/share/metainfo/*.metainfo.xml"))
    expect(len(metainfo) == 1, f"metainfo files: {metainfo}")
    with open(metainfo[0], encoding="utf-8") as f:
        text = f.read()
    expect(re.search(r"<id>([^<]+)</id>", text).group(1) + ".metainfo.xml" ==
           os.path.basename(metainfo[0]), "the metainfo file is not named by its id")
    expect('<launchable type="desktop-id">homerig.desktop</launchable>' in text,
           "the metainfo does not launch the packaged desktop entry")
    result = subprocess.run([tool("appstreamcli", "appstream"), "validate", "--no-net",
                             "--pedantic", metainfo[0]], capture_output=True, text=True)
    expect(result.returncode == 0, "appstreamcli validate:\n" + result.stdout + result.stderr)


def check_web_root(tree, files):
    """The browser game's site goes with the server: a built site (./dev web, HOMERIG_WEB_SITE)
    is in the package, and the packaged config serves the folder that holds it."""
    config = os.path.join(tree, "etc/homerig-server/homerig-server.conf")
    with open(config, encoding="utf-8") as f:
        m = re.search(r"^web_root\s*=\s*(\S+)", f.read(), re.M)
    site = os.environ.get("HOMERIG_WEB_SITE", "")
    if os.path.isfile(os.path.join(site, "index.html")):
        expect(m, f"the site in {site} is built, but the packaged config serves no web_root")
    if m:
        root = m.group(1) + "/"
        served = [f[len(root):] for f in files if f.startswith(root)]
        for pattern in [r"index\.html", r"game\.[0-9a-f]+\.js", r"game\.[0-9a-f]+\.wasm"]:
            expect(any(re.fullmatch(pattern, f) for f in served),
                   f"the config serves web_root {root}, but the package has no {pattern} there")


def check_packages(package_dir, here):
    debs = {}
    for deb in glob.glob(os.path.join(package_dir, "*.deb")):
        debs.setdefault(deb_field(deb, "Package"), []).append(deb)
    if not debs:
        print(f"packages: no .deb in {package_dir}: build them with "
              "`cmake --workflow --preset package` (./dev test does)")
        return SKIPPED
    expect(sorted(debs) == ["homerig", "homerig-server"] and
           all(len(found) == 1 for found in debs.values()), f"packages there: {debs}")
    debs = {name: found[0] for name, found in debs.items()}
    version = source_version(here)
    for name, deb in debs.items():
        expect(deb_field(deb, "Version") == version,
               f"{name} is version {deb_field(deb, 'Version')}, the changelog's {version}")

    game, server = deb_files(debs["homerig"]), deb_files(debs["homerig-server"])
    missing = missing_files(game, GAME_FILES)
    expect(not missing, f"homerig lacks {missing}")
    missing = missing_files(server, SERVER_FILES)
    expect(not missing, f"homerig-server lacks {missing}")
    expect(not any("homerig-server" in f for f in game), "homerig holds server files")
    expect("/usr/games/homerig" not in server, "homerig-server holds the game")
    expect("libsdl2" in deb_field(debs["homerig"], "Depends"),
           "homerig does not depend on the SDL library it links")
    depends = deb_field(debs["homerig-server"], "Depends")
    for library in ("libsqlite3", "adduser"):
        expect(library in depends, f"homerig-server does not depend on {library}: {depends}")

    with tempfile.TemporaryDirectory(prefix="homerig-packages-") as work:
        control = os.path.join(work, "control")
        run(["dpkg-deb", "-e", debs["homerig-server"], control])
        for script in ["postinst", "prerm", "postrm"]:
            expect(os.access(os.path.join(control, script), os.X_OK),
                   f"homerig-server has no executable {script}")
        with open(os.path.join(control, "conffiles")) as f:
            conffiles = f.read().split()
        expect(conffiles == ["/etc/homerig-server/homerig-server.conf"],
               f"conffiles {conffiles} does not name the packaged config")

        trees = {}
        for name, deb in debs.items():
            trees[name] = os.path.join(work, name)
            run(["dpkg-deb", "-x", deb, trees[name]])
        check_game_tree(trees["homerig"])
        check_web_root(trees["homerig-server"], server)
        # Every hardening feature Debian's build flags give; control-flow integrity cannot be
        # had on this Debian (its C runtime start files are not marked for it).
        hardening = tool("hardening-check", "devscripts")
        for executable in (os.path.join(trees["homerig"], "usr/games/homerig"),
                           os.path.join(trees["homerig-server"], "usr/bin/homerig-server")):
            result = subprocess.run([hardening, "--nocfprotection", executable],
                                    capture_output=True, text=True)
            expect(result.returncode == 0, "hardening-check:\n" + result.stdout + result.stderr)

    result = subprocess.run([tool("lintian", "lintian"), "--no-tag-display-limit",
                             *debs.values()], capture_output=True, text=True)
    findings = [line for line in result.stdout.splitlines() if line[:2] in ("E:", "W:")]
    expect(not findings, "lintian:\n" + "\n".join(findings))


def main(argv):
    if len(argv) != 5 or argv[1] not in ("prefix", "packages"):
        print(__doc__)
        return 2
    what, tool_path, build, here = argv[1:]
    try:
        if what == "prefix":
            check_prefix(tool_path, build, here)
        elif check_packages(build, here) == SKIPPED:
            return SKIPPED
    except (Failure, subprocess.TimeoutExpired, socket.timeout) as e:
        print(f"{what}: {e}")
        return 1
    print("prefix: installed and ran" if what == "prefix" else "packages: read back")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
