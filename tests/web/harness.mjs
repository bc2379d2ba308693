// The browser tests' harness: Debian's Chromium driven by puppeteer-core, a phone's viewport, the
// real homerig-server on a loopback port. shots.mjs checks screenshots as the window tests do.
// README.md beside this file says how a test uses it.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

// ctest reads this exit status as a skip (SKIP_RETURN_CODE).
export const kSkip = 77;

// The phone of every test: 390 x 844 CSS pixels at device scale 3, touch, a mobile browser.
export const kPhone = {
  width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
};

const require = createRequire(import.meta.url);

function loadPuppeteer() {
  // The build installs the package into HOMERIG_WEB_NODE_MODULES (npm ci from this folder's
  // package-lock.json); node_modules is never committed.
  const where = process.env.HOMERIG_WEB_NODE_MODULES;
  const tries = where ? [path.resolve(where, 'puppeteer-core')] : [];
  tries.push('puppeteer-core');
  for (const name of tries) {
    try { return require(name); } catch { /* the next one */ }
  }
  throw new Error('puppeteer-core is not installed (./dev web installs it)');
}

// Chromium from the setting HOMERIG_CHROMIUM, else the first of the usual names on PATH.
export function findChromium() {
  if (process.env.HOMERIG_CHROMIUM) return process.env.HOMERIG_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome', 'google-chrome-stable']) {
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch { /* not here */ }
    }
  }
  return null;
}

// The flags of a quiet, reproducible browser on a machine without a GPU or an outside network:
// WebGL through SwiftShader on the CPU, none of the background connections, and the sandbox left
// on unless this runs as root (where Chromium refuses to start with it).
export function chromiumArgs(profile) {
  const args = [
    '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--no-first-run', '--no-default-browser-check', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-quic',
    '--disable-features=Translate,MediaRouter,OptimizationHints',
    '--autoplay-policy=user-gesture-required', `--user-data-dir=${profile}`,
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return args;
}

export function tempDir(prefix) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `homerig-web-${prefix}-`));
}

// Starts Chromium on `profile` (a folder kept across launches: the browser store lives there).
// Throws when it cannot start; run() turns that into a skip.
export async function launch(profile, { extraArgs = [] } = {}) {
  const puppeteer = loadPuppeteer();
  const executablePath = findChromium();
  if (!executablePath) throw new SkipError('no Chromium on PATH and HOMERIG_CHROMIUM unset');
  try {
    return await puppeteer.launch({
      executablePath,
      headless: true,
      args: [...chromiumArgs(profile), ...extraArgs],
      ignoreDefaultArgs: ['--disable-extensions'],
      defaultViewport: kPhone,
      protocolTimeout: 120000,
    });
  } catch (e) {
    throw new SkipError(`Chromium (${executablePath}) cannot start: ${e.message.split('\n')[0]}`);
  }
}

// A page of `browser` as a phone sees it, its console lines kept in page.consoleLines.
export async function phonePage(browser, { language } = {}) {
  const page = await browser.newPage();
  await page.setViewport(kPhone);
  await page.setUserAgent('Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 ' +
    '(KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36');
  if (language) {
    await page.evaluateOnNewDocument((lang) => {
      Object.defineProperty(navigator, 'language', { get: () => lang });
      Object.defineProperty(navigator, 'languages', { get: () => [lang] });
    }, language);
  }
  page.consoleLines = [];
  page.on('console', (m) => page.consoleLines.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => page.consoleLines.push(`pageerror: ${e.message}`));
  return page;
}

// Ends the browser at once, as the system ends a tab: no unload, no goodbye to the store.
export function killBrowser(browser) {
  const child = browser.process();
  if (child) child.kill('SIGKILL');
  return new Promise((resolve) => {
    if (!child || child.exitCode !== null) return resolve();
    child.once('exit', () => resolve());
  });
}

// The real server with the site at its root, on a port the system picks, with a database of its
// own in `dir`.
export async function startServer({ site, dir, extra = [] }) {
  const executable = process.env.HOMERIG_SERVER;
  if (!executable) throw new Error('HOMERIG_SERVER is not set');
  const child = spawn(executable, ['serve', '--listen', '127.0.0.1:0', '--init',
    '--db', `sqlite:${path.join(dir, 'server.db')}`, '--web-root', site, ...extra],
  { stdio: ['ignore', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (d) => { stderr += d; });
  const address = await new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error(`server did not start: ${stderr}`)), 20000);
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/listening on (\S+)/);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
    child.once('exit', (code) => reject(new Error(`server exited ${code}: ${stderr}`)));
  });
  return {
    url: `http://${address}/`,
    stop: () => new Promise((resolve) => {
      if (child.exitCode !== null) return resolve();
      child.once('exit', resolve);
      child.kill('SIGTERM');
    }),
  };
}

export class SkipError extends Error {}

// Runs one test body with a fresh folder; exits 0 when it passes, kSkip when Chromium cannot
// start (with the reason), 1 with the error otherwise. `body` gets { dir, shots } where shots is
// the folder for screenshots (HOMERIG_WEB_SHOTS, else inside dir).
export async function run(name, body) {
  const dir = tempDir(name);
  const shots = process.env.HOMERIG_WEB_SHOTS || path.join(dir, 'shots');
  fs.mkdirSync(shots, { recursive: true });
  const cleanups = [];
  const ctx = { dir, shots, onCleanup: (f) => cleanups.push(f) };
  let code = 0;
  try {
    await body(ctx);
    console.log(`${name}: passed`);
  } catch (e) {
    if (e instanceof SkipError) {
      console.log(`${name}: SKIPPED: ${e.message}`);
      code = kSkip;
    } else {
      console.error(`${name}: FAILED: ${e.stack || e}`);
      code = 1;
    }
  }
  for (const f of cleanups.reverse()) {
    try { await f(); } catch { /* going on with the others */ }
  }
  if (code !== 1) fs.rmSync(dir, { recursive: true, force: true });
  process.exit(code);
}
