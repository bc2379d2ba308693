// A phone's first days with the browser game against the real server: the tour, a name typed on
// the phone keyboard, dollars and a first PC bought by taps; then a reload finds everything kept,
// and so does a browser killed mid-play and started again on the same profile. The screenshots
// are checked as the window tests check theirs.
import assert from 'node:assert/strict';
import path from 'node:path';
import { killBrowser, launch, phonePage, run, startServer } from './harness.mjs';
import { openGame, screen, stored, storedOnDisk, tap, text, typeInto, waitFor, waitScreen, waitStored,
  waitText } from './game.mjs';
import { differ, nonblank, same } from './shots.mjs';

const site = process.env.HOMERIG_WEB_SITE;

// The canvas of a 390 x 844 phone at scale 3: 1170 x 2532 pixels, the 540 x 960 screen
// letterboxed at 1170 / 540 across, with bars above and below.
const kScreenPixels = [0, 210, 1170, 2080];
const kBarPixels = [0, 0, 1170, 200];

await run('first_play', async ({ dir, shots, onCleanup }) => {
  const server = await startServer({ site, dir });
  onCleanup(server.stop);
  const profile = path.join(dir, 'profile');
  let browser = await launch(profile);
  onCleanup(() => browser.close());
  let page = await phonePage(browser);
  const shot = async (name) => {
    const file = path.join(shots, `${name}.png`);
    await page.screenshot({ path: file });
    return file;
  };

  // The first launch: the tour of the home, then the choice of how the game starts.
  await openGame(page, server.url);
  assert.equal(await screen(page), 1);
  const tour = await shot('tour');
  nonblank(tour, kScreenPixels);
  for (let step = 1; step <= 7; ++step) await tap(page, `page${step}_next`);
  await tap(page, 'start_without_intro');
  await waitScreen(page, 0);
  await waitFor(page, 'a player code', async () => Number(await stored(page, 'code', 'int')) > 0);
  await waitStored(page, 'TutorialEmail', 'int', '1');

  // Play, and the name typed on the phone's keyboard.
  await tap(page, 'play');
  await waitScreen(page, 4);
  // Enter on the phone's keyboard confirms, as the OK button does.
  await typeInto(page, 'name_input', 'neo');
  await page.keyboard.press('Enter');
  await waitStored(page, 'name', 'text', 'neo');
  await waitText(page, 'place', '1');
  assert.equal(await stored(page, 'balance', 'float'), '100');
  // The keyboard goes down with the name panel.
  await waitFor(page, 'the keyboard to close',
    () => page.evaluate(() => document.activeElement?.id !== 'homerig-keyboard'));

  // 40 of the 100 bitcoin for dollars at the server's rate, on the number keyboard.
  await tap(page, 'menu_21');
  await waitScreen(page, 21);
  await waitText(page, 'course', '1 ₿ = 1000 $');
  await typeInto(page, 'amount', '40', 'numeric');
  await waitText(page, 'preview', '40000 $');
  await tap(page, 'exchange');
  await waitStored(page, 'balancedollars', 'int', '40000');
  assert.equal(await stored(page, 'balance', 'float'), '60');
  await tap(page, 'back');
  await waitScreen(page, 4);

  // The first PC.
  await tap(page, 'menu_13');
  await waitScreen(page, 13);
  await tap(page, 'pc1_buy');
  await waitStored(page, 'pc1', 'int', '1');
  assert.equal(await stored(page, 'balancedollars', 'int'), '39400');
  assert.equal(await stored(page, 'profitsec', 'float'), '0.0002');
  await tap(page, 'back');
  await waitScreen(page, 4);
  await waitText(page, 'dollars', '39400 $');
  const home = await shot('home');
  nonblank(home, kScreenPixels);
  differ(tour, home, kScreenPixels);
  same(tour, home, kBarPixels);  // the letterbox's bars stay black

  // A reload keeps everything: the store is the browser's, the screens start afresh.
  await page.reload({ waitUntil: 'load' });
  await waitFor(page, 'the game to start again',
    () => page.evaluate(() => document.documentElement.dataset.homerig === 'running'));
  for (const [key, kind, value] of [['name', 'text', 'neo'], ['pc1', 'int', '1'],
    ['balancedollars', 'int', '39400']]) {
    assert.equal(await stored(page, key, kind), value, `${key} after the reload`);
  }
  // The PC has mined on since the exchange left 60.
  assert.ok(Number(await stored(page, 'balance', 'float')) >= 60);

  // Mid-play the browser is killed: taps on Mine were committed frame by frame, so the store
  // the next start reads is one the game wrote, with every key of a whole frame.
  if (await screen(page) !== 4) {
    if (await screen(page) === 0 || (await text(page, 'play')) !== null) await tap(page, 'play');
    await waitScreen(page, 4);
  }
  for (let i = 0; i < 5; ++i) await tap(page, 'mine');
  const mined = Number(await storedOnDisk(page, 'balance', 'float'));
  assert.ok(mined > 60, `Mine taps add bitcoin (${mined})`);
  await new Promise((r) => setTimeout(r, 300));
  const before = Number(await stored(page, 'balance', 'float'));
  await killBrowser(browser);

  browser = await launch(profile);
  page = await phonePage(browser);
  await openGame(page, server.url);
  const after = Number(await stored(page, 'balance', 'float'));
  // At most the frame in flight is lost: the balance is the last committed one, between the one
  // read after the taps and the one read just before the kill.
  assert.ok(after >= mined && after <= before, `balance after the kill ${after}, ${mined}..${before}`);
  for (const [key, kind, value] of [['name', 'text', 'neo'], ['pc1', 'int', '1'],
    ['balancedollars', 'int', '39400']]) {
    assert.equal(await stored(page, key, kind), value, `${key} after the kill`);
  }
});
