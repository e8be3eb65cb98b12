// Plays the built page in Debian's headless Chromium and takes screenshots:
// the menu, then a one-player game after a click on ONE PLAYER and a few keys.
// Usage: node play.js SITEDIR OUTDIR
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");
const os = require("os");
const puppeteer = require("puppeteer-core");

const [sitearg, outdir] = process.argv.slice(2);
const site = sitearg && path.resolve(sitearg);
if (!sitearg || !outdir) {
  console.error("usage: node play.js SITEDIR OUTDIR");
  process.exit(2);
}
fs.mkdirSync(outdir, { recursive: true });

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };
function serve() {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    const file = path.join(site, name === "/" ? "index.html" : name);
    if (!file.startsWith(path.resolve(site)) || !fs.existsSync(file)) {
      res.writeHead(404);
      return res.end();
    }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((ok) => server.listen(0, "127.0.0.1", () => ok(server)));
}

const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

(async () => {
  const server = await serve();
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "zoff-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync",
           "--autoplay-policy=no-user-gesture-required", `--user-data-dir=${profile}`],
  });
  let failed = false;
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    page.on("console", (m) => console.log("page:", m.text()));
    page.on("pageerror", (e) => { console.log("page error:", e.stack || e.message); failed = true; });
    page.on("requestfailed", (r) => console.log("request failed:", r.url()));
    page.on("response", (r) => { if (r.status() >= 400) console.log("status", r.status(), r.url()); });
    const opened = Date.now();
    await page.goto(url);
    // The menu is up once the canvas has its size and something drawn on it.
    await page.waitForFunction(() => {
      const c = document.getElementById("canvas");
      return c.width > 100 && typeof Module !== "undefined" && Module.calledRun;
    }, { timeout: 20000 });
    await sleep(1500);
    console.log(`menu after ${Date.now() - opened} ms (with 1500 ms to settle)`);
    const size = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      return { w: c.width, h: c.height, css: c.style.width + " x " + c.style.height };
    });
    console.log("canvas", JSON.stringify(size));
    await page.screenshot({ path: path.join(outdir, "menu.png") });

    const click = process.env.ONEPLAYER; // "x,y" on the page, where ONE PLAYER is
    if (click) {
      const [x, y] = click.split(",").map(Number);
      await page.mouse.click(x, y);
      await sleep(2000);
      await page.screenshot({ path: path.join(outdir, "game-start.png") });
      await page.keyboard.down("ArrowRight");
      await sleep(600);
      await page.keyboard.up("ArrowRight");
      await page.keyboard.down("ArrowDown");
      await sleep(400);
      await page.keyboard.up("ArrowDown");
      await page.keyboard.press("Control");
      await sleep(1500);
      await page.screenshot({ path: path.join(outdir, "game.png") });
      await sleep(3000);
      await page.screenshot({ path: path.join(outdir, "game-later.png") });
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  process.exit(failed ? 1 : 0);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
