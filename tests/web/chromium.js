// Debian's Chromium driven headless over the DevTools protocol, with nothing
// but Node.js itself: the browser speaks the protocol on two pipes
// (--remote-debugging-pipe: it reads commands on its descriptor 3 and writes
// answers and events on 4, each message JSON ended by a NUL byte). This is the
// little of a browser driver the page's checks use: tabs, keys, clicks,
// scripts in the page, screenshots, dialogs and the page's errors.
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const { EventEmitter } = require("events");

const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// One connection to the browser; send() takes an optional session (a tab).
class Connection extends EventEmitter {
  constructor(input, output) {
    super();
    this.input = input;
    this.next = 1;
    this.waiting = new Map();
    this.closed = false;
    let pending = Buffer.alloc(0);
    output.on("data", (chunk) => {
      pending = Buffer.concat([pending, chunk]);
      let end;
      while ((end = pending.indexOf(0)) >= 0) {
        const message = JSON.parse(pending.subarray(0, end).toString("utf8"));
        pending = pending.subarray(end + 1);
        this.receive(message);
      }
    });
    output.on("close", () => {
      this.closed = true;
      for (const { fail, method } of this.waiting.values()) fail(new Error(`${method}: the browser has gone`));
      this.waiting.clear();
    });
  }

  receive(m) {
    if (m.id !== undefined) {
      const w = this.waiting.get(m.id);
      if (!w) return;
      this.waiting.delete(m.id);
      if (m.error) w.fail(new Error(`${w.method}: ${m.error.message}${m.error.data ? " " + m.error.data : ""}`));
      else w.ok(m.result);
    } else {
      this.emit(m.sessionId ? `${m.sessionId}:${m.method}` : m.method, m.params);
    }
  }

  send(method, params = {}, sessionId) {
    if (this.closed) return Promise.reject(new Error(`${method}: the browser has gone`));
    const id = this.next++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    this.input.write(JSON.stringify(message) + "\0");
    return new Promise((ok, fail) => this.waiting.set(id, { ok, fail, method }));
  }
}

// The keys the checks press: what a US keyboard's key sends.
const keys = {
  ArrowLeft: { code: "ArrowLeft", keyCode: 37 },
  ArrowUp: { code: "ArrowUp", keyCode: 38 },
  ArrowRight: { code: "ArrowRight", keyCode: 39 },
  ArrowDown: { code: "ArrowDown", keyCode: 40 },
  Control: { code: "ControlLeft", keyCode: 17, location: 1, modifier: 2 },
  ControlLeft: { key: "Control", keyCode: 17, location: 1, modifier: 2 },
  Shift: { code: "ShiftLeft", keyCode: 16, location: 1, modifier: 8 },
  Escape: { code: "Escape", keyCode: 27 },
  Pause: { code: "Pause", keyCode: 19 },
  F11: { code: "F11", keyCode: 122 },
  Space: { key: " ", keyCode: 32, text: " " },
  Enter: { code: "Enter", keyCode: 13, text: "\r" },
};
function keyof(name) {
  let k = keys[name];
  const letter = /^Key([A-Z])$/.exec(name);
  if (!k && letter) k = { key: letter[1].toLowerCase(), keyCode: letter[1].charCodeAt(0), text: letter[1].toLowerCase() };
  if (!k) throw new Error(`no such key in the checks' keyboard: ${name}`);
  return { key: k.key || name, code: k.code || name, keyCode: k.keyCode, location: k.location || 0,
           text: k.text || "", modifier: k.modifier || 0 };
}

// A message of the page's console or an error thrown in it.
const consolemessage = (p) => ({
  type: () => p.type,
  text: () => p.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || a.type)).join(" "),
});
function pageerror(details) {
  const text = (details.exception && details.exception.description) || details.text || "an error";
  const e = new Error(text.split("\n")[0]);
  e.stack = text;
  return e;
}

// An expression calling fn with args (plain JSON values) in the page.
const call = (fn, args) => `(${fn})(...${JSON.stringify(args)})`;

// One tab.
class Page extends EventEmitter {
  constructor(connection, targetId, sessionId) {
    super();
    this.c = connection;
    this.targetId = targetId;
    this.session = sessionId;
    this.closed = false;
    this.address = "about:blank";
    this.modifiers = 0;
    const on = (method, fn) => connection.on(`${sessionId}:${method}`, fn);
    on("Runtime.consoleAPICalled", (p) => this.emit("console", consolemessage(p)));
    on("Runtime.exceptionThrown", (p) => this.emit("pageerror", pageerror(p.exceptionDetails)));
    on("Page.loadEventFired", () => this.emit("load"));
    on("Page.frameNavigated", (p) => {
      if (!p.frame.parentId) this.address = p.frame.url;
    });
    on("Page.javascriptDialogOpening", (p) => {
      const answer = (accept) => this.send("Page.handleJavaScriptDialog", { accept }).catch(() => {});
      this.emit("dialog", { type: () => p.type, message: () => p.message,
                            accept: () => answer(true), dismiss: () => answer(false) });
    });
    this.keyboard = {
      down: (name) => this.key("keyDown", name),
      up: (name) => this.key("keyUp", name),
      press: async (name) => {
        await this.key("keyDown", name);
        await this.key("keyUp", name);
      },
    };
    this.mouse = {
      click: async (x, y) => {
        await this.send("Input.dispatchMouseEvent", { type: "mouseMoved", x, y });
        await this.send("Input.dispatchMouseEvent", { type: "mousePressed", x, y, button: "left", buttons: 1, clickCount: 1 });
        await this.send("Input.dispatchMouseEvent", { type: "mouseReleased", x, y, button: "left", buttons: 0, clickCount: 1 });
      },
    };
  }

  send(method, params) {
    return this.c.send(method, params, this.session);
  }

  async key(type, name) {
    const k = keyof(name);
    if (type === "keyDown") this.modifiers |= k.modifier;
    else this.modifiers &= ~k.modifier;
    // A key typed with Ctrl held types nothing.
    const text = type === "keyDown" && !(this.modifiers & 7) ? k.text : "";
    await this.send("Input.dispatchKeyEvent", {
      type: type === "keyUp" ? "keyUp" : text ? "keyDown" : "rawKeyDown",
      key: k.key, code: k.code, windowsVirtualKeyCode: k.keyCode, nativeVirtualKeyCode: k.keyCode,
      location: k.location, modifiers: this.modifiers, text, unmodifiedText: text,
    });
  }

  url() {
    return this.address;
  }

  isClosed() {
    return this.closed;
  }

  setViewport({ width, height }) {
    return this.send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: 1, mobile: false });
  }

  // Resolves at the next load of a document in the tab.
  waitForNavigation({ timeout = 30000 } = {}) {
    return new Promise((ok, fail) => {
      const timer = setTimeout(() => {
        this.off("load", loaded);
        fail(new Error(`no page loaded within ${timeout} ms`));
      }, timeout);
      const loaded = () => {
        clearTimeout(timer);
        ok();
      };
      this.once("load", loaded);
    });
  }

  async goto(url) {
    const loaded = this.waitForNavigation();
    const r = await this.send("Page.navigate", { url });
    if (r.errorText) throw new Error(`${url}: ${r.errorText}`);
    await loaded;
  }

  // The value fn(...args) gives in the page (awaited when it is a promise).
  async evaluate(fn, ...args) {
    const r = await this.send("Runtime.evaluate", {
      expression: call(fn, args), awaitPromise: true, returnByValue: true, userGesture: true,
    });
    if (r.exceptionDetails) throw pageerror(r.exceptionDetails);
    return r.result.value;
  }

  // Asks fn(...args) again and again until it gives something true; resolves
  // to a handle of that value.
  async waitForFunction(fn, { timeout = 30000, polling = "raf" } = {}, ...args) {
    const every = polling === "raf" ? 16 : Number(polling) || 100;
    const end = Date.now() + timeout;
    for (;;) {
      let value;
      try {
        value = await this.evaluate(fn, ...args);
      } catch (e) {
        // A document going away in between is no answer yet.
        if (this.closed) throw e;
      }
      if (value) return { jsonValue: async () => value };
      if (Date.now() > end) throw new Error(`waited ${timeout} ms in vain for ${String(fn).slice(0, 80)}`);
      await sleep(every);
    }
  }

  evaluateOnNewDocument(fn, ...args) {
    return this.send("Page.addScriptToEvaluateOnNewDocument", { source: call(fn, args) });
  }

  async click(selector) {
    const box = await this.evaluate((s) => {
      const e = document.querySelector(s);
      if (!e) return null;
      e.scrollIntoView({ block: "center", inline: "center" });
      const r = e.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    }, selector);
    if (!box) throw new Error(`nothing on the page is ${selector}`);
    await this.mouse.click(box.x, box.y);
  }

  focus(selector) {
    return this.evaluate((s) => document.querySelector(s).focus(), selector);
  }

  async screenshot({ path }) {
    const { data } = await this.send("Page.captureScreenshot", { format: "png" });
    fs.writeFileSync(path, Buffer.from(data, "base64"));
  }

  bringToFront() {
    return this.send("Page.bringToFront");
  }

  // Closes the tab; with runBeforeUnload the page may ask first, and the tab
  // stays when the question is answered no.
  async close({ runBeforeUnload = false } = {}) {
    if (this.closed) return;
    if (runBeforeUnload) await this.send("Page.close");
    else await this.c.send("Target.closeTarget", { targetId: this.targetId });
  }
}

// Starts Chromium with these arguments; resolves to the browser.
async function launch(args) {
  const child = spawn("/usr/bin/chromium", ["--headless", "--remote-debugging-pipe", ...args, "about:blank"],
    { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"], detached: true });
  let said = "";
  child.stderr.on("data", (d) => { said = (said + d).slice(-4000); });
  const gone = new Promise((ok) => child.on("exit", ok));
  const c = new Connection(child.stdio[3], child.stdio[4]);
  const pages = new Map();
  c.on("Target.targetDestroyed", ({ targetId }) => {
    const page = pages.get(targetId);
    if (!page) return;
    pages.delete(targetId);
    page.closed = true;
    page.emit("close");
  });
  try {
    await Promise.race([c.send("Target.setDiscoverTargets", { discover: true }),
      gone.then(() => { throw new Error(`chromium ended at once: ${said}`); })]);
  } catch (e) {
    child.kill("SIGKILL");
    throw e;
  }
  return {
    async newPage() {
      const { targetId } = await c.send("Target.createTarget", { url: "about:blank" });
      const { sessionId } = await c.send("Target.attachToTarget", { targetId, flatten: true });
      const page = new Page(c, targetId, sessionId);
      pages.set(targetId, page);
      await Promise.all([page.send("Page.enable"), page.send("Runtime.enable")]);
      return page;
    },
    // The browser's own protocol session (processes, tabs).
    target: () => ({ createCDPSession: async () => ({ send: (method, params) => c.send(method, params) }) }),
    async close() {
      await Promise.race([c.send("Browser.close").catch(() => {}), sleep(5000)]);
      if (child.exitCode === null) child.kill("SIGKILL");
      await gone;
      // Its helper processes, in the process group it leads, go with it.
      try {
        process.kill(-child.pid, "SIGKILL");
      } catch (e) {
        // none left
      }
    },
  };
}

module.exports = { launch };
