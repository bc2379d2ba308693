#!/usr/bin/env python3
"""seed_sql.py SERVER DB [PLAYERS]: make DB, a homerig-server SQLite database, hold PLAYERS players
(default 1 000 000) exactly as seed.py leaves a running server's database, written directly with
SQL rather than over HTTP (a million players in about a minute rather than an hour). SERVER (the
built homerig-server) makes the empty database first (admin init), so the schema is the server's.
Use the file as ./server's SEED_CACHE.
"""
import hashlib
import os
import sqlite3
import subprocess
import sys
import time


def main():
    server, db = sys.argv[1], sys.argv[2]
    players = int(sys.argv[3]) if len(sys.argv) > 3 else 1000000
    if os.path.exists(db):
        sys.exit(f"{db} exists already")
    subprocess.run([server, "admin", "--db", f"sqlite:{db}", "init"], check=True, stdout=subprocess.DEVNULL)
    now = int(time.time())
    con = sqlite3.connect(db)
    con.execute("PRAGMA journal_mode = WAL")
    con.execute("PRAGMA synchronous = OFF")
    with con:
        for start in range(0, players, 100000):
            rows, mirror = [], []
            for i in range(start, min(players, start + 100000)):
                code = 1000000 + i
                install = hashlib.sha256(f"anchor-{code}".encode()).hexdigest()
                rows.append((code, install, f"p{code}", i * 1.25, now, now))
                mirror += [(code, "balance", f"{i * 0.5:.4f}"), (code, "balancedollars", str(i)),
                           (code, "email", "null"), (code, "profit_information", f"{i * 1.25:.4f}")]
            con.executemany("INSERT INTO players (code, install, name, profit, created, profit_reached) "
                            "VALUES (?, ?, ?, ?, ?, ?)", rows)
            con.executemany("INSERT INTO mirror (code, key, value) VALUES (?, ?, ?)", mirror)
    con.execute("PRAGMA wal_checkpoint(TRUNCATE)")
    con.close()
    print(f"{db}: {players} players")


if __name__ == "__main__":
    main()
