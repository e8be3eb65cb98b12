// The page against the desktop, in Debian's headless Chromium:
//
// - the menu on the canvas is the desktop's menu pixel for pixel, burning
//   title and all (the desktop's at each of the title's frames, from
//   zoffmenupictures: the page's must be one of them);
// - games recorded by the desktop's runner and paused at a frame replay on
//   the page to the runner's very picture of that frame: level 0's board as
//   a two-player game opens, and the same game as its bombs go off. The
//   pause holds the picture: the page puts a picture on the canvas at most
//   once a display refresh, and only in a rest that has time for it, so a
//   record that runs to its end leaves on the canvas some earlier frame
//   (on a busy machine even the first);
// - a two-player game played on the page by keys and recorded there replays
//   on the desktop's runner to "state matches", and the record holds what
//   the keys did;
// - the page's sound is not silent while that game runs (its tune, and the
//   bombs going off): a tap on what SDL sends to the speakers adds up the
//   samples.
//
// Differing pictures go to OUTDIR (page, desktop, and where they differ).
// Usage: node desktop.js SITEDIR OUTDIR   (the desktop's programs from
// ZOFF_BUILD, by default build/ at the top of the repository)
"use strict";
const fs = require("fs");
const path = require("path");
const { execFileSync, spawnSync } = require("child_process");
const { serve, launch, sleep, canvaspicture, exitunwind } = require("./browser");
const { readpng, writepng, difference } = require("./png");

const [sitearg, outarg] = process.argv.slice(2);
if (!sitearg || !outarg) {
  console.error("usage: node desktop.js SITEDIR OUTDIR");
  process.exit(2);
}
const site = path.resolve(sitearg), outdir = path.resolve(outarg);
const build = path.resolve(process.env.ZOFF_BUILD || path.join(__dirname, "../../build"));
const zoffrun = path.join(build, "zoffrun"), menupictures = path.join(build, "zoffmenupictures");
for (const p of [zoffrun, menupictures])
  if (!fs.existsSync(p)) {
    console.error(`desktop.js: no ${p} (build the desktop's tools first, or set ZOFF_BUILD)`);
    process.exit(2);
  }
fs.mkdirSync(outdir, { recursive: true });

let failed = false;
const check = (ok, what) => {
  console.log((ok ? "ok: " : "FAILED: ") + what);
  if (!ok) failed = true;
};

// Compares the page's picture with the desktop's; on a difference writes
// NAME-page.png, NAME-desktop.png and NAME-diff.png (the differing pixels in
// red) to OUTDIR. Returns difference()'s answer: the count of differing
// pixels (Infinity when the sizes differ) and their bounding box.
function compare(name, page, desktop) {
  const d = difference(page, desktop);
  if (d.count) {
    writepng(path.join(outdir, `${name}-page.png`), page);
    writepng(path.join(outdir, `${name}-desktop.png`), desktop);
    if (d.picture) writepng(path.join(outdir, `${name}-diff.png`), d.picture);
  }
  return d;
}

// Code for every new document of a tab: puts FILES ({ name: base64 }) into
// the program's file system before it starts, and taps what SDL's audio
// sends to the speakers, adding up its absolute samples in window.zoffsound.
function beforepage(files) {
  let module;
  Object.defineProperty(window, "Module", {
    configurable: true,
    get: () => module,
    set: (m) => {
      if (m && !m.zoffwrites) {
        m.zoffwrites = true;
        m.preRun = [].concat(m.preRun || [], () => {
          for (const [name, b64] of Object.entries(files)) {
            const s = atob(b64), a = new Uint8Array(s.length);
            for (let i = 0; i < s.length; ++i) a[i] = s.charCodeAt(i);
            m.FS.writeFile(name, a);
          }
        });
      }
      module = m;
    },
  });
  // The tap listens beside the speakers and sends them only silence.
  const sound = window.zoffsound = { sum: 0, samples: 0, taps: 0, state: "" };
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (to, ...rest) {
    const result = connect.call(this, to, ...rest);
    if (to instanceof AudioDestinationNode && !this.zofftap) {
      const ctx = this.context;
      const tap = ctx.createScriptProcessor(4096, 2, 1);
      tap.onaudioprocess = (e) => {
        e.outputBuffer.getChannelData(0).fill(0);
        sound.state = ctx.state;
        for (let c = 0; c < e.inputBuffer.numberOfChannels; ++c) {
          const d = e.inputBuffer.getChannelData(c);
          for (let i = 0; i < d.length; ++i) sound.sum += Math.abs(d[i]);
          sound.samples += d.length;
        }
      };
      this.zofftap = tap;
      connect.call(this, tap);
      connect.call(tap, to);
      ++sound.taps;
    }
    return result;
  };
}

async function newpage(browser, files = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  page.on("pageerror", (e) => {
    if (exitunwind(e)) console.log(`note: the program's end unwound as a page error: ${e.stack || e.message}`);
    else check(false, `no error on the page: ${e.stack || e.message}`);
  });
  page.on("console", (m) => {
    if (/replay|record|error/i.test(m.text())) console.log("page:", m.text());
  });
  const b64 = {};
  for (const [name, bytes] of Object.entries(files)) b64[name] = Buffer.from(bytes).toString("base64");
  await page.evaluateOnNewDocument(beforepage, b64);
  return page;
}

const started = (page) => page.waitForFunction(() => {
  const c = document.getElementById("canvas");
  return c.width > 100 && typeof Module !== "undefined" && Module.calledRun;
}, { timeout: 60000 });

const ended = (page, timeout) => page.waitForFunction(() => window.zoffexit !== undefined,
  { timeout, polling: 50 }).then(() => true, () => false);

// --- The menu ---------------------------------------------------------------------
async function menu(browser, url) {
  const dir = path.join(outdir, "menu-desktop");
  execFileSync(menupictures, [dir]);
  const frames = [];
  for (let n = 2; n <= 49; ++n) frames.push({ n, picture: readpng(path.join(dir, `menu-${n}.png`)) });
  const page = await newpage(browser);
  await page.goto(url);
  await started(page);
  // Two looks at different moments of the title: each must be one of the
  // desktop's pictures, whole.
  for (const look of [1, 2]) {
    await sleep(look === 1 ? 1500 : 730);
    const shown = await canvaspicture(page);
    let best = null;
    for (const f of frames) {
      const d = difference(shown, f.picture);
      if (!best || d.count < best.d.count) best = { n: f.n, d, picture: f.picture };
    }
    if (best.d.count) compare(`menu${look}`, shown, best.picture);
    check(best.d.count === 0, `the menu on the page is the desktop's with title frame ${best.n} ` +
      `(${best.d.count} pixels differ${best.d.box ? " in " + JSON.stringify(best.d.box) : ""})`);
  }
  await page.close();
}

// --- Records made on the desktop, shown on the page ----------------------------------
// A two-player game scripted for the runner, recorded, with the Pause pressed
// before frame `pause` and the record ending at frame `end`; the runner's
// pictures at pause + 1 and at the last frame.
function desktoprecord(name, moves, pause, end) {
  const rec = path.join(outdir, `${name}.zoff`);
  const script = [...moves, `${pause} key Pause`, `${pause + 1} picture ${name}-first.png`,
    `${end - 1} picture ${name}-last.png`, `${end} end`].join("\n") + "\n";
  execFileSync(zoffrun, ["--players", "2", "--record", rec], { cwd: outdir, input: script });
  return {
    rec,
    first: readpng(path.join(outdir, `${name}-first.png`)),
    last: readpng(path.join(outdir, `${name}-last.png`)),
  };
}

async function pausedreplay(browser, url, name, moves, pause, end) {
  const r = desktoprecord(name, moves, pause, end);
  // The pause holds the picture (on the desktop, as a check of the method).
  const held = difference(r.first, r.last).count;
  check(held === 0, `${name}: the desktop's picture holds from frame ${pause + 1} to ${end - 1} ` +
    `while paused (${held} pixels change)`);
  const page = await newpage(browser, { "/desk.zoff": fs.readFileSync(r.rec) });
  const lines = [];
  page.on("console", (m) => lines.push(m.text()));
  await page.goto(url + "?args=" + encodeURIComponent("--replay /desk.zoff"));
  await started(page);
  const over = await ended(page, 120000);
  const result = lines.find((l) => l.startsWith("replay:")) || "(no result line)";
  check(over && /state matches/.test(result), `${name}: the page replays the desktop's record: ${result}`);
  const shown = await canvaspicture(page);
  const d = compare(name, shown, r.last);
  check(d.count === 0, `${name}: the page's picture after the replay is the runner's at frame ` +
    `${end - 1} (${d.count} pixels differ${d.box ? " in " + JSON.stringify(d.box) : ""})`);
  await page.close();
}

// Player 1 walks right and player 2 left, both drop a bomb and walk back
// beside it (and are hurt when the bombs go off, about frame 3110).
const moves = ["0 hold Right", "0 hold A", "100 release Right", "100 release A",
  "110 hold Ctrl", "112 release Ctrl", "115 hold Q", "117 release Q",
  "120 hold Left", "120 hold D", "230 release Left", "230 release D"];

// --- A game recorded on the page, replayed on the desktop ------------------------------
async function pagerecord(browser, url) {
  const page = await newpage(browser);
  await page.goto(url + "?args=" + encodeURIComponent("--two --record /page.zoff"));
  await started(page);
  await sleep(1000);
  const key = async (keys, ms) => {
    for (const k of keys) await page.keyboard.down(k);
    await sleep(ms);
    for (const k of keys) await page.keyboard.up(k);
  };
  const soundnow = () => page.evaluate(() => ({ ...window.zoffsound }));
  const before = await soundnow();
  await key(["ArrowRight", "KeyA"], 150);
  await key(["ControlLeft", "KeyQ"], 60);
  await key(["ArrowDown", "KeyS"], 80);
  await key(["ArrowLeft", "KeyD"], 150);
  // The bombs go off some 1.6 s after they fall at the designed pace, later
  // on a slow machine: the sound of 4 s takes them in.
  const from = await soundnow();
  await sleep(4000);
  const to = await soundnow();
  const samples = to.samples - from.samples, sum = to.sum - from.sum;
  console.log(`sound: ${to.taps} output(s) tapped, ${samples} samples in 4 s of play, ` +
    `mean |sample| ${(sum / Math.max(1, samples)).toFixed(5)}, ${(sum / 4).toFixed(1)} a second ` +
    `(before the first key: ${before.samples} samples, sum ${before.sum.toFixed(1)}; state ${to.state})`);
  check(to.taps > 0 && samples > 0, "the page's audio output runs while the game does");
  check(sum / Math.max(1, samples) > 1e-3, "the page's audio output is not silent while the game runs (its tune, steps and bombs)");
  await page.keyboard.press("Escape");
  check(await ended(page, 30000), "Esc ends the recorded game");
  // The record as the page's file system holds it after the end.
  const b64 = await page.evaluate(() => {
    const d = Module.FS.readFile("/page.zoff");
    let s = "";
    for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return btoa(s);
  });
  await page.close();
  const rec = path.join(outdir, "page.zoff");
  fs.writeFileSync(rec, Buffer.from(b64, "base64"));
  // The runner dumps the state every 100 frames as it replays the record.
  const script = Array.from({ length: 2000 }, (_, i) => `${i * 100} dump`).join("\n") + "\n";
  const run = spawnSync(zoffrun, ["--replay", rec], { encoding: "utf8", input: script, maxBuffer: 1 << 30 });
  const dumps = run.stdout.split("\n").filter((l) => l.startsWith("{")).map((l) => JSON.parse(l));
  const said = (run.stdout.split("\n").find((l) => l.startsWith("replay:")) || run.stderr).trim();
  check(run.status === 0 && /state matches/.test(said),
    `the page's two-player record replays on the desktop: "${said}" (status ${run.status})`);
  // What the keys did is in the record: both players left their corners
  // and dropped bombs.
  const moved = (n) => dumps.some((d) => d.guy[n].x !== dumps[0].guy[n].x || d.guy[n].y !== dumps[0].guy[n].y);
  const owners = new Set(dumps.flatMap((d) => d.bomb.map((b) => b.owner)));
  check(dumps.length > 1 && moved(0) && moved(1) && owners.has(1) && owners.has(2),
    `the record holds the keys: both players walk and drop bombs (${dumps.length} dumps, ` +
    `bombs of players ${[...owners].join(", ") || "none"})`);
}

(async () => {
  const server = await serve(site);
  const { browser, close } = await launch();
  try {
    const steps = [
      ["menu", () => menu(browser, server.url)],
      ["level 0 opening", () => pausedreplay(browser, server.url, "level0", [], 1, 400)],
      ["bombs going off", () => pausedreplay(browser, server.url, "bombs", moves, 3112, 3400)],
      ["page record", () => pagerecord(browser, server.url)],
    ];
    for (const [name, step] of steps) {
      const t = Date.now();
      await step();
      console.log(`(${name}: ${((Date.now() - t) / 1000).toFixed(1)} s)`);
    }
  } finally {
    await close();
    server.close();
  }
  process.exit(failed ? 1 : 0);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
