// The page's own features in Debian's headless Chromium: the record offered
// as a download, replays from an address and from a dropped file, a hidden
// tab pausing the game, the question before closing on a game, fullscreen
// and the keys kept from the browser, a pad walking player 1, and the end.
// Records made on the page are judged by the desktop's zoffrun --replay.
// Prints one "ok: ..." or "FAILED: ..." line per check and exits non-zero on
// any failure.
// Usage: node features.js SITEDIR [OUTDIR]   (OUTDIR: screenshots; the
// desktop's zoffrun is taken from ZOFF_BUILD, by default build/ at the top)
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const { serve, launch, clickat, sleep, exitunwind } = require("./browser");

const [site, outarg] = process.argv.slice(2);
if (!site) {
  console.error("usage: node features.js SITEDIR [OUTDIR]");
  process.exit(2);
}
const zoffrun = path.join(path.resolve(process.env.ZOFF_BUILD || path.join(__dirname, "../../build")), "zoffrun");
if (!fs.existsSync(zoffrun)) {
  console.error(`features.js: no ${zoffrun} (build the desktop's tools first, or set ZOFF_BUILD)`);
  process.exit(2);
}
const work = fs.mkdtempSync(path.join(os.tmpdir(), "zoff-features-"));
const outdir = outarg || work;
fs.mkdirSync(outdir, { recursive: true });

let failed = false;
function check(ok, what) {
  console.log((ok ? "ok: " : "FAILED: ") + what);
  if (!ok) failed = true;
}

// zoffrun --replay FILE with an optional script; its output and status.
function replay(file, script) {
  const scriptfile = path.join(work, "script.txt");
  if (script) fs.writeFileSync(scriptfile, script);
  try {
    const out = execFileSync(zoffrun, ["--replay", file, ...(script ? [scriptfile] : [])],
      { encoding: "utf8", maxBuffer: 1 << 28 });
    return { out, status: 0 };
  } catch (e) {
    return { out: String(e.stdout || e), status: e.status };
  }
}
const lastline = (out) => out.trim().split("\n").pop();
// The record's dumps at every step frames: [{frame, paused, guy}, ...].
function dumps(file, step) {
  const n = Number(/replay: (\d+) frames/.exec(replay(file).out)[1]);
  let script = "";
  for (let f = 0; f < n; f += step) script += `${f} dump\n`;
  script += `${n - 1} dump\n`;
  return replay(file, script).out.split("\n").filter((l) => l.startsWith("{"))
    .map((l) => JSON.parse(l));
}

// A tab of the page's usual size with the page's messages logged; resolves
// once the program runs (or failed to start: the end panel is up).
async function open(browser, url, before) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  page.on("pageerror", (e) => {
    if (exitunwind(e)) console.log(`note: the program's end unwound as a page error: ${e.message}`);
    else check(false, `no error on the page (${page.url()}: ${e.message})`);
  });
  page.on("console", (m) => { if (process.env.VERBOSE) console.log("page:", m.text()); });
  if (before) await before(page);
  await page.goto(url);
  await page.waitForFunction(() => (typeof Module !== "undefined" && Module.calledRun) ||
    document.getElementById("ended").classList.contains("shown"), { timeout: 30000 });
  return page;
}
const waitend = (page, ms = 30000) => page.waitForFunction(() => window.zoffexit !== undefined &&
  document.getElementById("ended").classList.contains("shown"), { timeout: ms })
  .then(() => true, () => false);
const shot = (page, name) => page.screenshot({ path: path.join(outdir, name) });

// The bytes of a blob: address, fetched in the page.
async function fetchblob(page, url) {
  const bytes = await page.evaluate(async (u) => Array.from(new Uint8Array(
    await (await fetch(u)).arrayBuffer())), url);
  return Buffer.from(bytes);
}

// Walks right, drops a bomb, walks back: a short game's keys.
async function someplay(page) {
  await page.keyboard.down("ArrowRight");
  await sleep(500);
  await page.keyboard.up("ArrowRight");
  await page.keyboard.down("Control");
  await sleep(150);
  await page.keyboard.up("Control");
  await page.keyboard.down("ArrowLeft");
  await sleep(400);
  await page.keyboard.up("ArrowLeft");
}

// --- Records: made on the page, offered as a download, replayed on the desktop.
async function records(browser, url) {
  const page = await open(browser, url + "?args=" + encodeURIComponent("--one --record mine.zrp"));
  await sleep(1500);
  await someplay(page);
  await sleep(1000);
  await page.keyboard.press("Escape");
  check(await waitend(page), "Esc ends a recorded game and the page shows its end");
  const link = await page.evaluate(() => {
    const a = document.getElementById("download");
    return a && { text: a.textContent, href: a.href, name: a.download, shown: !a.hidden,
      ended: document.getElementById("endtext").textContent, code: window.zoffexit,
      again: document.getElementById("again").textContent };
  });
  await shot(page, "record-end.png");
  check(link && link.shown && link.text === "Download the record" && link.href.startsWith("blob:") &&
        link.name === "mine.zrp",
        `the end offers the record: ${JSON.stringify(link && { text: link.text, href: link.href.slice(0, 5), name: link.name })}`);
  check(link && link.code === 0 && link.ended === "The game has ended." && link.again === "Play again",
        `the end (exit ${link && link.code}) says "${link && link.ended}" and offers "${link && link.again}"`);
  const file = path.join(work, "mine.zrp");
  fs.writeFileSync(file, await fetchblob(page, link.href));
  const r = replay(file);
  check(r.status === 0 && /state matches/.test(r.out),
        `the downloaded record replays on the desktop: ${lastline(r.out)}`);
  await page.close();

  // A record that cannot be written is said, and nothing starts.
  const bad = await open(browser, url + "?args=" + encodeURIComponent("--one --record /no/such/folder/x.zrp"));
  const said = await waitend(bad, 10000);
  const why = await bad.evaluate(() => ({ line: document.getElementById("result").textContent,
    code: window.zoffexit, download: !document.getElementById("download").hidden }));
  check(said && why.code === 2 && /cannot write/.test(why.line) && !why.download,
        `a record that cannot be written ends the program at once and says "${why.line}" (exit ${why.code})`);
  await bad.close();
}

// --- Replays: a desktop record from an address and dropped; a garbage file.
async function replays(browser, url, served) {
  const desk = replay(served.record);
  const want = lastline(desk.out);
  check(desk.status === 0 && /state matches/.test(want), `the desktop's record replays there: ${want}`);

  // By address.
  let page = await open(browser, url + "?replay=" + encodeURIComponent("records/desk.zrp"));
  const started = Date.now();
  const ended = await waitend(page, 60000);
  const took = Date.now() - started;
  let got = await page.evaluate(() => ({ shown: document.getElementById("result").textContent,
    kept: window.zoffresult, code: window.zoffexit }));
  await shot(page, "replay-end.png");
  check(ended && got.shown === want && got.kept === want && got.code === 0,
        `?replay= plays the record on the page and shows "${got.shown}" (exit ${got.code})`);
  // At the window replay's pace, not as fast as it can: the page takes about
  // the time the recorded game took (its last tick count, of which the
  // start-up before the first wait is some tenths of a second).
  const ticks = dumps(served.record, 1e9).pop().tick;
  check(took >= 0.75 * ticks, `the replay took its time: ${took} ms on the page for a game of ${ticks} ms`);
  // Play again after a replay opens the menu.
  await Promise.all([page.waitForNavigation(), page.click("#again")]);
  const menu = await page.waitForFunction(() => typeof Module !== "undefined" && Module.calledRun &&
    !location.search.includes("replay"), { timeout: 30000 }).then(() => true, () => false);
  check(menu, "Play again after a replay opens the menu");

  // Dropped on the page (in the menu): the page starts afresh on it.
  const drop = (bytes, name) => page.evaluate((bytes, name) => {
    const t = new DataTransfer();
    t.items.add(new File([new Uint8Array(bytes)], name));
    const target = document.getElementById("canvas");
    target.dispatchEvent(new DragEvent("dragover", { dataTransfer: t, bubbles: true, cancelable: true }));
    target.dispatchEvent(new DragEvent("drop", { dataTransfer: t, bubbles: true, cancelable: true }));
  }, bytes, name);
  await sleep(1000);
  await Promise.all([page.waitForNavigation(),
    drop(Array.from(fs.readFileSync(served.record)), "desk.zrp")]);
  await waitend(page, 60000);
  got = await page.evaluate(() => ({ shown: document.getElementById("result").textContent,
    kept: window.zoffresult, code: window.zoffexit }));
  check(got.shown === want && got.kept === want && got.code === 0,
        `a dropped record plays on the page and shows "${got.shown}" (exit ${got.code})`);

  // A file that is no record, dropped; a record that cannot be fetched.
  await Promise.all([page.waitForNavigation(), page.click("#again")]);
  await page.waitForFunction(() => typeof Module !== "undefined" && Module.calledRun, { timeout: 30000 });
  await sleep(1000);
  await Promise.all([page.waitForNavigation(),
    drop(Array.from(Buffer.from("GIF89a these are not the frames of a game\n".repeat(20))), "cat.gif")]);
  const refused = await waitend(page, 15000);
  got = await page.evaluate(() => ({ shown: document.getElementById("result").textContent,
    code: window.zoffexit }));
  await shot(page, "replay-garbage.png");
  check(refused && /not a Zoff replay/.test(got.shown) && got.code === 2,
        `a dropped file that is no record says so: "${got.shown}" (exit ${got.code})`);
  await page.close();

  page = await open(browser, url + "?replay=" + encodeURIComponent("records/missing.zrp"));
  const said = await page.waitForFunction(() => window.zoffresult !== undefined &&
    document.getElementById("ended").classList.contains("shown"), { timeout: 15000 })
    .then(() => true, () => false);
  got = await page.evaluate(() => document.getElementById("result").textContent);
  await shot(page, "replay-missing.png");
  check(said && /could not fetch/.test(got) && /404/.test(got),
        `a record that cannot be fetched says so: "${got}"`);
  await page.close();
}

// --- A hidden tab pauses the game.
async function hidden(browser, url) {
  const page = await open(browser, url + "?args=" + encodeURIComponent("--one --record /hide.zrp"));
  await sleep(1500);
  await someplay(page);
  await sleep(300);
  const other = await browser.newPage();
  await other.bringToFront();
  await sleep(300);
  const state = await page.evaluate(() => document.visibilityState);
  check(state === "hidden", `the game's tab is hidden behind another (${state})`);
  await sleep(2000);
  await page.bringToFront();
  await other.close();
  await sleep(1000);
  await shot(page, "hidden-shown-again.png");
  // The pause holds until the player ends it.
  await page.keyboard.press("Pause");
  await sleep(700);
  await page.keyboard.press("Escape");
  await waitend(page);
  const file = path.join(work, "hide.zrp");
  fs.writeFileSync(file, Buffer.from(await page.evaluate(() => Array.from(Module.FS.readFile("/hide.zrp")))));
  await page.close();
  const r = replay(file);
  check(r.status === 0, `the record of the hidden game replays: ${lastline(r.out)}`);
  // While paused the game's frames all but stand still: over the dumps
  // taken while it was paused, the clock moved on by the time the tab was
  // hidden and more, for a few frames only (2500 a second when it runs).
  const d = dumps(file, 20);
  let ms = 0, frames = 0, first = -1;
  for (let i = 1; i < d.length; ++i)
    if (d[i].paused !== 0) {
      ms += d[i].tick - d[i - 1].tick;
      frames += d[i].frame - d[i - 1].frame;
      if (first < 0) first = d[i].frame;
    }
  check(d.length > 2 && d[0].paused === 0 && ms >= 2000 && frames < 500 && d[d.length - 1].paused === 0,
        `the game paused while its tab was hidden and went on after Pause (paused from about ` +
        `frame ${first} for ${ms} ms and ${frames} frames; ${d[d.length - 1].frame} frames in all)`);
}

// --- Asking before closing: on a game, not on the menu nor after the end.
async function closing(browser, url) {
  // Whether a close attempt brings the browser's question; the tab stays.
  async function asks(page) {
    let asked = false;
    const seen = (d) => {
      asked = d.type() === "beforeunload";
      d.dismiss();
    };
    page.on("dialog", seen);
    const closed = new Promise((ok) => page.once("close", () => ok(true)));
    await page.close({ runBeforeUnload: true });
    await Promise.race([closed, sleep(2000)]);
    page.off("dialog", seen);
    return asked;
  }
  let page = await open(browser, url);
  await sleep(1500);
  await clickat(page, 0.95, 0.95); // a click where nothing is: the page has been used
  await page.keyboard.press("Shift");
  check(!(await asks(page)), "the menu closes without a question");

  page = await open(browser, url);
  await sleep(1500);
  await clickat(page, 0.505, 0.382); // ONE PLAYER
  await sleep(2000);
  await someplay(page);
  check(await asks(page), "a close during a game brings the browser's question");
  check(!page.isClosed(), "the tab stays when the question is answered no");
  await page.bringToFront();
  await page.keyboard.press("Escape");
  check(await waitend(page), "the game then ends by Esc");
  check(!(await asks(page)), "after the end the tab closes without a question");
}

// --- Fullscreen and the keys: the button and F11 ask for fullscreen and
// lock the keyboard; the game's keys do nothing of the browser's.
async function fullscreen(browser, url) {
  const spy = (page) => page.evaluateOnNewDocument(() => {
    window.fullscreenasked = [];
    const request = Element.prototype.requestFullscreen;
    Element.prototype.requestFullscreen = function (...a) {
      const r = request.apply(this, a);
      const note = { element: this.tagName, outcome: "pending" };
      window.fullscreenasked.push(note);
      r.then(() => { note.outcome = "granted"; }, (e) => { note.outcome = "refused: " + e.message; });
      return r;
    };
    window.keyboardlocked = [];
    if (navigator.keyboard && navigator.keyboard.lock) {
      const lock = navigator.keyboard.lock.bind(navigator.keyboard);
      navigator.keyboard.lock = (...a) => {
        const note = { outcome: "pending" };
        window.keyboardlocked.push(note);
        const r = lock(...a);
        r.then(() => { note.outcome = "locked"; }, (e) => { note.outcome = "refused: " + e.message; });
        return r;
      };
    }
  });
  const page = await open(browser, url + "?args=--one", spy);
  await sleep(1500);
  const state = () => page.evaluate(() => ({ asked: window.fullscreenasked, locked: window.keyboardlocked,
    full: !!document.fullscreenElement, keyboard: !!(navigator.keyboard && navigator.keyboard.lock),
    canvas: document.getElementById("canvas").style.width }));
  await page.keyboard.press("F11");
  await sleep(1000);
  let s = await state();
  await shot(page, "fullscreen.png");
  console.log(`  F11: fullscreen asked ${JSON.stringify(s.asked)}, keyboard lock ${JSON.stringify(s.locked)}, ` +
              `in fullscreen ${s.full}, canvas ${s.canvas} wide`);
  check(s.asked.length === 1 && s.asked[0].element === "HTML", "F11 asks for the page in fullscreen");
  if (s.full) check(s.locked.length === 1 && s.locked[0].outcome === "locked", "in fullscreen the keyboard is locked");
  else console.log("  (the browser refused fullscreen: the keyboard lock could not be shown)");
  await page.keyboard.press("F11");
  await sleep(1000);
  s = await state();
  check(!s.full, "F11 again leaves fullscreen");
  await page.click("#fullscreen");
  await sleep(1000);
  s = await state();
  check(s.asked.length >= 2 && (s.full || /refused/.test(s.asked[s.asked.length - 1].outcome)),
        `the Full screen button asks for fullscreen (${s.asked[s.asked.length - 1].outcome})`);
  if (s.full) {
    await page.evaluate(() => document.exitFullscreen());
    await sleep(500);
  }
  // The game's keys are kept from the browser: its default actions are prevented.
  await page.evaluate(() => {
    window.prevented = {};
    addEventListener("keydown", (e) => { window.prevented[e.code] = e.defaultPrevented; });
  });
  await page.focus("#canvas");
  for (const k of ["ArrowDown", "ArrowUp", "Space", "KeyS", "KeyW", "KeyA", "KeyD", "KeyQ", "KeyH"])
    await page.keyboard.press(k);
  await page.keyboard.down("Control");
  await page.keyboard.press("KeyS");
  await page.keyboard.press("KeyF");
  await page.keyboard.up("Control");
  const prevented = await page.evaluate(() => window.prevented);
  const left = Object.entries(prevented).filter(([, p]) => !p).map(([k]) => k);
  check(Object.keys(prevented).length >= 10 && left.length === 0,
        `the game's keys and Ctrl's do nothing of the browser's (${Object.keys(prevented).length} keys, ` +
        `left to the browser: ${left.join(" ") || "none"})`);
  await page.keyboard.press("Escape");
  await waitend(page);
  await page.close();
}

// --- A standard pad from the Gamepad API walks player 1: plugged in (as a
// browser shows a pad once a button of it is pressed) while the game runs.
async function pads(browser, url) {
  const fake = (page) => page.evaluateOnNewDocument(() => {
    const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
    const pad = { id: "Fake pad (STANDARD GAMEPAD)", index: 0, mapping: "standard", connected: true,
      buttons, axes: [0, 0, 0, 0], get timestamp() { return performance.now(); } };
    let pads = [null, null, null, null];
    navigator.getGamepads = () => pads;
    window.fakepad = (button, down) => {
      buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 };
    };
    window.plugpad = () => {
      pads = [pad, null, null, null];
      const e = new Event("gamepadconnected");
      e.gamepad = pad;
      dispatchEvent(e);
    };
  });
  const page = await open(browser, url + "?args=" + encodeURIComponent("--one --record /pad.zrp"), fake);
  await sleep(1500);
  await page.evaluate(() => window.plugpad());
  await sleep(500);
  await page.evaluate(() => window.fakepad(15, true)); // d-pad right
  await sleep(600);
  await page.evaluate(() => window.fakepad(15, false));
  await sleep(500);
  await shot(page, "pad.png");
  await page.keyboard.press("Escape");
  await waitend(page);
  const file = path.join(work, "pad.zrp");
  fs.writeFileSync(file, Buffer.from(await page.evaluate(() => Array.from(Module.FS.readFile("/pad.zrp")))));
  await page.close();
  const d = dumps(file, 100000);
  const end = d[d.length - 1];
  check(d[0].guy[0].x === 0 && end.guy[0].x > 0,
        `the pad's d-pad right walks player 1 (x ${d[0].guy[0].x} at the start, ${end.guy[0].x} at frame ${end.frame})`);
}

// --- The end: YES in the menu's quit box ends the program; the page says
// so with nothing else to offer but another game, which opens the menu.
async function end(browser, url) {
  const page = await open(browser, url);
  await sleep(1500);
  await clickat(page, 0.505, 0.791); // QUIT
  await sleep(2500); // the box rises
  await clickat(page, 0.505, 0.502); // YES
  const ended = await waitend(page, 10000);
  await shot(page, "end.png");
  const got = await page.evaluate(() => ({ code: window.zoffexit,
    text: document.getElementById("endtext").textContent,
    download: !document.getElementById("download").hidden,
    result: !document.getElementById("result").hidden }));
  check(ended && got.code === 0 && got.text === "The game has ended." && !got.download && !got.result,
        `YES in the quit box ends the program and the page says "${got.text}" (exit ${got.code}; ` +
        `download ${got.download ? "offered" : "none"}, result line ${got.result ? "shown" : "none"})`);
  await Promise.all([page.waitForNavigation(), page.click("#again")]);
  const again = await page.waitForFunction(() => typeof Module !== "undefined" && Module.calledRun &&
    window.zoffexit === undefined && !document.getElementById("ended").classList.contains("shown"),
    { timeout: 30000 }).then(() => true, () => false);
  check(again, "Play again opens the menu afresh");
  await page.close();
}

(async () => {
  // A desktop record: some walking and a bomb, Esc at the end.
  const record = path.join(work, "desk.zrp");
  const script = path.join(work, "desk.txt");
  fs.writeFileSync(script, "0 hold Right\n100 release Right\n110 hold Ctrl\n112 release Ctrl\n" +
                           "120 hold Left\n230 release Left\n1500 hold Down\n1600 release Down\n" +
                           "3000 hold Right\n3100 release Right\n6000 key Esc\n");
  execFileSync(zoffrun, ["--record", record, script], { stdio: "ignore" });
  const server = await serve(site, { "/records/desk.zrp": record });
  const url = server.url;
  const { browser, close } = await launch();
  const only = process.env.ONLY ? process.env.ONLY.split(",") : null;
  try {
    for (const [name, run] of Object.entries({ records, replays, hidden, closing, fullscreen, pads, end })) {
      if (only && !only.includes(name)) continue;
      console.log(`-- ${name}`);
      try {
        await run(browser, url, { record });
      } catch (e) {
        check(false, `${name}: ${e.stack || e.message}`);
      }
    }
  } finally {
    await close();
    server.close();
    if (!outarg) fs.rmSync(work, { recursive: true, force: true });
  }
  process.exit(failed ? 1 : 0);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
