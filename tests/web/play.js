// Plays the built page in Debian's headless Chromium and takes screenshots:
// the menu, then a one-player game after a click on ONE PLAYER and a few keys.
// Fails when the game's window does not reach the canvas, player 1 does not
// walk or Esc does not end the program.
// Usage: node play.js SITEDIR OUTDIR
"use strict";
const fs = require("fs");
const path = require("path");
const { serve, launch, clickat, sleep, exitunwind } = require("./browser");

const [sitearg, outdir] = process.argv.slice(2);
const site = sitearg && path.resolve(sitearg);
if (!sitearg || !outdir) {
  console.error("usage: node play.js SITEDIR OUTDIR");
  process.exit(2);
}
fs.mkdirSync(outdir, { recursive: true });

(async () => {
  const server = await serve(site);
  const url = server.url;
  const { browser, close } = await launch();
  let failed = false;
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    page.on("console", (m) => console.log("page:", m.text()));
    page.on("pageerror", (e) => {
      console.log(exitunwind(e) ? "note: the program's end unwound as a page error:" : "page error:", e.stack || e.message);
      if (!exitunwind(e)) failed = true;
    });
    const opened = Date.now();
    await page.goto(url);
    // The menu is up once the canvas has its size and something drawn on it.
    await page.waitForFunction(() => {
      const c = document.getElementById("canvas");
      return c.width > 100 && typeof Module !== "undefined" && Module.calledRun;
    }, { timeout: 20000 });
    await sleep(1500);
    console.log(`menu after ${Date.now() - opened} ms (with 1500 ms to settle)`);
    const canvassize = () => page.evaluate(() => {
      const c = document.getElementById("canvas");
      return { w: c.width, h: c.height, css: c.style.width + " x " + c.style.height };
    });
    console.log("canvas", JSON.stringify(await canvassize()));
    await page.screenshot({ path: path.join(outdir, "menu.png") });

    // The canvas's pixels in a box of the game's picture (canvas pixels), and
    // how many of them are not black.
    const pixels = (x0, y0, x1, y1) => page.evaluate((x0, y0, x1, y1) => {
      const c = document.getElementById("canvas");
      const d = c.getContext("2d").getImageData(x0, y0, x1 - x0, y1 - y0).data;
      let lit = 0;
      for (let i = 0; i < d.length; i += 4) if (d[i] | d[i + 1] | d[i + 2]) ++lit;
      return { lit, sum: Array.from(d).join(",") };
    }, x0, y0, x1, y1);
    const check = (ok, what) => {
      console.log((ok ? "ok: " : "FAILED: ") + what);
      if (!ok) failed = true;
    };

    // ONE PLAYER lies at this part of the menu's picture; ONEPLAYER=x,y
    // clicks at that place of the page instead.
    if (process.env.ONEPLAYER) {
      const [x, y] = process.env.ONEPLAYER.split(",").map(Number);
      await page.mouse.click(x, y);
    } else {
      await clickat(page, 0.505, 0.382);
    }
    await sleep(2000);
    const size = await canvassize();
    console.log("canvas after the click", JSON.stringify(size));
    await page.screenshot({ path: path.join(outdir, "game-start.png") });
    const all = await pixels(0, 0, size.w, size.h);
    check(size.w > 100 && all.lit > size.w * size.h / 2, `the game's window is on the canvas (${all.lit} pixels lit)`);
    // Player 1 starts on the board's top-left square, right of the
    // scoreboard column: the square looks different once he walks right.
    const start = [Math.round(size.w * 0.11), 0, Math.round(size.w * 0.15), Math.round(size.h * 0.07)];
    const before = await pixels(...start);
    await page.keyboard.down("ArrowRight");
    await sleep(600);
    await page.keyboard.up("ArrowRight");
    await sleep(200);
    const after = await pixels(...start);
    check(before.sum !== after.sum, "player 1's starting square changes after he walks right");
    await page.keyboard.down("Control");
    await sleep(200);
    await page.keyboard.up("Control");
    await sleep(300);
    await page.screenshot({ path: path.join(outdir, "game.png") });
    await sleep(3000);
    await page.screenshot({ path: path.join(outdir, "game-later.png") });
    // Esc ends the program; the page says so and offers another game.
    await page.keyboard.press("Escape");
    const ended = await page.waitForFunction(() => window.zoffexit !== undefined &&
      getComputedStyle(document.getElementById("ended")).display !== "none", { timeout: 10000 })
      .then(() => true, () => false);
    await page.screenshot({ path: path.join(outdir, "end.png") });
    check(ended, "Esc ends the program and the page shows its end");
  } finally {
    await close();
    server.close();
  }
  process.exit(failed ? 1 : 0);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
