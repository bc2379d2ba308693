// Headless Chromium for the browser tests, through puppeteer-core: Debian's chromium, a fresh
// profile folder of its own, nothing fetched in the background, --no-sandbox only for root.
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");

// The exit status ctest reads as "skipped" (SKIP_RETURN_CODE).
const kSkip = 77;

function chromiumPath() {
  for (const candidate of [process.env.HOMERIG_CHROMIUM, "/usr/bin/chromium", "/usr/bin/chromium-browser"]) {
    if (candidate && fs.existsSync(candidate)) return candidate;
  }
  return null;
}

// A browser, or the test skipped with the reason when Chromium is missing or cannot start.
async function launch(options = {}) {
  const executablePath = chromiumPath();
  if (!executablePath) {
    console.log("SKIPPED: no Chromium (apt-get install chromium, or set HOMERIG_CHROMIUM)");
    process.exit(kSkip);
  }
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "homerig-chromium-"));
  const args = ["--no-first-run", "--disable-background-networking", "--disable-component-update",
    "--disable-sync", "--disable-dev-shm-usage", ...(options.args || [])];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  let browser;
  try {
    browser = await puppeteer.launch({
      executablePath, headless: true, userDataDir: profile, args,
      defaultViewport: options.viewport || { width: 1280, height: 900 },
    });
  } catch (e) {
    fs.rmSync(profile, { recursive: true, force: true });
    console.log(`SKIPPED: Chromium did not start: ${e.message}`);
    process.exit(kSkip);
  }
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

module.exports = { launch, kSkip };
