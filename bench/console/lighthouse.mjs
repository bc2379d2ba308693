// Lighthouse on the operator's console: the overview page of a signed-in session, on a real
// homerig-server with a few hundred players, in the installed Chromium (launched by the browser
// tests' harness). Prints the scores of the categories asked for and the audits that failed.
//
//   HOMERIG_SERVER=... HOMERIG_WEB_NODE_MODULES=... node lighthouse.mjs [desktop|mobile]
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';
import { launch, tempDir } from '../../tests/web/harness.mjs';
import { ConsoleServer, inParallel } from '../../tests/web/console_server.mjs';

const formFactor = process.argv[2] || 'desktop';
// Lighthouse comes from npm into the build tree, as puppeteer-core does.
const modules = process.env.HOMERIG_WEB_NODE_MODULES;
const main = createRequire(path.join(modules, 'x.js')).resolve('lighthouse');
const { default: lighthouse } = await import(pathToFileURL(main));
const desktopConfig = (await import(pathToFileURL(path.join(path.dirname(main), 'config', 'desktop-config.js')))).default;

const dir = tempDir('lighthouse');
const server = await ConsoleServer.start(dir, { admin_token: 'figures', rate_per_address: 0,
  rate_per_code: 0, log_requests: 0, console_economy_seconds: 10 });
const browser = await launch(path.join(dir, 'profile'), { extraArgs: ['--remote-debugging-port=0'] });
try {
  await inParallel(Array.from({ length: 300 }, (_, i) => i), 8, async (i) => {
    const code = String(2000000 + i), install = `lh-${i}`;
    await server.ok('/CheckEm.php', { code }, install);
    await server.ok('/Users/GetEmail.php', { username: `P${i}`, email: 'null', code }, install);
  });
  // "localhost": the address browsers treat as a secure origin, as an operator's tunnel is.
  const base = `http://localhost:${server.adminPort}/console/`;
  const page = await browser.newPage();
  await page.goto(base, { waitUntil: 'networkidle0' });
  await page.type('#token', 'figures');
  await page.click('#sign-in-form button[type=submit]');
  await page.waitForFunction(() => document.querySelector('#view h1')?.textContent === 'Overview');
  await page.close();

  const port = Number(new URL(browser.wsEndpoint()).port);
  const flags = { port, output: 'json', logLevel: 'error', disableStorageReset: true,
    onlyCategories: ['accessibility', 'best-practices', 'performance'] };
  const { lhr } = await lighthouse(`${base}#overview`, flags, formFactor === 'desktop' ? desktopConfig : undefined);
  // The signed-in overview has its cards and charts; the sign-in page has a few dozen elements.
  const elements = lhr.audits['dom-size'].numericValue;
  if (elements < 300) throw new Error(`only ${elements} elements: was the page signed in?`);
  console.log(`Lighthouse ${lhr.lighthouseVersion}, ${formFactor}, ${lhr.finalDisplayedUrl} (${elements} elements)`);
  for (const category of Object.values(lhr.categories)) {
    console.log(`${category.title}: ${Math.round(category.score * 100)}`);
    for (const ref of category.auditRefs) {
      const audit = lhr.audits[ref.id];
      if (ref.weight > 0 && audit.score !== null && audit.score < 1) console.log(`  ${audit.id}: ${audit.score} ${audit.title}`);
    }
  }
} finally {
  await browser.close();
  await server.stop();
  fs.rmSync(dir, { recursive: true, force: true });
}
