// What the page adds to the game on a phone: the first start in the browser's language
// (Russian), the phone's Back as the game's Escape, the canvas following a rotation, one game per
// browser profile, the studio's page in a new tab, the site's own settings, and a site whose
// settings the game refuses.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { kPhone, launch, phonePage, run, startServer } from './harness.mjs';
import { openGame, rect, screen, startPlaying, stored, tap, waitFor, waitScreen } from './game.mjs';

const kStudio = 'https://studio.invalid/homerig';

// The built site with settings of its own in index.html, as make_site.py writes them.
function siteWithSettings(dir, settings) {
  const site = path.join(dir, 'site');
  fs.cpSync(process.env.HOMERIG_WEB_SITE, site, { recursive: true });
  const index = path.join(site, 'index.html');
  const page = fs.readFileSync(index, 'utf8');
  assert.ok(page.includes('const settings = {};'), 'index.html carries its settings');
  fs.writeFileSync(index, page.replace('const settings = {};',
    `const settings = ${JSON.stringify(settings)};`));
  fs.rmSync(`${index}.gz`);
  return site;
}

await run('page', async ({ dir, onCleanup }) => {
  const site = siteWithSettings(dir, { studio_page_url: kStudio });
  const server = await startServer({ site, dir });
  onCleanup(server.stop);

  // A Russian browser: the first start speaks Russian; an English one stays English.
  for (const [language, expected] of [['ru-RU', 'ru'], ['en-US', '']]) {
    const browser = await launch(path.join(dir, `profile-${language}`));
    const page = await phonePage(browser, { language });
    await openGame(page, server.url);
    assert.equal(await stored(page, 'language', 'text'), expected, language);
    await browser.close();
  }

  const browser = await launch(path.join(dir, 'profile'));
  onCleanup(() => browser.close());
  const page = await phonePage(browser);
  await startPlaying(page, server.url, 'Eve');

  // Back on the exchange screen goes home, as Escape does; the page stays the game's.
  await tap(page, 'menu_21');
  await waitScreen(page, 21);
  const url = page.url();
  await page.goBack();
  await waitScreen(page, 4);
  assert.equal(page.url(), url);
  await tap(page, 'menu_21');
  await waitScreen(page, 21);
  await page.goBack();
  await waitScreen(page, 4);  // and again: Back is never used up

  // Turned to landscape, the screen fits the height now: the same object, smaller, centred.
  const portrait = await rect(page, 'back');
  await page.setViewport({ ...kPhone, width: kPhone.height, height: kPhone.width });
  const landscape = await waitFor(page, 'the canvas to follow the rotation', async () => {
    const r = await rect(page, 'back');
    return r && Math.abs(r.height - portrait.height * (kPhone.width / 960) / (kPhone.width / 540)) < 1 ? r : null;
  });
  assert.ok(landscape.x > portrait.x, 'centred between bars at the sides');
  await page.setViewport(kPhone);
  await waitFor(page, 'the canvas to turn back', async () =>
    Math.abs((await rect(page, 'back')).height - portrait.height) < 1);

  // A second tab of the same browser does not start a second game on the same store.
  const second = await phonePage(browser);
  await second.goto(server.url, { waitUntil: 'load' });
  await waitFor(second, 'the second tab to say why it waits', () => second.evaluate(
    () => document.getElementById('status').textContent.includes('already running')));
  assert.equal(await second.evaluate(() => document.documentElement.dataset.homerig), undefined);
  await second.close();

  // The studio's page opens in a tab of its own.
  await tap(page, 'menu_3');
  await waitScreen(page, 3);
  const opened = browser.waitForTarget((t) => t.url().startsWith(kStudio), { timeout: 20000 });
  await tap(page, 'studio_page');
  const tab = await opened;
  assert.equal(tab.type(), 'page');
  assert.equal(await screen(page), 3);
  await waitFor(page, 'the game to go on', async () => (await stored(page, 'name', 'text')) === 'Eve');

  // A site whose settings the game refuses: the page says the game cannot start, and why.
  const refusedDir = path.join(dir, 'refused');
  fs.mkdirSync(refusedDir, { recursive: true });
  const refused = await startServer({
    site: siteWithSettings(refusedDir, { no_such_setting: 1 }), dir: refusedDir });
  onCleanup(refused.stop);
  const refusedPage = await phonePage(browser);
  await refusedPage.goto(refused.url, { waitUntil: 'load' });
  const why = await waitFor(refusedPage, 'the page to say why the game cannot start', () =>
    refusedPage.evaluate(() => {
      const shown = document.getElementById('status').textContent;
      return shown.startsWith('homerig cannot start: ') ? shown : null;
    }));
  assert.match(why, /unknown setting "no_such_setting"/);
  assert.equal(await refusedPage.evaluate(() => document.documentElement.dataset.homerig), undefined);
  await refusedPage.close();
});
