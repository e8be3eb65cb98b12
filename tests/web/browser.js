// What the page scripts share: the built site served on a free local port,
// and Debian's Chromium started headless with a fresh profile of its own,
// driven over the DevTools protocol by chromium.js (nothing from npm).
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");
const os = require("os");
const chromium = require("./chromium");

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };

// Serves the folder site, and beside it the files of extras ({"/NAME":
// FILE}: a record served beside the page, say); resolves to the server, its
// address in .url.
function serve(site, extras = {}) {
  site = path.resolve(site);
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    const file = extras[name] || path.join(site, name === "/" ? "index.html" : name);
    if (!(extras[name] || file.startsWith(site)) || !fs.existsSync(file)) {
      res.writeHead(404);
      return res.end();
    }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((ok) => server.listen(0, "127.0.0.1", () => {
    server.url = `http://127.0.0.1:${server.address().port}/index.html`;
    ok(server);
  }));
}

// Starts the browser; close() ends it and removes its profile.
async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "zoff-chromium-"));
  // No sandbox (the checks run as root in CI), no GPU, nothing fetched from
  // outside; timers and rendering kept at full speed in a tab out of sight
  // (what the page does when hidden is the game's Pause, not the browser's
  // throttling); colours as they are; no sound device needed.
  const browser = await chromium.launch([
    "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--disable-default-apps", "--disable-extensions", "--disable-breakpad", "--disable-dev-shm-usage",
    "--disable-background-timer-throttling", "--disable-backgrounding-occluded-windows",
    "--disable-renderer-backgrounding", "--disable-ipc-flooding-protection", "--disable-hang-monitor",
    "--disable-popup-blocking", "--password-store=basic", "--use-mock-keychain",
    "--disable-features=Translate,MediaRouter,OptimizationHints",
    "--force-color-profile=srgb", "--hide-scrollbars", "--mute-audio",
    "--autoplay-policy=no-user-gesture-required", `--user-data-dir=${profile}`,
  ]);
  return {
    browser,
    close: async () => {
      await browser.close();
      // Chromium's helper processes may still write there a moment after
      // the browser has ended: tried again for a while, then left behind.
      try {
        fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
      } catch (e) {
        console.log(`note: the browser's profile ${profile} is left behind: ${e.message}`);
      }
    },
  };
}

// Opens url in a new tab of the page's usual size; resolves once the menu is
// on the canvas.
async function openmenu(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(url);
  await page.waitForFunction(() => {
    const c = document.getElementById("canvas");
    return c.width > 100 && typeof Module !== "undefined" && Module.calledRun;
  }, { timeout: 20000 });
  return page;
}

// Clicks at a point of the game's picture given as fractions of the canvas.
async function clickat(page, fx, fy) {
  const box = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
  await page.mouse.click(box.x + box.w * fx, box.y + box.h * fy);
}

const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// The canvas's pixels as they are now: { width, height, data } with data 4
// bytes a pixel, red first (what SDL put there with putImageData).
async function canvaspicture(page) {
  const got = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let s = "";
    for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return { width: c.width, height: c.height, data: btoa(s) };
  });
  return { width: got.width, height: got.height, data: Buffer.from(got.data, "base64") };
}

// Whether a page error is only the program's end unwinding: when the program
// ends (Esc) just as it resumes from handing the tab to the browser, the
// Emscripten runtime's ExitStatus escapes from the promise that resumed it as
// an unhandled rejection. The program has ended in good order all the same;
// the checks note it and go on, and fail on any other error.
function exitunwind(e) {
  return /^ExitStatus\b/.test(String(e && (e.stack || e.message)));
}

module.exports = { serve, launch, openmenu, clickat, sleep, canvaspicture, exitunwind };
