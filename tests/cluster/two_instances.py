#!/usr/bin/env python3
"""two_instances.py BUILD: many players through two homerig-server instances on one PostgreSQL.

Starts tools/cluster.sh (PostgreSQL, two instances, nginx, all on loopback), then every player, on
a thread of its own and all at once, registers, takes part in a race for a few shared names,
renames, uploads its score, befriends the next player through a friend request, sends dollars to
its friend and collects what its friend sent, and climbs the leaderboard; its requests go in turn
to the balancer and to each instance directly, so both instances serve every kind. Afterwards:
the dollars are conserved, every acknowledged transfer arrived exactly once, every name is held
once and by whoever was told it won it, each player's mirror holds its last acknowledged upload,
and both instances give every player the same place, the one its last value earns.
"""
import os
import random
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cluster_harness import Cluster, collect, money_failures, post  # noqa: E402

PLAYERS = 40
START_DOLLARS = 1000
ROUNDS = 6


class Player:
    def __init__(self, index, targets):
        self.index = index
        self.code = 3000000 + index
        self.install = f"it-{index}"
        self.targets = targets
        self.turn = index
        self.name = None          # the name the server last said is ours
        self.score = None         # the last score upload the server acknowledged
        self.sent = 0             # dollars in acknowledged transfers
        self.received = {}        # transfer number -> dollars, as listed before acknowledging
        self.profit = 0.0
        self.errors = []

    def ask(self, path, fields):
        target = self.targets[self.turn % len(self.targets)]
        self.turn += 1
        return post(target, path, fields, self.install)

    def must(self, path, fields, expect=None):
        status, text = self.ask(path, fields)
        if status != 200 or (expect is not None and text != expect):
            self.errors.append(f"{self.code} {path} {fields}: {status} {text!r}")
        return text


def play(player, everyone, barrier):
    p, code = player, player.code
    p.must("/CheckEm.php", {"code": code}, "1")
    p.must("/Get_Money_Bit.php", {"code": code, "balance": START_DOLLARS, "bitcoin": "1"}, "1")
    barrier.wait()
    # Four players at a time race for one name; the losers get 409.
    status, _ = p.ask("/Users/GetEmail.php", {"username": f"race{p.index // 4}", "email": "null", "code": code})
    if status == 200:
        p.name = f"race{p.index // 4}"
    elif status != 409:
        p.errors.append(f"{code} race: {status}")
    barrier.wait()
    if p.name is None or p.index % 2:  # the winners of odd index rename too
        p.must("/Users/GetEmail.php", {"username": f"player{p.index}", "email": "null", "code": code}, "1")
        p.name = f"player{p.index}"
    barrier.wait()
    friend = everyone[(p.index + 1) % len(everyone)]
    reply = p.must("/Friend_Request.php", {"code": code, "friend": friend.code})
    barrier.wait()
    asker = everyone[(p.index - 1) % len(everyone)]
    status, text = p.ask("/Friend_Answer.php", {"code": code, "friend": asker.code, "accept": 1})
    if status != 200 or text not in ("accepted", "none"):
        p.errors.append(f"{code} answer: {status} {text!r}")
    barrier.wait()
    rng = random.Random(p.index)
    for r in range(ROUNDS):
        amount = rng.randint(1, 150)
        status, text = p.ask("/Send_money.php", {"code": friend.code, "dollars": amount})
        if status == 200:
            p.sent += amount
        elif status != 409:  # over the balance: refused whole
            p.errors.append(f"{code} send: {status} {text!r}")
        score = rng.randint(0, 10**6)
        if p.ask("/Get_Score.php", {"code": code, "score": score})[0] == 200:
            p.score = score
        p.profit += rng.randint(1, 40) / 4
        p.must("/Leaderboard/Leaderboard_.php", {"name": p.name, "money": f"{p.profit:.4f}"})
        collect(p)
    barrier.wait()
    collect(p)  # what the friend sent in its last round


def main():
    settings = {"HOMERIG_SERVER_RATE_PER_ADDRESS": "0", "HOMERIG_SERVER_LOG_REQUESTS": "0"}
    with Cluster(sys.argv[1], 2, settings) as cluster:
        balancer = cluster.balancer
        instances = [i["address"] for i in cluster.instances]
        targets = [balancer] + instances
        everyone = [Player(i, targets) for i in range(PLAYERS)]
        barrier = threading.Barrier(PLAYERS)
        threads = [threading.Thread(target=play, args=(p, everyone, barrier)) for p in everyone]
        start = time.monotonic()
        for t in threads:
            t.start()
        for t in threads:
            t.join(timeout=300)
        print(f"{PLAYERS} players through {balancer} and {' '.join(instances)} in {time.monotonic() - start:.1f} s")
        failures = [e for p in everyone for e in p.errors]
        sql = cluster.sql

        failures += money_failures(cluster, everyone, START_DOLLARS)
        # Names: each held once, by the player the server told.
        names = dict((int(c), n) for c, n in sql("SELECT code, name FROM players WHERE code >= 3000000"))
        if len(set(names.values())) != len(names):
            failures.append("a name is held twice")
        for p in everyone:
            if names.get(p.code) != p.name:
                failures.append(f"{p.code} holds {names.get(p.code)!r}, was told {p.name!r}")
        # Mirrors: the last acknowledged upload, read back through each instance.
        for p in everyone:
            for target in instances:
                status, text = post(target, "/Score.php", {"code": p.code}, p.install)
                if text != str(p.score):
                    failures.append(f"{p.code} score {text!r} through {target}, last upload {p.score}")
        # Places: both instances agree, with the order of the values.
        time.sleep(0.5)  # the instances' notifications of the last changes
        for p in everyone:
            places = {post(t, "/Leaderboard/His_Place.php", {"name": p.name}, "")[1] for t in instances}
            if len(places) != 1:
                failures.append(f"{p.name}: places {places} differ between the instances")
            ahead = sum(1 for q in everyone if round(q.profit, 4) > round(p.profit, 4))
            tied = sum(1 for q in everyone if round(q.profit, 4) == round(p.profit, 4))
            place = int(next(iter(places)))
            if not ahead < place <= ahead + tied:
                failures.append(f"{p.name}: place {place}, its value earns {ahead + 1} to {ahead + tied}")
        for f in failures[:30]:
            print("FAIL", f)
        print(f"{len(everyone) - len({f.split()[0] for f in failures})} of {PLAYERS} players without a failure")
        print(f"{1 if not failures else 0} passed, {1 if failures else 0} failed")
        return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
