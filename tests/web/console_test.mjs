// The operator's console in a real browser (headless Chromium through the DevTools protocol, a
// phone's viewport), on a real homerig-server whose database holds a few thousand players seeded
// through the game's own endpoints: sign-in (a wrong token refused), finding a player and banning
// them (the game's ban endpoint answers the new state), a setting changed (the game endpoint that
// serves it follows), a change without the CSRF token refused, every action on the audit page,
// the charts drawn, the session ended by sign-out and by a new token on SIGHUP.
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import path from 'node:path';
import { launch, phonePage, run } from './harness.mjs';
import { ConsoleServer, inParallel } from './console_server.mjs';

const kPlayers = 2500;
const kCode = 1234567;  // the player the test registers and acts on
const kName = "Zelda Tester";

function step(text) { console.log(`-- ${text}`); }

async function seed(server) {
  const codes = Array.from({ length: kPlayers }, (_, i) => i);
  await inParallel(codes, 16, async (i) => {
    const code = String(2000000 + i);
    const install = `seed-${i}`;
    const name = `Seed${i}`;
    const tier = 1 + Math.floor(19 * (i / kPlayers) ** 2);
    const dollars = (i * 7919) % 5000000;
    await server.ok("/CheckEm.php", { code }, install);
    await server.ok("/Users/GetEmail.php", { username: name, email: "null", code }, install);
    await server.ok("/Get_PC_Up_money_profit.php", { code, profit: "0.5", balance: String(dollars), pc: String(tier),
      cpu: "1", power: "1", motherboard: "2", graphic: "0" }, install);
    await server.ok("/Get_Money_Bit.php", { code, balance: String(dollars), bitcoin: String((i % 997) / 10) }, install);
    await server.ok("/times.php", { code, times: String(i % 12) }, install);
    await server.ok("/Leaderboard/Leaderboard_.php", { name, money: String(i * 1.5) }, install);
    if (i % 10 === 0) {
      await server.ok("/Get_House_balance.php", { code, logo: "1", company_name: `Co${i}` }, install);
      await server.ok("/Company_capital.php", { code, capital: String(i * 100) }, install);
    }
  });
}

// Friends made through the game's own requests, then dollars sent: transfers for the charts.
async function transfers(server) {
  // Player 0 holds no dollars: the pairs start at 2.
  const pairs = Array.from({ length: 40 }, (_, k) => 2 * k + 2);
  await inParallel(pairs, 8, async (i) => {
    const a = String(2000000 + i), b = String(2000000 + i + 1);
    assert.equal(await server.ok("/Friend_Request.php", { code: a, friend: b }, `seed-${i}`), "sent");
    assert.equal(await server.ok("/Friend_Answer.php", { code: b, friend: a, accept: "1" }, `seed-${i + 1}`), "accepted");
    await server.ok("/Send_money.php", { code: b, dollars: String(10 + i) }, `seed-${i}`);
  });
}

async function textOf(page, selector) {
  return page.$eval(selector, (el) => el.textContent);
}

async function waitForHeading(page, text) {
  await page.waitForFunction((t) => document.querySelector("#view h1")?.textContent === t, { timeout: 15000 }, text);
}

await run('console', async ({ dir, onCleanup }) => {
  const token = crypto.randomBytes(16).toString("hex");
  const settings = { admin_token: token, rate_per_address: 0, rate_per_code: 0, log_requests: 0,
    console_economy_seconds: 10 };
  const server = await ConsoleServer.start(dir, settings);
  onCleanup(() => server.stop());
  const browser = await launch(path.join(dir, 'profile'));
  onCleanup(() => browser.close());
  const errors = [];
  step(`seeding ${kPlayers} players through the game's endpoints`);
  await seed(server);
  await transfers(server);
  const install = "the-test's-install";
  await server.ok("/CheckEm.php", { code: String(kCode) }, install);
  await server.ok("/Users/GetEmail.php", { username: kName, email: "null", code: String(kCode) }, install);
  assert.equal(await server.ok("/Users/Ban.php", { code: String(kCode) }, install), "0");

  const page = await phonePage(browser);
  page.on("pageerror", (e) => errors.push(`page error: ${e.message}`));
  page.on("console", (m) => { if (m.type() === "error") errors.push(`console: ${m.text()}`); });
  const base = `http://127.0.0.1:${server.adminPort}/console/`;

  step("sign-in: a wrong token is refused");
  await page.goto(base, { waitUntil: "networkidle0" });
  await page.waitForSelector("#sign-in:not([hidden])");
  await page.type("#token", "not-the-token");
  await page.click("#sign-in-form button[type=submit]");
  await page.waitForFunction(() => document.querySelector("#sign-in-error").textContent.length > 0);
  assert.match(await textOf(page, "#sign-in-error"), /not the admin token/);
  assert.equal(await page.$eval("#nav", (n) => n.hidden), true);
  assert.equal(await page.evaluate(() => document.cookie), "", "no cookie the page can read");

  step("sign-in with the admin token");
  await page.type("#token", token);
  await page.click("#sign-in-form button[type=submit]");
  await waitForHeading(page, "Overview");
  const cookies = await page.cookies();
  const session = cookies.find((c) => c.name === "homerig_console");
  assert.ok(session, "the session cookie");
  assert.equal(session.httpOnly, true);
  assert.equal(session.sameSite, "Strict");
  assert.equal(await page.evaluate(() => document.cookie), "", "the cookie is HttpOnly");
  assert.equal(await page.evaluate(() => localStorage.length + sessionStorage.length), 0, "nothing in page storage");
  assert.ok(!page.url().includes(token), "the token is in no address");

  step("find the player by the start of the name, open their page");
  await page.goto(`${base}#players`);
  await waitForHeading(page, "Players");
  await page.type("#q", "zelda t");
  await page.keyboard.press("Enter");
  await page.waitForSelector(`a[href="#player/${kCode}"]`);
  await page.click(`a[href="#player/${kCode}"]`);
  await waitForHeading(page, `${kName} (${kCode})`);

  step("ban them: confirmed, answered with what changed, and the game's ban endpoint says so");
  await page.select("select[aria-label='ban state']", "2");
  await page.click("select[aria-label='ban state'] ~ button");
  await page.waitForSelector("dialog#confirm[open]");
  assert.match(await textOf(page, "#confirm-text"), /ban state of Zelda Tester to 2/);
  await page.click("#confirm-ok");
  await page.waitForSelector(".result");
  const result = await textOf(page, ".result");
  assert.match(result, /ban of 1234567 set to 2/);
  assert.match(result, /ban: 0 → 2/);
  assert.equal(await server.ok("/Users/Ban.php", { code: String(kCode) }, install), "2");

  step("a change without the CSRF token is refused and changes nothing");
  const refused = await page.evaluate(async (code) => {
    const r = await fetch(`api/players/${code}/ban`, { method: "POST", credentials: "same-origin",
      headers: { "Content-Type": "application/json" }, body: JSON.stringify({ value: "0" }) });
    return r.status;
  }, kCode);
  assert.equal(refused, 403);
  assert.equal(await server.ok("/Users/Ban.php", { code: String(kCode) }, install), "2");

  step("change a setting: the game endpoint that serves it follows");
  assert.equal(await server.ok("/OpenCourse.php", { code: String(kCode) }, install), "1000");
  await page.goto(`${base}#settings`);
  await waitForHeading(page, "Game settings");
  await page.click("#setting-course", { clickCount: 3 });
  await page.type("#setting-course", "4321");
  await page.click("form:has(#setting-course) button[type=submit]");
  await page.waitForSelector("dialog#confirm[open]");
  await page.click("#confirm-ok");
  await page.waitForSelector(".result");
  assert.match(await textOf(page, ".result"), /course set to 4321/);
  assert.equal(await server.ok("/OpenCourse.php", { code: String(kCode) }, install), "4321");

  step("a setting the verb refuses is refused the same way");
  await page.click("#setting-course_drift", { clickCount: 3 });
  await page.type("#setting-course_drift", "101");
  await page.click("form:has(#setting-course_drift) button[type=submit]");
  await page.waitForSelector("dialog#confirm[open]");
  await page.click("#confirm-ok");
  await page.waitForFunction(() => document.querySelector(".result")?.textContent.includes("Not done"));
  assert.match(await textOf(page, ".result"), /usage: course-drift PERCENT HOURS/);

  step("admin verbs from POST /admin and the command line");
  assert.equal((await server.adminHttp(token, ["ads-off", String(kCode), "1"])).status, 200);
  server.adminCommandLine(["sanction", String(kCode), "3"]);

  step("every action on the audit page, newest first");
  await page.goto(`${base}#audit`);
  await waitForHeading(page, "Audit");
  const audit = await page.$$eval("#view tbody tr", (rows) => rows.map((r) =>
    [...r.querySelectorAll("td")].map((td) => td.textContent)));
  const actions = audit.map((cells) => `${cells[1]} ${cells[3]} ${cells[4]} ${cells[6]}`);
  assert.deepEqual(actions.slice(0, 7), [
    `cli sanction ${kCode} 3 ok`,
    `http ads-off ${kCode} 1 ok`,
    "console course-drift 101 24 refused",
    "console course 4321 ok",
    `console ban ${kCode} 2 ok`,
    "console sign-in  ok",
    "console sign-in  refused",
  ]);

  step("the economy's charts are drawn from the seeded players");
  await page.goto(`${base}#economy`);
  await page.waitForFunction(() => document.querySelectorAll("figure.chart").length >= 7, { timeout: 60000 });
  const charts = await page.$$eval("figure.chart", (figures) => figures.map((f) => {
    const heights = [...f.querySelectorAll("rect.bar")].map((r) => Number(r.getAttribute("height")));
    const box = f.querySelector("svg").getBoundingClientRect();
    return { title: f.dataset.chart, drawn: heights.filter((x) => x > 0).length, kinds: new Set(heights).size,
      width: box.width, height: box.height };
  }));
  for (const c of charts) {
    assert.ok(c.width > 100 && c.height > 40, `${c.title} has room: ${JSON.stringify(c)}`);
    assert.ok(c.drawn >= 1, `${c.title} has bars: ${JSON.stringify(c)}`);
  }
  const tiers = charts.find((c) => c.title === "Players by highest PC tier");
  assert.ok(tiers.drawn >= 10 && tiers.kinds >= 5, `tiers spread over the bars: ${JSON.stringify(tiers)}`);
  const players = await page.$eval("#view .cards", (c) => c.textContent);
  assert.match(players, new RegExp(`Players${(kPlayers + 1).toLocaleString("en")}`));

  step("the overview's charts of the last hour");
  await page.goto(`${base}#overview`);
  await waitForHeading(page, "Overview");
  await page.waitForSelector("figure.chart polyline");

  step("a new token on SIGHUP ends the session");
  const fresh = crypto.randomBytes(16).toString("hex");
  server.writeConfig({ ...settings, admin_token: fresh });
  await server.reload();
  await page.goto(`${base}#players`);
  await page.waitForSelector("#sign-in:not([hidden])");
  assert.match(await textOf(page, "#sign-in-error"), /session has ended/);

  step("sign in again with the new token, then sign out");
  await page.type("#token", fresh);
  await page.click("#sign-in-form button[type=submit]");
  await waitForHeading(page, "Players");
  await page.click("#sign-out");
  await page.waitForSelector("#sign-in:not([hidden])");
  const after = await page.evaluate(async () => (await fetch("api/players?q=", { credentials: "same-origin" })).status);
  assert.equal(after, 401);

  // The refusals the test asked for (a wrong token, no CSRF token, a bad setting, signed out)
  // are the only failed loads the page may have seen.
  const unexpected = errors.filter((e) => !/status of (400|401|403) /.test(e));
  assert.deepEqual(unexpected, [], "no errors in the page");
});
