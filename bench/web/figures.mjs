// The browser game's figures: the download, the start, a frame against the same frame natively,
// the idle tab's CPU and whether a browser offers to install it. Prints one line per figure;
// docs/web.md has the figures of this machine and the command that gives them:
//
//   HOMERIG_WEB_NODE_MODULES=build/dev/web-node/node_modules node bench/web/figures.mjs \
//     build/dev/server/homerig-server build/web/site [build/dev/bench/web/bench_window_frame]
//
// Chromium is found as the browser tests find it (tests/web/harness.mjs).
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const harness = await import(path.join(here, '..', '..', 'tests', 'web', 'harness.mjs'));
const game = await import(path.join(here, '..', '..', 'tests', 'web', 'game.mjs'));

const [serverExe, site, nativeBench] = process.argv.slice(2);
if (!serverExe || !site) {
  console.error('usage: figures.mjs SERVER_EXE SITE_DIR [BENCH_WINDOW_FRAME]');
  process.exit(2);
}
process.env.HOMERIG_SERVER = path.resolve(serverExe);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// What a first start downloads, as a browser that takes gzip gets it.
function downloadBytes() {
  const index = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  const files = JSON.parse(index.match(/const files = (\{[^}]*\});/)[1]);
  const names = ['index.html', 'manifest.webmanifest', 'sw.js', 'icon-192.png',
    ...Object.values(files)];
  let total = 0;
  for (const name of names) {
    const gz = path.join(site, `${name}.gz`);
    total += fs.statSync(fs.existsSync(gz) ? gz : path.join(site, name)).size;
  }
  return total;
}

// CPU seconds (user and system) of a process and all its descendants, from /proc.
function treeCpuSeconds(root) {
  const children = new Map();
  const cpu = new Map();
  for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const ppid = Number(fields[1]);
      cpu.set(Number(pid), (Number(fields[11]) + Number(fields[12])) / 100);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(pid));
    } catch { /* gone meanwhile */ }
  }
  let total = 0;
  const walk = (pid) => {
    total += cpu.get(pid) || 0;
    for (const c of children.get(pid) || []) walk(c);
  };
  walk(root);
  return total;
}

const dir = harness.tempDir('figures');
const server = await harness.startServer({ site, dir });
try {
  console.log(`download (gzip) for a first start: ${(downloadBytes() / 1e6).toFixed(2)} MB`);

  // Starts: a new browser profile each time (nothing cached), then the same profile again (the
  // service worker's cache), with the server warm.
  const first = [];
  const interactive = [];
  const again = [];
  for (let i = 0; i < 5; ++i) {
    const browser = await harness.launch(path.join(dir, `start-${i}`));
    const page = await harness.phonePage(browser);
    for (const round of [0, 1]) {
      await game.openGame(page, server.url);
      await game.waitFor(page, 'the first draw', () => page.evaluate(
        () => performance.getEntriesByName('homerig-first-draw').length > 0));
      const [draw, ready] = await page.evaluate(() => [
        performance.getEntriesByName('homerig-first-draw')[0].startTime,
        performance.getEntriesByName('homerig-interactive')[0].startTime]);
      if (round === 0) {
        first.push(draw);
        interactive.push(ready);
        await game.waitFor(page, 'the service worker', () => page.evaluate(
          async () => !!(await navigator.serviceWorker.ready).active));
      } else {
        again.push(draw);
      }
    }
    await browser.close();
  }
  console.log(`navigation to the first screen drawn, new browser: ${median(first).toFixed(0)} ms ` +
    `(median of 5; interactive at ${median(interactive).toFixed(0)} ms)`);
  console.log(`navigation to the first screen drawn, started again: ${median(again).toFixed(0)} ms`);

  const browser = await harness.launch(path.join(dir, 'play'));
  const page = await harness.phonePage(browser);
  await game.startPlaying(page, server.url, 'neo');
  await game.tap(page, 'menu_21');
  await game.waitScreen(page, 21);
  await game.waitText(page, 'course', '1 ₿ = 1000 $');
  await game.typeInto(page, 'amount', '40', 'numeric');
  await game.tap(page, 'exchange');
  await game.waitStored(page, 'balancedollars', 'int', '40000');
  await game.tap(page, 'back');
  await game.waitScreen(page, 4);
  await game.tap(page, 'menu_13');
  await game.waitScreen(page, 13);
  await game.tap(page, 'pc1_buy');
  await game.waitStored(page, 'pc1', 'int', '1');
  await game.tap(page, 'back');
  await game.waitScreen(page, 4);
  await new Promise((r) => setTimeout(r, 1500));

  // The installability the browser itself sees (Lighthouse 12 has no installability audit).
  const cdp = await page.createCDPSession();
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  console.log(`installable: ${installabilityErrors.length === 0 ? 'yes' : 'no: ' +
    installabilityErrors.map((e) => e.errorId).join(', ')}`);

  const pid = browser.process().pid;
  for (const [name, screenIndex] of [['home, mining', 4], ['PC shop, still', 13]]) {
    if (screenIndex === 13) {
      // The home's summary of the time away may have come up over it meanwhile.
      for (const ok of ['summary_in_ok', 'summary_owed_ok']) {
        if (await game.rect(page, ok)) await game.tap(page, ok);
        await new Promise((r) => setTimeout(r, 500));
      }
      await game.tap(page, 'menu_13');
      await game.waitScreen(page, 13);
    }
    // Ten seconds in which no ad comes up (they do every 45 s): an ad's countdown is drawn.
    for (let attempt = 0; attempt < 4; ++attempt) {
      await game.closeAds(page);
      await new Promise((r) => setTimeout(r, 2000));
      const draws0 = await page.evaluate(() => Module.homerigProbe.draws());
      const cpu0 = treeCpuSeconds(pid);
      const t0 = Date.now();
      let ad = false;
      for (let s = 0; s < 10; ++s) {
        await new Promise((r) => setTimeout(r, 1000));
        ad = ad || !!(await page.evaluate(() => Module.homerigProbe.overlay()));
      }
      if (ad) continue;
      const share = (treeCpuSeconds(pid) - cpu0) / ((Date.now() - t0) / 1000);
      const draws = (await page.evaluate(() => Module.homerigProbe.draws())) - draws0;
      console.log(`idle tab, ${name}: ${(share * 100).toFixed(1)} % of a core (browser, all ` +
        `processes), ${(draws / 10).toFixed(1)} draws a second`);
      break;
    }
  }
  await game.tap(page, 'back');
  await game.waitScreen(page, 4);
  await new Promise((r) => setTimeout(r, 1000));
  await page.evaluate(() => Module.homerigProbe.timeFrames(30));  // warm-up
  const frames = [];
  for (let i = 0; i < 5; ++i) frames.push(await page.evaluate(() => Module.homerigProbe.timeFrames(120)));
  const browserFrame = median(frames);
  console.log(`full frame of the mining home in the browser: ${browserFrame.toFixed(2)} ms`);
  await browser.close();

  if (nativeBench && fs.existsSync(nativeBench)) {
    const run = spawnSync('xvfb-run', ['-a', '-s', '-screen 0 1280x1024x24', nativeBench,
      '--benchmark_format=json', '--benchmark_repetitions=5',
      '--benchmark_report_aggregates_only=true'], { encoding: 'utf8' });
    try {
      const report = JSON.parse(run.stdout);
      const m = report.benchmarks.find((b) => b.aggregate_name === 'median');
      console.log(`the same frame natively (window under Xvfb): ${m.real_time.toFixed(2)} ms; ` +
        `browser / native: ${(browserFrame / m.real_time).toFixed(2)}`);
    } catch {
      console.log(`the native frame could not be measured: ${run.stderr.split('\n')[0]}`);
    }
  }
} finally {
  await server.stop();
  fs.rmSync(dir, { recursive: true, force: true });
}
