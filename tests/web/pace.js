// The game's pace on the page: frames a second at chosen game speeds in
// headless Chromium, against the designed gamespeed x 1000 / ceil(80 /
// gamespeed). A figure, not a test: it prints and does not judge.
//
// Usage: node pace.js SITEDIR ZOFFRUN [STEPS...]
// Each STEPS is how many times the options panel's + (positive) or - is
// pressed from the menu's speed (e.g. -1 0 1). For each it plays a
// one-player game, recorded, twice: a short and a long one, each ended by
// Esc; the desktop's zoffrun counts the frames of each record, and the pace
// is the frames the long game ran beyond the short one over the time it ran
// beyond it (what starting and ending a game costs falls out).
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const { serve, launch, openmenu, clickat, sleep } = require("./browser");

const [site, zoffrun, ...stepargs] = process.argv.slice(2);
if (!site || !zoffrun) {
  console.error("usage: node pace.js SITEDIR ZOFFRUN [STEPS...]");
  process.exit(2);
}
const steps = (stepargs.length ? stepargs : ["-1", "1"]).map(Number);
// LONGMS sets the long game's length: the start and end of a game are timed
// from the test's clicks and keys, to some tens of milliseconds, so a longer
// game gives a finer figure.
const shortms = 3000, longms = Number(process.env.LONGMS || 13000);
const work = fs.mkdtempSync(path.join(os.tmpdir(), "zoff-pace-"));

// Plays one game of ms milliseconds at the speed so many steps from the
// menu's; resolves to its frames, the time from the click to Esc and the
// game speed its record names.
async function play(browser, url, step, ms) {
  const page = await openmenu(browser, url + "?args=" + encodeURIComponent("--record /pace.zrp"));
  await sleep(1000);
  await clickat(page, 0.505, 0.545); // OPTIONS
  await sleep(1500);
  for (let i = 0; i < Math.abs(step); ++i) {
    await clickat(page, step < 0 ? 0.3 : 0.632, 0.437); // - or + of the game speed
    await sleep(300);
  }
  await clickat(page, 0.506, 0.866); // DONE
  await sleep(1500);
  await clickat(page, 0.505, 0.382); // ONE PLAYER
  const start = Date.now();
  await sleep(ms);
  await page.keyboard.press("Escape");
  const took = Date.now() - start;
  await page.waitForFunction(() => window.zoffexit !== undefined, { timeout: 10000 });
  const bytes = await page.evaluate(() => Array.from(Module.FS.readFile("/pace.zrp")));
  await page.close();
  const file = path.join(work, `pace${step}-${ms}.zrp`);
  fs.writeFileSync(file, Buffer.from(bytes));
  let line;
  try {
    line = execFileSync(zoffrun, ["--replay", file], { encoding: "utf8" });
  } catch (e) {
    line = e.stdout || String(e);
  }
  const frames = /replay: (\d+) frames/.exec(line);
  const speed = /gamespeed[^0-9]*([0-9.]+)/.exec(Buffer.from(bytes).toString("latin1"));
  if (!frames) throw new Error(`zoffrun --replay ${file}: ${line.trim()}`);
  return { frames: Number(frames[1]), took, speed: speed ? Number(speed[1]) : NaN };
}

(async () => {
  const server = await serve(site);
  const { browser, close } = await launch();
  try {
    for (const step of steps) {
      const a = await play(browser, server.url, step, shortms);
      const b = await play(browser, server.url, step, longms);
      const fps = (b.frames - a.frames) / ((b.took - a.took) / 1000);
      const designed = (b.speed * 1000) / Math.ceil(80 / b.speed);
      console.log(`gamespeed ${b.speed}: ${fps.toFixed(0)} frames a second of ` +
                  `${designed.toFixed(0)} designed (${((100 * fps) / designed).toFixed(1)} %); ` +
                  `${a.frames} frames in ${a.took} ms, ${b.frames} in ${b.took} ms`);
    }
  } finally {
    await close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
