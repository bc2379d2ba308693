// Driving the browser game as a player does: taps with the touchscreen at the place the game
// shows an object, typing through the phone keyboard's hidden input, and readings of the game
// (the open screen, texts, stored values) through Module.homerigProbe.
import assert from 'node:assert/strict';

// How long a step may take to show before the test fails: WebGL runs on the CPU here, and on a
// machine of two cores the rest of the tests run beside the browser.
const kPatience = 60000;

export async function waitFor(page, what, test, timeout = kPatience) {
  const start = Date.now();
  let last;
  for (;;) {
    last = await test();
    if (last) return last;
    if (Date.now() - start > timeout) {
      throw new Error(`waited ${timeout} ms for ${what}; console:\n${page.consoleLines.slice(-15).join('\n')}`);
    }
    await new Promise((r) => setTimeout(r, 50));
  }
}

export async function openGame(page, url) {
  await page.goto(url, { waitUntil: 'load' });
  await waitFor(page, 'the game to start',
    () => page.evaluate(() => document.documentElement.dataset.homerig === 'running'));
}

export const screen = (page) => page.evaluate(() => Module.homerigProbe.screen());
export const text = (page, id) => page.evaluate((i) => Module.homerigProbe.text(i), id);
export const rect = (page, id) => page.evaluate((i) => Module.homerigProbe.rect(i), id);
export const stored = (page, key, kind) =>
  page.evaluate((k, t) => Module.homerigProbe.store(k, t), key, kind);
// A stored value once every write the game has made is on disk (IndexedDB commits later than the
// game writes, the more so on a busy machine): what a kill from now on cannot take back.
export const storedOnDisk = (page, key, kind) => waitFor(page, `${key} on disk`, () => page.evaluate(
  (k, t) => (Module.homerigProbe.committed() ? Module.homerigProbe.store(k, t) : null), key, kind));

export async function waitScreen(page, index) {
  await waitFor(page, `screen ${index}`, async () => (await screen(page)) === index);
}

export async function waitStored(page, key, kind, value) {
  await waitFor(page, `${key} to be ${value}`, async () => (await stored(page, key, kind)) === value);
}

export async function waitText(page, id, value) {
  await waitFor(page, `${id} to read ${value}`, async () => (await text(page, id)) === value);
}

// The simulated ads come up on their own countdown and cover the screen: a player waits for the
// close button and taps it.
export async function closeAds(page) {
  for (;;) {
    const ad = await page.evaluate(() => Module.homerigProbe.overlay());
    if (!ad) return;
    if (ad.button) {
      await page.touchscreen.tap(ad.button.x + ad.button.width / 2, ad.button.y + ad.button.height / 2);
    }
    await new Promise((r) => setTimeout(r, 250));
  }
}

// A tap on the object as a finger gives it: the touch lands on the middle of where it is shown.
export async function tap(page, id) {
  await closeAds(page);
  const r = await waitFor(page, `${id} to be shown`, () => rect(page, id));
  await page.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
  // The game reads input on its next animation frame.
  await new Promise((resolve) => setTimeout(resolve, 120));
  // An ad that came up with the tap took it: close it and tap again, as a player would.
  if (await page.evaluate(() => Module.homerigProbe.overlay())) {
    await closeAds(page);
    const again = await waitFor(page, `${id} to be shown`, () => rect(page, id));
    await page.touchscreen.tap(again.x + again.width / 2, again.y + again.height / 2);
    await new Promise((resolve) => setTimeout(resolve, 120));
  }
}

// Taps a text field and types into it through the phone's keyboard: the hidden input must have
// the focus (the keyboard is up) with the given inputmode.
export async function typeInto(page, id, value, inputmode = 'text') {
  await tap(page, id);
  const focus = await page.evaluate(() => {
    const e = document.activeElement;
    return e && e.id === 'homerig-keyboard' ? e.getAttribute('inputmode') : null;
  });
  assert.equal(focus, inputmode, `the keyboard for ${id}`);
  await page.keyboard.type(value, { delay: 30 });
  await waitText(page, id, value);
}

// A new player's way in: the tour passed over for the start screen, Play, and a name.
export async function startPlaying(page, url, name) {
  await openGame(page, url);
  await waitScreen(page, 1);
  await tap(page, 'skip_tour');
  await waitScreen(page, 0);
  await waitFor(page, 'a player code', async () => Number(await stored(page, 'code', 'int')) > 0);
  await tap(page, 'play');
  await waitScreen(page, 4);
  await typeInto(page, 'name_input', name);
  await tap(page, 'name_ok');
  await waitStored(page, 'name', 'text', name);
}
