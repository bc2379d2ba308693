#!/usr/bin/env python3
"""rolling_restart.py BUILD: both instances of a two-instance cluster restarted in turn, the way
docs/server.md ("Rolling restart") tells, while players keep sending each other dollars through
the balancer. Nothing may be lost: every request is answered (200, or 409 for a transfer over the
balance), the dollars are conserved, every transfer arrives exactly once and none is left waiting.

For each instance in turn: it is marked down in nginx and nginx reloads; it gets SIGTERM, drains
(/readyz 503 while it still answers, drain_seconds) and stops; it starts again on its address;
once its /readyz answers 200 it is marked up again and nginx reloads. Then both are restarted
again without telling nginx, as crashes would be, and nginx must take both back soon after.
"""
import http.client
import os
import random
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cluster_harness import Cluster, collect, get, money_failures, post  # noqa: E402

PLAYERS = 16
START_DOLLARS = 100000
DRAIN_SECONDS = 2
SETTINGS = {"HOMERIG_SERVER_RATE_PER_ADDRESS": "0", "HOMERIG_SERVER_RATE_PER_CODE": "0",
            "HOMERIG_SERVER_LOG_REQUESTS": "0", "HOMERIG_SERVER_DRAIN_SECONDS": str(DRAIN_SECONDS)}


class Player:
    def __init__(self, index, balancer):
        self.index = index
        self.code = 3100000 + index
        self.install = f"rr-{index}"
        self.balancer = balancer
        self.sent = 0          # dollars in acknowledged transfers
        self.received = {}     # transfer number -> dollars, as listed before acknowledging
        self.requests = 0
        self.errors = []

    def ask(self, path, fields):
        self.requests += 1
        return post(self.balancer, path, fields, self.install)


def play(player, friend, stop):
    rng = random.Random(player.index)
    while not stop.is_set():
        amount = rng.randint(1, 50)
        status, text = player.ask("/Send_money.php", {"code": friend.code, "dollars": amount})
        if status == 200:
            player.sent += amount
        elif status != 409:
            player.errors.append(f"{player.code} send: {status} {text!r}")
        collect(player)


def gone(pid):
    """Whether the process has ended (its parent may not have reaped it yet)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except OSError:
        return True


def until(condition, seconds, what):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            raise RuntimeError(f"{what} within {seconds} s")
        time.sleep(0.02)


def set_down(cluster, address, down):
    """Marks the instance down (or up again) in nginx's configuration and reloads nginx."""
    path = os.path.join(cluster.folder, "nginx.conf")
    with open(path) as f:
        lines = f.read().splitlines()
    line = f"    server {address} max_fails=1 fail_timeout=1s"
    lines = [(line + (" down;" if down else ";")) if l.startswith(line) else l for l in lines]
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    subprocess.run(["nginx", "-c", path, "-e", os.path.join(cluster.folder, "nginx-error.log"),
                    "-s", "reload"], check=True)


def restart(cluster, index, started, tell_nginx=True):
    instance = cluster.instances[index]
    if tell_nginx:
        set_down(cluster, instance["address"], True)
    os.kill(instance["pid"], 15)
    until(lambda: get(instance["address"], "/readyz") == (503, "draining\n"), 10,
          "the instance did not drain")
    until(lambda: gone(instance["pid"]), DRAIN_SECONDS + 20, "the instance did not stop")
    server = os.path.join(cluster.build, "server", "homerig-server")
    env = dict(os.environ, HOMERIG_SERVER_ADMIN_TOKEN=cluster.token,
               HOMERIG_SERVER_TRUSTED_PROXIES="127.0.0.1", **SETTINGS)
    log = open(os.path.join(cluster.folder, f"server-{index + 1}-again.log"), "w")
    process = subprocess.Popen([server, "serve", "--listen", instance["address"], "--admin-listen",
                                instance["admin"], "--db", cluster.database],
                               env=env, stdout=subprocess.DEVNULL, stderr=log)
    started.append(process)
    until(lambda: get(instance["address"], "/readyz")[0] == 200, 20,
          "the restarted instance was not ready")
    instance["pid"] = process.pid
    if tell_nginx:
        set_down(cluster, instance["address"], False)


def answered(instance, token):
    """How many game requests the instance has answered, from its metrics."""
    host, port = instance["admin"].rsplit(":", 1)
    conn = http.client.HTTPConnection(host, int(port), timeout=5)
    try:
        conn.request("GET", "/metrics", headers={"Authorization": f"Bearer {token}"})
        text = conn.getresponse().read().decode()
    finally:
        conn.close()
    return sum(float(line.rsplit(" ", 1)[1]) for line in text.splitlines()
               if line.startswith("homerig_requests_total{"))


def back_in_rotation(cluster, started):
    """Both instances restarted a few seconds apart without telling nginx, as a crash and its
    restart would: once both are up, nginx sends to both again within a few seconds (a refused
    connection keeps an instance out for fail_timeout, 1 s), where its default would keep both
    out, and answer 502 "no live upstreams", for ten."""
    # Requests all along, to meet the moments an instance refuses (what they get does not count).
    stop = threading.Event()

    def keep_asking():
        while not stop.is_set():
            get(cluster.balancer, "/OpenAd.php")

    askers = [threading.Thread(target=keep_asking) for _ in range(4)]
    for t in askers:
        t.start()
    try:
        for index in range(len(cluster.instances)):
            restart(cluster, index, started, tell_nginx=False)
    finally:
        stop.set()
        for t in askers:
            t.join()

    def both_answer():
        before = [answered(i, cluster.token) for i in cluster.instances]
        statuses = [get(cluster.balancer, "/OpenAd.php")[0] for _ in range(10)]
        after = [answered(i, cluster.token) for i in cluster.instances]
        return all(s == 200 for s in statuses) and all(a > b for a, b in zip(after, before))

    try:
        until(both_answer, 5, "the balancer did not send to both instances again")
        return []
    except RuntimeError as e:
        return [str(e)]


def main():
    started = []
    with Cluster(sys.argv[1], 2, SETTINGS) as cluster:
        try:
            players = [Player(i, cluster.balancer) for i in range(PLAYERS)]
            server = os.path.join(cluster.build, "server", "homerig-server")
            for p in players:
                assert p.ask("/CheckEm.php", {"code": p.code}) == (200, "1")
                assert p.ask("/Get_Money_Bit.php",
                             {"code": p.code, "balance": START_DOLLARS, "bitcoin": "1"})[0] == 200
            for p in players:
                friend = players[(p.index + 1) % PLAYERS]
                subprocess.run([server, "admin", "--db", cluster.database, "friend", "add",
                                str(p.code), str(friend.code)], check=True,
                               stdout=subprocess.DEVNULL)
            stop = threading.Event()
            threads = [threading.Thread(target=play, args=(p, players[(p.index + 1) % PLAYERS], stop))
                       for p in players]
            for t in threads:
                t.start()
            time.sleep(0.5)
            before = sum(p.requests for p in players)
            for index in range(len(cluster.instances)):
                restart(cluster, index, started)
            during = sum(p.requests for p in players) - before
            time.sleep(0.5)
            stop.set()
            # A request may take the balancer's whole read timeout under load: a thread still
            # sending after the last collection would leave its transfer waiting.
            for t in threads:
                t.join(timeout=240)
            for p in players:
                collect(p)
            failures = [e for p in players for e in p.errors]
            if any(t.is_alive() for t in threads):
                failures.append("a player was still playing 240 s after the end")
            failures += back_in_rotation(cluster, started)
            for process in started:
                process.terminate()
                if process.wait(timeout=DRAIN_SECONDS + 30) != 0:
                    failures.append(f"a restarted instance exited with {process.returncode}")

            if during < 100:
                failures.append(f"only {during} requests came during the restarts")
            failures += money_failures(cluster, players, START_DOLLARS)
            for f in failures[:30]:
                print("FAIL", f)
            print(f"{sum(p.requests for p in players)} requests, {during} of them during the "
                  f"restarts of {len(cluster.instances)} instances")
            print(f"{1 if not failures else 0} passed, {1 if failures else 0} failed")
            return 1 if failures else 0
        finally:
            for process in started:
                if process.poll() is None:
                    process.kill()
                    process.wait()

if __name__ == "__main__":
    sys.exit(main())
