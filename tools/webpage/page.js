// The page around the game: the canvas scaled by whole steps to the room,
// the command line from the address, the end of the program.
"use strict";
(function () {
  const canvas = document.getElementById("canvas");
  const status = document.getElementById("status");
  const params = new URLSearchParams(location.search);
  const args = (params.get("args") || "").split(/\s+/).filter(Boolean);

  // The canvas's own size is the game's picture; on the page it is shown the
  // largest whole number of times that fits beside the keys.
  function fit() {
    const w = canvas.width, h = canvas.height;
    if (!w || !h) return;
    const side = document.getElementById("keys1").offsetWidth +
                 document.getElementById("keys2").offsetWidth + 64;
    const k = Math.max(1, Math.floor(Math.min((innerWidth - side) / w, (innerHeight - 40) / h)));
    canvas.style.width = (w * k) + "px";
    canvas.style.height = (h * k) + "px";
  }
  addEventListener("resize", fit);
  new MutationObserver(fit).observe(canvas, { attributes: true, attributeFilter: ["width", "height"] });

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

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: (t) => console.log(t),
    printErr: (t) => console.warn(t),
    setStatus: (t) => { status.textContent = t; },
    onRuntimeInitialized: () => { status.textContent = ""; canvas.focus(); },
    onExit: (code) => {
      window.zoffexit = code;
      document.getElementById("ended").classList.add("shown");
    },
  };
  document.getElementById("again").addEventListener("click", () => location.reload());
})();
