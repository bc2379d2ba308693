// The real homerig-server for the browser tests: started on loopback ports the system picks, with
// a fresh database in a folder of its own, and spoken to as the game speaks to it.
"use strict";

const { spawn, execFileSync } = require("child_process");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");

class Server {
  // settings: NAME -> value lines of its config file (admin_token among them).
  static async start(executable, settings) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "homerig-console-test-"));
    const server = new Server(executable, dir);
    server.writeConfig(settings);
    server.process = spawn(executable, ["serve", "--config", server.config, "--listen", "127.0.0.1:0",
      "--admin-listen", "127.0.0.1:0", "--db", `sqlite:${server.db}`, "--init"],
    { stdio: ["ignore", "pipe", fs.openSync(path.join(dir, "server.log"), "w")] });
    const lines = await new Promise((resolve, reject) => {
      let out = "";
      const timeout = setTimeout(() => reject(new Error(`the server did not start:\n${server.log()}`)), 20000);
      server.process.stdout.on("data", (chunk) => {
        out += chunk;
        if (out.split("\n").length > 2) { clearTimeout(timeout); resolve(out.split("\n")); }
      });
      server.process.on("exit", (code) => reject(new Error(`the server exited ${code}:\n${server.log()}`)));
    });
    server.gamePort = Number(lines[0].split(":").pop());
    server.adminPort = Number(lines[1].split(":").pop());
    return server;
  }

  constructor(executable, dir) {
    this.executable = executable;
    this.dir = dir;
    this.db = path.join(dir, "server.db");
    this.config = path.join(dir, "server.conf");
    this.agent = new http.Agent({ keepAlive: true, maxSockets: 16 });
  }

  writeConfig(settings) {
    fs.writeFileSync(this.config, Object.entries(settings).map(([k, v]) => `${k} = ${v}\n`).join(""));
  }

  log() { return fs.readFileSync(path.join(this.dir, "server.log"), "utf8"); }

  // A SIGHUP, and the server's word that it has read its settings again.
  async reload() {
    const before = (this.log().match(/msg="reloaded"/g) || []).length;
    this.process.kill("SIGHUP");
    for (let i = 0; i < 200; ++i) {
      if ((this.log().match(/msg="reloaded"/g) || []).length > before) return;
      await new Promise((r) => setTimeout(r, 25));
    }
    throw new Error("no reload in the log");
  }

  // A POST of the game: the form, as the install `install`; the reply's status and text.
  game(pathname, form, install) {
    const body = new URLSearchParams(form).toString();
    return new Promise((resolve, reject) => {
      const request = http.request({ host: "127.0.0.1", port: this.gamePort, path: pathname, method: "POST",
        agent: this.agent, headers: { "Content-Type": "application/x-www-form-urlencoded",
          "Content-Length": Buffer.byteLength(body), "X-Homerig-Install": install } }, (response) => {
        let text = "";
        response.setEncoding("utf8");
        response.on("data", (c) => { text += c; });
        response.on("end", () => resolve({ status: response.statusCode, text }));
      });
      request.on("error", reject);
      request.end(body);
    });
  }

  // A request that must be answered 200; its text.
  async ok(pathname, form, install) {
    const reply = await this.game(pathname, form, install);
    if (reply.status !== 200) throw new Error(`${pathname} ${JSON.stringify(form)}: ${reply.status} ${reply.text}`);
    return reply.text;
  }

  // POST /admin with the bearer token: an admin verb over HTTP.
  adminHttp(token, words) {
    const body = words.map((w) => `arg=${encodeURIComponent(w)}`).join("&");
    return new Promise((resolve, reject) => {
      const request = http.request({ host: "127.0.0.1", port: this.adminPort, path: "/admin", method: "POST",
        headers: { Authorization: `Bearer ${token}`, "Content-Type": "application/x-www-form-urlencoded",
          "Content-Length": Buffer.byteLength(body) } }, (response) => {
        let text = "";
        response.on("data", (c) => { text += c; });
        response.on("end", () => resolve({ status: response.statusCode, text }));
      });
      request.on("error", reject);
      request.end(body);
    });
  }

  // `homerig-server admin VERB ...` on the server's database, from the command line.
  adminCommandLine(words) {
    return execFileSync(this.executable, ["admin", "--db", `sqlite:${this.db}`, ...words], { encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] });
  }

  async stop() {
    this.agent.destroy();
    if (this.process.exitCode === null) {
      const exited = new Promise((r) => this.process.on("exit", r));
      this.process.kill("SIGTERM");
      await exited;
    }
    fs.rmSync(this.dir, { recursive: true, force: true });
  }
}

// Runs `work` on each item, `width` at a time.
async function inParallel(items, width, work) {
  let next = 0;
  await Promise.all(Array.from({ length: width }, async () => {
    while (next < items.length) await work(items[next++]);
  }));
}

module.exports = { Server, inParallel };
