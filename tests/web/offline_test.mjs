// The game starts again with no network: the service worker kept its files at the first visit,
// and the game then shows a named player its own "no connection" screen, as the desktop does (a
// player still choosing a name stays on the name panel, which says that it needs the server).
import assert from 'node:assert/strict';
import path from 'node:path';
import { launch, phonePage, run, startServer } from './harness.mjs';
import { screen, startPlaying, tap, waitFor, waitScreen, waitText } from './game.mjs';
import { nonblank } from './shots.mjs';

const site = process.env.HOMERIG_WEB_SITE;

await run('offline', async ({ dir, shots, onCleanup }) => {
  const server = await startServer({ site, dir });
  let stopped = false;
  onCleanup(() => (stopped ? null : server.stop()));
  const browser = await launch(path.join(dir, 'profile'));
  onCleanup(() => browser.close());
  const page = await phonePage(browser);
  await startPlaying(page, server.url, 'neo');
  // The worker has every file of the game in its cache once it is active.
  await waitFor(page, 'the service worker', () => page.evaluate(async () => {
    const r = await navigator.serviceWorker.ready;
    if (!r.active) return false;
    const names = await caches.keys();
    if (names.length === 0) return false;
    const cache = await caches.open(names[0]);
    return (await cache.keys()).length >= 6;
  }));

  // No server at all now: the page, the game and its data come from the worker's cache.
  await server.stop();
  stopped = true;
  await page.reload({ waitUntil: 'load' });
  await waitFor(page, 'the game to start offline',
    () => page.evaluate(() => document.documentElement.dataset.homerig === 'running'));
  assert.equal(await page.evaluate(() => !!navigator.serviceWorker.controller), true);
  // The start screen (the tour was skipped for good: the intro leads there), then the home, whose
  // watchdog finds no server.
  await waitScreen(page, 0);
  await tap(page, 'play');
  await waitFor(page, 'the no-connection screen', async () => (await screen(page)) === 35);
  await waitText(page, 'heading', 'No connection');
  await new Promise((r) => setTimeout(r, 500));  // past the fade of the screen change
  const file = path.join(shots, 'offline.png');
  await page.screenshot({ path: file });
  nonblank(file, [0, 210, 1170, 2080]);
});
