// Runs before the game: loads the game's data folder from the browser's storage (IndexedDB)
// into the file system, so that the preference store finds the progress of earlier visits.
// When the browser refuses storage (private browsing, storage turned off) the game still
// starts and says that progress is not being kept (engine/DeviceStorage.h).
Module.preRun = Module.preRun || [];

Module.preRun.push(function () {
  const home = "/home/web_user";
  const dataDir = home + "/.local/share/tenfold";
  const storage = (Module.tenfoldStorage = { dataDir: dataDir, problem: "", writes: 0, failures: 0 });
  FS.mkdirTree(dataDir);
  const refused = "this browser does not let the game keep data (private browsing or storage turned off)";
  if (typeof indexedDB === "undefined") {
    storage.problem = refused;
    return;
  }
  FS.mount(IDBFS, {}, dataDir);
  addRunDependency("tenfold-storage");
  FS.syncfs(true, function (error) {
    if (error) {
      console.warn("storage: cannot read the browser's storage:", error);
      storage.problem = refused;
    }
    removeRunDependency("tenfold-storage");
  });
  // Ask the browser not to clear the storage when space runs short (it may say no).
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
});

// Where the remote configuration comes from: the build setting, unless the page's address
// names a document on the page's own site (?remoteConfig=/path.json), which the host may use
// to try a document out. Documents from other sites are not taken from an address.
Module.preRun.push(function () {
  const asked = new URLSearchParams(location.search).get("remoteConfig");
  if (!asked) return;
  const url = new URL(asked, location.href);
  if (url.origin !== location.origin) {
    console.warn("remote config: not taking a document from another site:", url.origin);
    return;
  }
  ENV.TENFOLD_REMOTE_CONFIG = url.href;
});

// The canvas's pixel ratio (tools/web/library-pixel-ratio.js): the screen's own until the game
// finds that the device cannot draw that many pixels fast enough and lowers it
// (platform/sdl/PixelRatioGovernor). For measurements the page's address can fix it
// (?pixelRatio=1.5) and switch the kept picture of the frame's unchanged start
// (?frameCache=0 or 1).
(function () {
  const asked = new URLSearchParams(location.search);
  // Not below half a CSS pixel: a mistyped address still shows a game.
  const named = Number(asked.get("pixelRatio"));
  const fixed = named > 0 ? Math.max(0.5, named) : 0;
  Module.tenfoldRenderScale = { ratio: fixed > 0 ? fixed : 0, fixed: fixed > 0, changes: [] };
  Module.tenfoldFrameCache = asked.has("frameCache") ? asked.get("frameCache") !== "0" : true;
  Module.tenfoldPixelRatio = function (device) {
    const ratio = Module.tenfoldRenderScale.ratio;
    return ratio > 0 ? Math.min(device, ratio) : device;
  };
})();
