// The menu's title frames, drawn by the page itself while the rest loads:
// drawn, they would be most of the download, yet the title's own drawing
// program, built for the page, makes all of them in well under a second. It
// draws into its own memory, and the frames are copied into the game's files
// before the game starts.
"use strict";
(function () {
  const started = performance.now();
  const drawn = zofftitle().then((drawer) => {
    const status = drawer.callMain(["/"]);
    if (status) throw new Error(`the title's drawing ended with status ${status}`);
    const folder = "/small title";
    const frames = drawer.FS.readdir(folder).filter((name) => name.endsWith(".bmp"));
    if (!frames.length) throw new Error("the title's drawing made no frames");
    return frames.map((name) => ({ name, bytes: drawer.FS.readFile(`${folder}/${name}`) }));
  });
  Module.preRun = [].concat(Module.preRun || [], () => {
    Module.addRunDependency("title");
    drawn.then((frames) => {
      Module.FS.mkdirTree("/small title");
      for (const f of frames) Module.FS.writeFile(`/small title/${f.name}`, f.bytes);
      Module.titlems = performance.now() - started;
      Module.removeRunDependency("title");
    }, (e) => {
      Module.setStatus(`The title could not be drawn: ${e.message}`);
    });
  });
})();
