// The harness itself on a page of its own: the phone's viewport, a tap, typing, a screenshot
// checked, and the browser store surviving a killed browser.
import assert from 'node:assert/strict';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { nonblank } from './shots.mjs';
import { kPhone, killBrowser, launch, phonePage, run, startServer } from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

await run('harness', async ({ dir, shots, onCleanup }) => {
  const server = await startServer({ site: path.join(here, 'fixtures', 'page'), dir });
  onCleanup(server.stop);
  const profile = path.join(dir, 'profile');
  let browser = await launch(profile);
  onCleanup(() => browser.close());
  let page = await phonePage(browser);
  await page.goto(server.url, { waitUntil: 'load' });

  const seen = await page.evaluate(() => [innerWidth, innerHeight, devicePixelRatio,
    matchMedia('(pointer: coarse)').matches]);
  assert.deepEqual(seen, [kPhone.width, kPhone.height, kPhone.deviceScaleFactor, true]);

  await page.touchscreen.tap(100, 200);
  assert.equal(await page.$eval('#out', (e) => e.textContent), 'tap 100 200');
  await page.tap('#field');
  await page.keyboard.type('250');
  await page.keyboard.press('Enter');
  await page.$eval('#field', (e) => e.blur());
  assert.equal(await page.$eval('#out', (e) => e.textContent), 'typed 250');

  const shot = path.join(shots, 'harness.png');
  await page.screenshot({ path: shot });
  nonblank(shot);

  // Killed with its value committed, the browser starts again on the same profile with it.
  await page.evaluate(() => window.keep('kept 1'));
  await killBrowser(browser);
  browser = await launch(profile);
  page = await phonePage(browser);
  await page.goto(server.url, { waitUntil: 'load' });
  assert.equal(await page.evaluate(() => window.kept()), 'kept 1');
});
