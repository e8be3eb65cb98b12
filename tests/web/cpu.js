// Figures of the page in headless Chromium, not a test: the time from opening
// the page to the menu's first picture, and the processor time the page's
// renderer process takes in the menu, in a one-player game and in that game
// paused. It prints and does not judge.
// Usage: node cpu.js SITEDIR [SECONDS]
"use strict";
const path = require("path");
const { serve, launch, clickat, sleep } = require("./browser");

const [site, secondsarg] = process.argv.slice(2);
if (!site) {
  console.error("usage: node cpu.js SITEDIR [SECONDS]");
  process.exit(2);
}
const seconds = Number(secondsarg || 10);

// The processor time of every renderer process so far, in seconds.
async function renderercpu(cdp) {
  const { processInfo } = await cdp.send("SystemInfo.getProcessInfo");
  return processInfo.filter((p) => p.type === "renderer").reduce((t, p) => t + p.cpuTime, 0);
}

// The share of one core the renderer takes over the next seconds.
async function share(cdp) {
  const t0 = await renderercpu(cdp);
  const w0 = Date.now();
  await sleep(seconds * 1000);
  const t1 = await renderercpu(cdp);
  return (100 * (t1 - t0)) / ((Date.now() - w0) / 1000);
}

(async () => {
  const server = await serve(path.resolve(site));
  const { browser, close } = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    const cdp = await browser.target().createCDPSession();
    await page.goto(server.url);
    // The first picture: the first animation frame with a lit pixel on the
    // canvas, timed from the navigation's start.
    const first = await page.waitForFunction(() => {
      const c = document.getElementById("canvas");
      if (c.width < 100) return false;
      const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
      for (let i = 0; i < d.length; i += 4) if (d[i] | d[i + 1] | d[i + 2]) return performance.now();
      return false;
    }, { polling: "raf", timeout: 60000 });
    console.log(`the menu's first picture ${(await first.jsonValue()).toFixed(0)} ms after the page was opened` +
                `; the title drawn in ${(await page.evaluate(() => Module.titlems || NaN)).toFixed(0)} ms`);
    await sleep(2000);
    console.log(`renderer in the menu: ${(await share(cdp)).toFixed(1)} % of a core over ${seconds} s`);
    await clickat(page, 0.505, 0.382); // ONE PLAYER
    await sleep(2000);
    console.log(`renderer in a one-player game: ${(await share(cdp)).toFixed(1)} % of a core over ${seconds} s`);
    await page.keyboard.press("Pause");
    await sleep(1000);
    console.log(`renderer in that game paused: ${(await share(cdp)).toFixed(1)} % of a core over ${seconds} s`);
  } finally {
    await close();
    server.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
