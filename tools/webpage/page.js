// The page around the game: the canvas scaled by whole steps to the room,
// the command line from the address, records offered as downloads and
// replayed from an address or a dropped file, the question before the tab
// closes on a game, fullscreen, and the end of the program.
"use strict";
(function () {
  const canvas = document.getElementById("canvas");
  const status = document.getElementById("status");
  const ended = document.getElementById("ended");
  const resultline = document.getElementById("result");
  const download = document.getElementById("download");
  const params = new URLSearchParams(location.search);
  let args = (params.get("args") || "").split(/\s+/).filter(Boolean);

  // The file the game records into (--record NAME): offered as a download
  // once the program ends.
  const recordat = args.indexOf("--record");
  const recordfile = recordat >= 0 && recordat + 1 < args.length ? args[recordat + 1] : null;

  // A replay comes from an address (?replay=URL, fetched) or from a file
  // dropped on the page (kept in the tab's session storage across the
  // reload that starts the program afresh: ?dropped=NAME).
  const replayurl = params.get("replay");
  const droppedname = params.get("dropped");
  const replaying = replayurl !== null || droppedname !== null;
  const basename = (name) => name.split(/[\/\\]/).pop() || "record.zrp";

  // The result line of a replay, as the game prints it (or why it could not
  // play), shown at the end and kept in window.zoffresult.
  function showresult(line) {
    window.zoffresult = line;
    resultline.textContent = line;
    resultline.hidden = false;
  }

  // The end panel: "The game has ended." with the result line, the record's
  // download and "Play again".
  function showend() {
    ended.classList.add("shown");
    document.getElementById("again").focus();
  }

  // The canvas's own size is the game's picture; on the page it is shown the
  // largest whole number of times that fits beside the keys (in fullscreen,
  // the whole screen).
  function fit() {
    const w = canvas.width, h = canvas.height;
    if (!w || !h) return;
    const full = !!document.fullscreenElement;
    const side = full ? 0 : document.getElementById("keys1").offsetWidth +
                            document.getElementById("keys2").offsetWidth + 64;
    const k = Math.max(1, Math.floor(Math.min((innerWidth - side) / w,
                                              (innerHeight - (full ? 0 : 40)) / h)));
    canvas.style.width = (w * k) + "px";
    canvas.style.height = (h * k) + "px";
  }
  addEventListener("resize", fit);
  new MutationObserver(fit).observe(canvas, { attributes: true, attributeFilter: ["width", "height"] });

  // While a game is on the page asks before the tab closes or goes elsewhere
  // (the browser's own question: Ctrl+W outside fullscreen is the browser's,
  // and asking is all a page can do). The platform says which window the
  // canvas shows; a replay or the menu loses nothing.
  function ask(e) {
    e.preventDefault();
    e.returnValue = "";
  }
  let gameon = false;
  function setgameon(on) {
    if (on === gameon) return;
    gameon = on;
    if (on) addEventListener("beforeunload", ask);
    else removeEventListener("beforeunload", ask);
  }

  // Fullscreen by F11 or the button; in it the keyboard is locked, so that
  // Esc, Ctrl+W and the like reach the game (holding Esc leaves fullscreen).
  function togglefullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
      return;
    }
    document.documentElement.requestFullscreen().then(() => {
      if (navigator.keyboard && navigator.keyboard.lock) return navigator.keyboard.lock();
    }).catch((e) => console.warn("fullscreen: " + e.message));
  }
  document.addEventListener("fullscreenchange", () => {
    if (!document.fullscreenElement && navigator.keyboard && navigator.keyboard.unlock)
      navigator.keyboard.unlock();
    fit();
    canvas.focus();
  });
  document.getElementById("fullscreen").addEventListener("click", togglefullscreen);
  // F11 is the page's: it never reaches the game (caught before SDL sees it).
  addEventListener("keydown", (e) => {
    if (e.code !== "F11") return;
    e.preventDefault();
    e.stopImmediatePropagation();
    if (!e.repeat) togglefullscreen();
  }, true);
  addEventListener("keyup", (e) => {
    if (e.code === "F11") e.stopImmediatePropagation();
  }, true);
  // The game's keys do nothing of the browser's (scrolling, finding, saving)
  // while the program runs; the browser's reserved ones (Ctrl+W, Ctrl+T)
  // only fullscreen's keyboard lock takes.
  const gamekeys = new Set(["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "ControlLeft",
    "ControlRight", "KeyA", "KeyD", "KeyW", "KeyS", "KeyQ", "KeyH", "Pause", "Escape", "Space",
    "Enter", "Tab", "Backspace"]);
  let running = true;
  addEventListener("keydown", (e) => {
    if (running && (gamekeys.has(e.code) || e.ctrlKey)) e.preventDefault();
  });

  // Browsers start a page's sound only after a key or a click on it. SDL asks
  // for this to be arranged by a helper that newer Emscriptens provide and
  // Debian's does not: the sound device resumes on the first key or click.
  window.autoResumeAudioContext = (ctx) => {
    const resume = () => {
      if (ctx.state === "suspended") ctx.resume();
    };
    for (const target of [document, canvas])
      for (const event of ["keydown", "mousedown", "touchstart"])
        target.addEventListener(event, resume, { once: true });
  };

  // The bytes of the record to replay: fetched, or taken from the session.
  async function replaybytes() {
    if (droppedname !== null) {
      const kept = sessionStorage.getItem("zoffdropped");
      if (!kept) throw new Error(`the dropped record ${droppedname} is no longer kept: drop it again`);
      return Uint8Array.from(atob(kept), (c) => c.charCodeAt(0));
    }
    let response;
    try {
      response = await fetch(replayurl);
    } catch (e) {
      throw new Error(`could not fetch the record ${replayurl}: ${e.message}`);
    }
    if (!response.ok)
      throw new Error(`could not fetch the record ${replayurl}: ${response.status} ${response.statusText}`);
    return new Uint8Array(await response.arrayBuffer());
  }

  let replayname = null;
  let idle = "";
  const prerun = [];
  if (replaying) {
    replayname = "/" + basename(droppedname !== null ? droppedname : new URL(replayurl, location.href).pathname);
    args = ["--replay", replayname];
    // The program starts once the record is in its file system; a record
    // that cannot be had is said, and the program never starts.
    prerun.push(() => {
      Module.addRunDependency("replay");
      replaybytes().then((bytes) => {
        Module.FS.writeFile(replayname, bytes);
        Module.removeRunDependency("replay");
      }, (e) => {
        running = false;
        status.textContent = "";
        showresult(e.message);
        document.getElementById("endtext").textContent = "The record could not be played.";
        showend();
      });
    });
  }

  // A record dropped on the page is replayed in a fresh start of the page.
  addEventListener("dragover", (e) => {
    if (e.dataTransfer && Array.from(e.dataTransfer.types).includes("Files")) e.preventDefault();
  });
  addEventListener("drop", async (e) => {
    const file = e.dataTransfer && e.dataTransfer.files[0];
    if (!file) return;
    e.preventDefault();
    const bytes = new Uint8Array(await file.arrayBuffer());
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    try {
      sessionStorage.setItem("zoffdropped", btoa(text));
    } catch (err) {
      showresult(`${file.name} is too large to drop (${bytes.length} bytes): ` +
                 "serve it beside the page and open index.html?replay=its address");
      return;
    }
    location.assign(location.pathname + "?dropped=" + encodeURIComponent(file.name));
  });

  // The game's lines: a replay's result, or why the program could not go on
  // ("zoff: /FILE: not a Zoff replay", "zoff: cannot write FILE: ...").
  function gameline(t, err) {
    if (err) console.warn(t);
    else console.log(t);
    if (replaying && t.startsWith("replay: ")) showresult(t);
    else if (err && t.startsWith("zoff: ")) showresult(t.slice(6).replace(/^\//, ""));
  }

  window.Module = {
    canvas: canvas,
    arguments: args,
    preRun: prerun,
    print: (t) => gameline(t, false),
    printErr: (t) => gameline(t, true),
    // Loading's progress; once the program runs, what it shows (a replay).
    setStatus: (t) => { if (running) status.textContent = t || idle; },
    onRuntimeInitialized: () => {
      idle = replaying ? "Replay of " + basename(replayname) + " (Esc ends it)" : "";
      status.textContent = idle;
      canvas.focus();
    },
    // What the canvas shows now: a game in play makes the page ask before
    // it closes (not in a replay, which loses nothing).
    zoffwindow: (caption, holdsgame) => setgameon(holdsgame && !replaying),
    onExit: (code) => {
      running = false;
      setgameon(false);
      window.zoffexit = code;
      status.textContent = "";
      if (recordfile && Module.FS.analyzePath(recordfile).exists) {
        const bytes = Module.FS.readFile(recordfile);
        download.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
        download.download = basename(recordfile);
        download.hidden = false;
      }
      showend();
    },
  };
  // The program ends by unwinding its stack with a throw, which a resumed
  // wait passes on as a rejected promise: that is the end it means, not a fault.
  addEventListener("unhandledrejection", (e) => {
    if (e.reason && e.reason.name === "ExitStatus") e.preventDefault();
  });
  // Another game: the same address; after a replay, the menu.
  document.getElementById("again").addEventListener("click", () => {
    if (replaying) location.assign(location.pathname);
    else location.reload();
  });
})();
