"""What the cluster tests share: the requests they send, and a cluster of tools/cluster.sh
(PostgreSQL, homerig-server instances, nginx, all on loopback) to send them to."""
import http.client
import os
import signal
import socket
import subprocess
import tempfile
import time
import urllib.parse


def post(address, path, fields, install, retries=3):
    """The status and text of one POST. Only a connection that could not be made is tried again:
    once the request is sent the server may have applied it, answer or not, and sending it again
    would make a transfer twice."""
    host, port = address.rsplit(":", 1)
    body = urllib.parse.urlencode(fields)
    for attempt in range(retries):
        conn = http.client.HTTPConnection(host, int(port), timeout=20)
        try:
            conn.connect()
            break
        except OSError:
            conn.close()
            if attempt == retries - 1:
                raise
            time.sleep(0.1)
    try:
        conn.request("POST", path, body, {"Content-Type": "application/x-www-form-urlencoded",
                                          "X-Homerig-Install": install, "Connection": "close"})
        reply = conn.getresponse()
        return reply.status, reply.read().decode()
    finally:
        conn.close()


def get(address, path):
    """The status and text of one GET, or (0, reason) when no answer came."""
    host, port = address.rsplit(":", 1)
    conn = http.client.HTTPConnection(host, int(port), timeout=5)
    try:
        conn.request("GET", path, headers={"Connection": "close"})
        reply = conn.getresponse()
        return reply.status, reply.read().decode()
    except OSError as e:
        return 0, str(e)
    finally:
        conn.close()


class Cluster:
    """tools/cluster.sh with `instances` instances, started on entering and stopped on leaving.
    After entering: balancer ("HOST:PORT"), instances (dicts of address, admin and pid), token,
    database (a libpq address), folder (the cluster's files, nginx.conf among them)."""

    def __init__(self, build, instances=2, settings=None):
        self.build = os.path.abspath(build)
        self.count = instances
        self.settings = settings or {}
        self.root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
        self.process = None

    def __enter__(self):
        self.folder = tempfile.mkdtemp(prefix="homerig-cluster-test-")
        env = dict(os.environ, CLUSTER_DIR=self.folder, **self.settings)
        # nginx cannot pick a free port and say which: find one.
        s = socket.socket()
        s.bind(("127.0.0.1", 0))
        env["CLUSTER_LISTEN"] = f"127.0.0.1:{s.getsockname()[1]}"
        s.close()
        self.process = subprocess.Popen(
            [os.path.join(self.root, "tools", "cluster.sh"), self.build, str(self.count)],
            env=env, stdout=subprocess.PIPE, text=True)
        lines = {}
        for line in self.process.stdout:
            words = line.split()
            if words and words[0] in ("instance", "balancer", "token", "database"):
                lines.setdefault(words[0], []).append(words)
            if line.startswith("cluster ready"):
                break
        else:
            self.__exit__(None, None, None)
            raise RuntimeError("the cluster did not start")
        self.balancer = lines["balancer"][0][1]
        self.instances = [{"address": w[2], "admin": w[4], "pid": int(w[6])}
                          for w in lines["instance"]]
        self.token = lines["token"][0][1]
        self.database = lines["database"][0][1]
        return self

    def __exit__(self, *_):
        if self.process is not None:
            self.process.send_signal(signal.SIGTERM)
            self.process.wait(timeout=60)
        # The database folder is the postgres user's when this runs as root.
        if os.geteuid() == 0:
            subprocess.run(["runuser", "-u", "postgres", "--", "rm", "-rf",
                            os.path.join(self.folder, "pg")])
        subprocess.run(["rm", "-rf", self.folder])

    def sql(self, query):
        """The rows of one query on the cluster's database, each a list of texts."""
        out = subprocess.run(["psql", self.database, "-qtAX", "-F", "|", "-c", query],
                             capture_output=True, text=True, check=True).stdout
        return [row.split("|") for row in out.splitlines() if row]


def collect(player):
    """Lists the transfers waiting, adds them, acknowledges the highest: the game's collection. The
    player has ask(path, fields), code, received (number -> dollars) and errors."""
    status, text = player.ask("/Transfers_Waiting.php", {"code": player.code})
    if status != 200:
        player.errors.append(f"{player.code} waiting: {status} {text!r}")
        return
    rows = urllib.parse.parse_qsl(text, keep_blank_values=True)
    highest = 0
    for (_, number), _, _, (_, dollars) in zip(*[iter(rows)] * 4):
        number = int(number)
        if number in player.received:
            player.errors.append(f"{player.code} transfer {number} listed after it was acknowledged")
        player.received[number] = int(dollars)
        highest = max(highest, number)
    if highest:
        status, text = player.ask("/Transfers_Received.php", {"code": player.code, "id": highest})
        if status != 200:
            player.errors.append(f"{player.code} received: {status} {text!r}")


def money_failures(cluster, players, start_dollars):
    """What is wrong with the players' dollars afterwards, in a ring where each player sends to the
    next: what they hold and what is in transfers adds up to what they started with, the database
    holds the transfers that were acknowledged, what each received (its `received`, number ->
    dollars) is what the one before it `sent`, and nothing waits."""
    failures = []
    held = int(cluster.sql(
        "SELECT COALESCE(SUM(value::bigint), 0) FROM mirror WHERE key = 'balancedollars'")[0][0])
    moved = int(cluster.sql("SELECT COALESCE(SUM(amount), 0) FROM transfers")[0][0])
    if held + moved != len(players) * start_dollars:
        failures.append(f"dollars: {held} held + {moved} in transfers != {len(players) * start_dollars}")
    if moved != sum(p.sent for p in players):
        failures.append(f"transfers: {moved} in the database, {sum(p.sent for p in players)} acknowledged")
    for i, p in enumerate(players):
        sender = players[i - 1]
        if sum(p.received.values()) != sender.sent:
            failures.append(f"{p.code} received {sum(p.received.values())}, its friend sent {sender.sent}")
    waiting = cluster.sql("SELECT COUNT(*) FROM transfers WHERE delivered = 0")[0][0]
    if waiting != "0":
        failures.append(f"{waiting} transfers still wait")
    return failures
