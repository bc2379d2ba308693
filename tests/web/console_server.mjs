// The real homerig-server as the operator's console meets it: an admin listener beside the game
// port (both on ports the system picks), its settings in a config file that a SIGHUP reads again,
// a database of its own in `dir`; and the three ways in for an operator: the game's own requests
// (to set players up), POST /admin with the bearer token, and the admin command line.
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

export class ConsoleServer {
  // settings: NAME -> value lines of its config file (admin_token among them).
  static async start(dir, settings) {
    const executable = process.env.HOMERIG_SERVER;
    if (!executable) throw new Error('HOMERIG_SERVER is not set');
    const server = new ConsoleServer(executable, dir);
    server.writeConfig(settings);
    server.child = spawn(executable, ['serve', '--config', server.config, '--listen', '127.0.0.1:0',
      '--admin-listen', '127.0.0.1:0', '--db', `sqlite:${server.db}`, '--init'],
    { stdio: ['ignore', 'pipe', fs.openSync(server.logFile, 'w')] });
    const lines = await new Promise((resolve, reject) => {
      let out = '';
      const timer = setTimeout(() => reject(new Error(`the server did not start:\n${server.log()}`)), 20000);
      server.child.stdout.on('data', (chunk) => {
        out += chunk;
        const m = out.match(/^listening on \S+:(\d+)\nadmin listening on \S+:(\d+)\n/);
        if (m) { clearTimeout(timer); resolve(m); }
      });
      server.child.once('exit', (code) => reject(new Error(`the server exited ${code}:\n${server.log()}`)));
    });
    server.gamePort = Number(lines[1]);
    server.adminPort = Number(lines[2]);
    return server;
  }

  constructor(executable, dir) {
    this.executable = executable;
    this.db = path.join(dir, 'server.db');
    this.config = path.join(dir, 'server.conf');
    this.logFile = path.join(dir, 'server.log');
    this.agent = new http.Agent({ keepAlive: true, maxSockets: 16 });
  }

  writeConfig(settings) {
    fs.writeFileSync(this.config, Object.entries(settings).map(([k, v]) => `${k} = ${v}\n`).join(''));
  }

  log() { return fs.readFileSync(this.logFile, 'utf8'); }

  // A SIGHUP, and the server's word that it has read its settings again.
  async reload() {
    const count = () => (this.log().match(/msg="reloaded"/g) || []).length;
    const before = count();
    this.child.kill('SIGHUP');
    for (let i = 0; i < 200 && count() === before; ++i) await new Promise((r) => setTimeout(r, 25));
    if (count() === before) throw new Error('no reload in the log');
  }

  post(port, pathname, body, headers) {
    return new Promise((resolve, reject) => {
      const request = http.request({ host: '127.0.0.1', port, path: pathname, method: 'POST', agent: this.agent,
        headers: { 'Content-Type': 'application/x-www-form-urlencoded', 'Content-Length': Buffer.byteLength(body), ...headers } },
      (response) => {
        let text = '';
        response.setEncoding('utf8');
        response.on('data', (c) => { text += c; });
        response.on('end', () => resolve({ status: response.statusCode, text }));
      });
      request.on('error', reject);
      request.end(body);
    });
  }

  // A POST of the game as the install `install`, which must be answered 200; its text.
  async ok(pathname, form, install) {
    const reply = await this.post(this.gamePort, pathname, new URLSearchParams(form).toString(),
      { 'X-Homerig-Install': install });
    if (reply.status !== 200) throw new Error(`${pathname} ${JSON.stringify(form)}: ${reply.status} ${reply.text}`);
    return reply.text;
  }

  // An admin verb over HTTP: POST /admin with the bearer token.
  adminHttp(token, words) {
    return this.post(this.adminPort, '/admin', words.map((w) => `arg=${encodeURIComponent(w)}`).join('&'),
      { Authorization: `Bearer ${token}` });
  }

  // `homerig-server admin VERB ...` on the server's database.
  adminCommandLine(words) {
    return execFileSync(this.executable, ['admin', '--db', `sqlite:${this.db}`, ...words],
      { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
  }

  async stop() {
    this.agent.destroy();
    if (this.child.exitCode !== null) return;
    const exited = new Promise((r) => this.child.once('exit', r));
    this.child.kill('SIGTERM');
    await exited;
  }
}

// Runs `work` on each item, `width` at a time.
export async function inParallel(items, width, work) {
  let next = 0;
  await Promise.all(Array.from({ length: width }, async () => {
    while (next < items.length) await work(items[next++]);
  }));
}
