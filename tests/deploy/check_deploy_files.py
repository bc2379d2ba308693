#!/usr/bin/env python3
"""The deployment examples agree with the server they deploy: every HOMERIG_SERVER_<NAME> that the
Containerfile and the compose file set is a setting `homerig-server serve --help` lists, the
HEALTHCHECK asks the port the image listens on, the compose file's instances trust the address it
gives nginx, nginx's upstreams are its instances on the port they listen on, and every file the
recipes name is in deploy/.

  check_deploy_files.py HOMERIG_SERVER DEPLOY_DIR
"""
import json
import os
import re
import subprocess
import sys

import yaml

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from try_container_recipe import instructions  # noqa: E402  (the recipe's one reader)


def settings_of(server):
    text = subprocess.run([server, "serve", "--help"], capture_output=True, text=True,
                          check=True).stdout
    after = text.split("Settings", 1)[1]
    return set(re.findall(r"^  ([a-z_]+) \(default ", after, re.M))


def env_names(env):
    return [name[len("HOMERIG_SERVER_"):].lower() for name in env
            if name.startswith("HOMERIG_SERVER_")]


def containerfile(path):
    env, health, exposed = {}, "", []
    for word, rest in instructions(path):
        if word == "ENV":
            name, _, value = rest.partition("=")
            env[name] = value
        elif word == "HEALTHCHECK":
            health = rest
        elif word == "EXPOSE":
            exposed += rest.split()
    return env, health, exposed


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    server, deploy = argv[1:]
    known = settings_of(server)
    problems = []

    env, health, exposed = containerfile(os.path.join(deploy, "Containerfile"))
    for name in env_names(env):
        if name not in known:
            problems.append(f"Containerfile: HOMERIG_SERVER_{name.upper()} is no setting")
    port = env.get("HOMERIG_SERVER_LISTEN", "").rpartition(":")[2]
    if port not in exposed:
        problems.append(f"Containerfile: listens on {port!r} but exposes {exposed}")
    if f"/dev/tcp/127.0.0.1/{port}" not in health or "/readyz" not in health:
        problems.append(f"Containerfile: HEALTHCHECK does not ask /readyz on port {port}: {health}")

    with open(os.path.join(deploy, "compose.yaml"), encoding="utf-8") as f:
        compose = yaml.safe_load(f)
    services = compose["services"]
    nginx_address = services["nginx"]["networks"]["homerig"]["ipv4_address"]
    instances = [n for n, s in services.items() if s.get("image") == "homerig-server"]
    if len(instances) < 2:
        problems.append(f"compose.yaml: instances {instances}, not two or more")
    for name in instances:
        service = services[name]
        for setting in env_names(service["environment"]):
            if setting not in known:
                problems.append(f"compose.yaml: {name}: HOMERIG_SERVER_{setting.upper()} is no setting")
        trusted = service["environment"].get("HOMERIG_SERVER_TRUSTED_PROXIES", "")
        if nginx_address not in re.split(r"[,\s]+", trusted):
            problems.append(f"compose.yaml: {name} does not trust nginx at {nginx_address}")
        build = service.get("build", {})
        if not os.path.isfile(os.path.join(deploy, build.get("dockerfile", "-"))):
            problems.append(f"compose.yaml: {name} builds from a recipe not in deploy/: {build}")
    for volume in services["nginx"].get("volumes", []):
        source = volume.split(":")[0]
        if source.startswith("./") and not os.path.isfile(os.path.join(deploy, source)):
            problems.append(f"compose.yaml: nginx mounts {source}, which deploy/ lacks")

    with open(os.path.join(deploy, "nginx-compose.conf"), encoding="utf-8") as f:
        upstreams = re.findall(r"^\s*server\s+([\w.-]+):(\d+);", f.read(), re.M)
    if sorted(host for host, _ in upstreams) != sorted(instances) or \
            any(p != port for _, p in upstreams):
        problems.append(f"nginx-compose.conf: upstreams {upstreams}, not {instances} on {port}")

    if problems:
        print("\n".join(problems))
        return 1
    print(json.dumps({"instances": instances, "settings checked": len(known)}))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
