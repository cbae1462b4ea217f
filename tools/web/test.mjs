// The web version's own test: plays the page in headless Chromium on a phone's screen.
//
//   node tools/web/test.mjs --site build/web/site --out build/web/test [--dpr N] [--query Q]
//
// --dpr emulates another device pixel ratio; --query adds to the page's address (for
// comparisons: pixelRatio=2.625 fixes the canvas's ratio, frameCache=0 draws every item).
//
// Serves the page (tools/web/serve.py), opens it with phone emulation (412 x 915 CSS px at
// DPR 2.625, touch), and then, through touch events only: taps Play, drags pieces onto the
// board until a line clears and the score changes, reloads and finds the progress kept.
// The page fetches its remote configuration from the same server and must apply and cache
// it; a second page, whose browser refuses it storage, must still play and say that progress
// is not kept.
// Along the way it measures the first frame from a cold cache, the bytes transferred and the
// frames of the lobby and of the line clear inside the page (phases, animation-frame beat, WebGL
// calls, fill, textures made; docs/performance.md), saves screenshots to --out, and writes the
// figures to --out/budgets.json. The game itself is only read (its page probe); every move is a
// touch.
import { spawn } from "node:child_process";
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

const here = dirname(fileURLToPath(import.meta.url));
const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, word, i, all) => {
    if (word.startsWith("--")) pairs.push([word.slice(2), all[i + 1]]);
    return pairs;
  }, []),
);
const site = args.site;
const out = args.out || "build/web/test";
if (!site) {
  console.error("test: --site DIR is required");
  process.exit(2);
}
mkdirSync(out, { recursive: true });

// --dpr N measures the same page at another device pixel ratio (the checks still hold).
const PHONE = { width: 412, height: 915, deviceScaleFactor: Number(args.dpr || 2.625), isMobile: true, hasTouch: true };
const BUDGET = { firstFrameMs: 2000, transferBytes: 8 * 1024 * 1024, clearFps: 60 };
const MAX_MOVES = 40;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
function fail(message) {
  throw new Error(message);
}

// --- the server
// The remote configuration the page fetches (from the test's own server, same site): values
// other than the built-in ones, so that the game's use of them shows.
const REMOTE_CONFIG_PATH = "/test-remote-config.json";
const REMOTE_CONFIG = { game_level_type: 7, block_lv5: false, bonus_col_block: false };

function startServer() {
  const configFile = join(out, "remote-config.json");
  writeFileSync(configFile, JSON.stringify(REMOTE_CONFIG) + "\n");
  return new Promise((resolve, reject) => {
    const server = spawn("python3", [join(here, "serve.py"), "--dir", site, "--port", "0",
                                     "--file", `${REMOTE_CONFIG_PATH}=${configFile}`], {
      env: { ...process.env, TENFOLD_WEB_QUIET: "1" },
      stdio: ["ignore", "pipe", "inherit"],
    });
    server.on("error", reject);
    server.stdout.on("data", (chunk) => {
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(chunk.toString());
      if (m) resolve({ server, url: `http://127.0.0.1:${m[1]}/` });
    });
    server.on("exit", (code) => reject(new Error(`the server stopped (${code})`)));
  });
}

// --- the browser
function chromiumArgs(profile) {
  const list = [
    "--headless",
    "--disable-gpu",
    "--enable-unsafe-swiftshader",
    "--use-angle=swiftshader",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--autoplay-policy=no-user-gesture-required",
    `--user-data-dir=${profile}`,
  ];
  // Chromium's sandbox cannot start as root; nobody else needs it switched off.
  if (typeof process.geteuid === "function" && process.geteuid() === 0) list.push("--no-sandbox");
  return list;
}

// --- what the test does with a page: reads the game through its probe, waits for its
// steps, touches it through the browser's own touch events
function pageTools(page, cdp) {
  const probe = (request) =>
    page.evaluate((r) => JSON.parse(Module.ccall("tenfold_probe", "string", ["string"], [r])), request);
  const waitFor = async (what, test, ms = 20000) => {
    const until = Date.now() + ms;
    for (;;) {
      const state = await probe("state");
      if (state && test(state)) return state;
      if (Date.now() > until) fail(`timed out waiting for ${what}; last state: ${JSON.stringify(state)}`);
      await sleep(100);
    }
  };
  // Waits until the game has run `count` more steps (touches are read once a step; a step
  // draws a frame only when the picture changes).
  const frames = async (count = 1) => {
    const target = (await page.evaluate(() => Module.tenfoldSteps)) + count;
    await page.waitForFunction((t) => Module.tenfoldSteps >= t, { timeout: 30000, polling: 16 }, target);
  };

  // Touches, through the browser's own touch events.
  const touch = (type, p) =>
    cdp.send("Input.dispatchTouchEvent", {
      type,
      touchPoints: type === "touchEnd" ? [] : [{ x: p.x, y: p.y, radiusX: 4, radiusY: 4, force: 1, id: 1 }],
    });
  const tap = async (p) => {
    await touch("touchStart", p);
    await frames(2);
    await touch("touchEnd", p);
    await frames(2);
  };
  const tapButton = async (name) => {
    const until = Date.now() + 10000;
    let at = null;
    while (!(at = await probe(`button ${name}`))) {
      if (Date.now() > until) fail(`no button ${name} to tap`);
      await sleep(100);
    }
    await tap(at);
  };

  // The first visit opens the day's gift over the lobby: take it and close the view.
  const closeDaysGift = async () => {
    for (let tries = 0; tries < 20; ++tries) {
      const state = await probe("state");
      if (!state.views.includes("reward")) break;
      const close = await probe("button reward.close");
      if (close) await tap(close);
      await sleep(500);
    }
  };
  return { probe, waitFor, frames, touch, tap, tapButton, closeDaysGift };
}

async function main() {
  const started = Date.now();
  const { server, url } = await startServer();
  const profile = mkdtempSync(join(tmpdir(), "tenfold-web-test-"));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: false,  // the flag is among ours, as every other
    args: chromiumArgs(profile),
    userDataDir: profile,
  });
  const figures = {};
  try {
    const page = await browser.newPage();
    await page.emulate({
      viewport: PHONE,
      userAgent:
        "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Mobile Safari/537.36",
    });
    const logs = [];
    page.on("console", (m) => logs.push(m.text()));
    page.on("pageerror", (e) => logs.push("page error: " + e.message));
    const cdp = await page.createCDPSession();
    await cdp.send("Network.enable");
    await cdp.send("Network.setCacheDisabled", { cacheDisabled: false });
    let transferred = 0;
    cdp.on("Network.loadingFinished", (e) => (transferred += e.encodedDataLength));

    // --- cold start: first frame
    const address = `${url}?remoteConfig=${encodeURIComponent(REMOTE_CONFIG_PATH)}${args.query ? "&" + args.query : ""}`;
    await page.goto(address, { waitUntil: "load" });
    await page.waitForFunction(() => window.Module && Module.tenfoldFirstFrameMs > 0, { timeout: 60000 });
    figures.firstFrameMs = await page.evaluate(() => Module.tenfoldFirstFrameMs);
    await page.waitForNetworkIdle({ idleTime: 300, timeout: 30000 });
    figures.transferBytes = transferred;  // the first visit's, compressed as sent
    const crossOriginIsolated = await page.evaluate(() => window.crossOriginIsolated);
    if (!crossOriginIsolated) fail("the page is not cross-origin isolated (the server's COOP/COEP headers)");
    const { probe, waitFor, frames, touch, tap, tapButton, closeDaysGift } = pageTools(page, cdp);

    // The canvas is drawn at the screen's pixel ratio, or at the lower one the page settled on
    // when this device could not keep up (Module.tenfoldRenderScale).
    const canvasState = () =>
      page.evaluate(() => {
        const c = document.getElementById("canvas");
        const chosen = Module.tenfoldRenderScale.ratio;
        return {
          width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight,
          ratio: chosen > 0 ? Math.min(chosen, devicePixelRatio) : devicePixelRatio,
        };
      });
    const canvasSize = await canvasState();
    figures.canvas = canvasSize;
    if (Math.abs(canvasSize.cssWidth - PHONE.width) > 1 || Math.abs(canvasSize.cssHeight - PHONE.height) > 1) {
      fail(`the canvas does not fill the viewport: ${JSON.stringify(canvasSize)}`);
    }
    if (Math.abs(canvasSize.width - Math.round(PHONE.width * canvasSize.ratio)) > 2) {
      fail(`the canvas is not drawn at the page's pixel ratio: ${JSON.stringify(canvasSize)}`);
    }


    // Frame figures inside the page: the game's steps with their times by phase (events,
    // engine step, draw list, drawing, present) and the page's animation-frame beat.
    const startTrace = (finish = false) =>
      page.evaluate((finish) => {
        Module.tenfoldTrace = { steps: [], beats: [], finish, start: performance.now(), gl: {} };
        // The WebGL calls of the traced frames, by name.
        if (typeof GLctx !== "undefined" && GLctx && !GLctx.__counted) {
          GLctx.__counted = true;
          for (const name of ["drawArrays", "drawElements", "bindTexture", "texImage2D", "texSubImage2D", "bufferData", "bufferSubData", "scissor", "useProgram", "bindFramebuffer", "clear"]) {
            const call = GLctx[name].bind(GLctx);
            GLctx[name] = (...a) => {
              const t = Module.tenfoldTrace;
              if (t) t.gl[name] = (t.gl[name] || 0) + 1;
              return call(...a);
            };
          }
        }
        const beat = (t) => {
          const trace = Module.tenfoldTrace;
          if (!trace) return;
          trace.beats.push(t);
          requestAnimationFrame(beat);
        };
        requestAnimationFrame(beat);
      }, finish);
    const stopTrace = () =>
      page.evaluate(() => {
        const trace = Module.tenfoldTrace;
        Module.tenfoldTrace = null;
        const seconds = (performance.now() - trace.start) / 1000;
        const drawn = trace.steps.filter((s) => s[1]);
        const ms = (list) => {
          if (!list.length) return null;
          const sorted = [...list].sort((a, b) => a - b);
          const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
          const mean = list.reduce((a, b) => a + b, 0) / list.length;
          return { mean: +mean.toFixed(2), median: +at(0.5).toFixed(2), p90: +at(0.9).toFixed(2), max: +sorted[sorted.length - 1].toFixed(2) };
        };
        const gaps = (times) => times.slice(1).map((t, i) => t - times[i]);
        const column = (k) => ms(drawn.map((s) => s[k]));
        return {
          seconds: +seconds.toFixed(2),
          fps: +(drawn.length / seconds).toFixed(1),
          steps: trace.steps.length,
          framesDrawn: drawn.length,
          betweenFramesMs: ms(gaps(drawn.map((s) => s[0]))),
          animationFrameMs: ms(gaps(trace.beats)),
          drawnFrameMs: { events: column(2), step: column(3), drawList: column(4), draw: column(5), present: column(6) },
          itemsPerFrame: column(7),
          artRasterised: drawn.reduce((a, s) => a + s[8], 0),
          textsMade: drawn.reduce((a, s) => a + s[9], 0),
          screensFilledPerFrame: column(10),
          finish: trace.finish,
          glCallsPerFrame: Object.fromEntries(Object.entries(trace.gl).map(([k, v]) => [k, +(v / Math.max(1, drawn.length)).toFixed(1)])),
        };
      });
    figures.canvasPixels = canvasSize.width * canvasSize.height;

    await waitFor("the lobby", (s) => s.scene === "lobby");
    await sleep(1500);  // the lobby's entrance

    await closeDaysGift();
    await page.screenshot({ path: join(out, "1-lobby.png") });

    // --- the remote configuration: fetched through the browser, applied, and kept for the
    // next visit in the data folder
    {
      const until = Date.now() + 20000;
      let config = null;
      const same = (a, b) => !!a && !!b && Object.keys(REMOTE_CONFIG).every((k) => a[k] === b[k]);
      while (!same((config = await probe("config")), REMOTE_CONFIG)) {
        if (Date.now() > until) fail(`the remote configuration was not applied: ${JSON.stringify(config)}`);
        await sleep(200);
      }
      const cached = await page.evaluate(() => {
        try {
          return JSON.parse(FS.readFile(Module.tenfoldStorage.dataDir + "/remote_config.json", { encoding: "utf8" }));
        } catch (e) {
          return null;
        }
      });
      if (!cached || !same(cached.document, REMOTE_CONFIG) || !cached.url.endsWith(REMOTE_CONFIG_PATH)) {
        fail(`the remote configuration was not cached: ${JSON.stringify(cached)}`);
      }
      figures.remoteConfig = config;
    }
    // The lobby's ambient motion, as the page shows it and with each frame's drawing waited
    // for (what the drawing itself costs the browser).
    await startTrace();
    await sleep(1500);
    figures.lobby = await stopTrace();
    await startTrace(true);
    await sleep(1500);
    figures.lobbyFinished = await stopTrace();

    // --- a turn of the phone lays the screen out again, and back
    await page.setViewport({ ...PHONE, width: PHONE.height, height: PHONE.width });
    await frames(3);
    const turned = await canvasState();
    if (Math.abs(turned.width - Math.round(PHONE.height * turned.ratio)) > 2) {
      fail(`the canvas did not follow the turn to landscape: ${JSON.stringify(turned)}`);
    }
    await page.screenshot({ path: join(out, "1-lobby-landscape.png") });
    await page.setViewport(PHONE);
    await frames(3);
    const back = await canvasState();
    if (Math.abs(back.width - Math.round(PHONE.width * back.ratio)) > 2) {
      fail(`the canvas did not follow the turn back to portrait: ${JSON.stringify(back)}`);
    }

    // --- Play
    await tapButton("lobby.play");
    let state = await waitFor("a game with a tray", (s) => s.playing && s.tray.some((p) => p) && !s.inputLocked);
    await sleep(300);
    await page.screenshot({ path: join(out, "2-game.png") });

    // --- drag pieces until a line clears and the score changes
    let cleared = false;
    for (let move = 0; move < MAX_MOVES && !cleared; ++move) {
      state = await waitFor("the game's input", (s) => s.gameOver || (s.playing && !s.inputLocked));
      if (state.gameOver) fail("the game ended before a line was cleared");
      const choice = await probe("move");
      if (!choice) fail(`no piece fits the board: ${JSON.stringify(state.board)}`);
      const scoreBefore = state.score;
      const piece = await probe(`piece ${choice.slot}`);
      const target = await probe(`cell ${choice.x} ${choice.y}`);
      let finger = { ...piece.press };
      await touch("touchStart", finger);
      await frames(2);
      // The piece rides above the finger (and grows once lifted): aim anew from where its
      // pivot block is each frame, as a player's eye would.
      const STEPS = 12;
      for (let step = 0; step < STEPS + 4; ++step) {
        const now = await probe(`piece ${choice.slot}`);
        if (!now) break;
        const miss = { x: target.x - now.pivot.x, y: target.y - now.pivot.y };
        if (step >= STEPS && Math.hypot(miss.x, miss.y) < 3) break;
        const share = step < STEPS ? 1 / (STEPS - step) : 1;
        finger = { x: finger.x + miss.x * share, y: finger.y + miss.y * share };
        await touch("touchMove", finger);
        await frames(1);
      }
      await frames(2);
      const lines = choice.lines > 0;
      if (lines) await startTrace();
      await touch("touchEnd", finger);
      await frames(2);
      if (lines) {
        await sleep(1000);
        figures.clear = await stopTrace();
        figures.clearFps = figures.clear.fps;
        await page.screenshot({ path: join(out, "3-line-cleared.png") });
        state = await waitFor("the clear to be scored", (s) => s.score > scoreBefore);
        cleared = state.score > scoreBefore;
      }
    }
    if (!cleared) fail(`no line was cleared in ${MAX_MOVES} moves`);
    const kept = { score: state.score, cumulativeScore: state.cumulativeScore, bestScore: state.bestScore };
    if (!(kept.cumulativeScore > 0)) fail(`the score did not reach the profile: ${JSON.stringify(kept)}`);

    // The page starts at the screen's ratio and only ever lowers it, never below CSS pixels.
    figures.pixelRatio = await page.evaluate(() => Module.tenfoldRenderScale);
    let ratio = PHONE.deviceScaleFactor;
    for (const change of figures.pixelRatio.fixed ? [] : figures.pixelRatio.changes) {
      if (!(change.ratio < ratio && change.ratio >= 1)) fail(`the pixel ratio went from ${ratio} to ${change.ratio}`);
      ratio = change.ratio;
    }

    // --- progress kept across a reload (give the last write a moment to reach IndexedDB)
    await page.waitForFunction(() => !Module.tenfoldStorage.syncing, { timeout: 10000 });
    await page.reload({ waitUntil: "load" });
    await page.waitForFunction(() => window.Module && Module.tenfoldFirstFrameMs > 0, { timeout: 60000 });
    const after = await waitFor("the lobby after the reload", (s) => s.scene === "lobby");
    if (after.cumulativeScore !== kept.cumulativeScore || after.bestScore < kept.score) {
      fail(`progress was lost on reload: before ${JSON.stringify(kept)}, after ${JSON.stringify({
        cumulativeScore: after.cumulativeScore, bestScore: after.bestScore })}`);
    }
    await sleep(1000);
    await page.screenshot({ path: join(out, "4-after-reload.png") });
    await page.close();

    // --- storage refused (private browsing, storage turned off): IndexedDB will not open.
    // The game starts all the same, says that progress is not being kept, and plays.
    {
      const refused = await browser.newPage();
      await refused.emulate({ viewport: PHONE, userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile" });
      await refused.evaluateOnNewDocument(() => {
        const open = () => {
          throw new DOMException("The user denied permission to access the database.", "SecurityError");
        };
        Object.defineProperty(IDBFactory.prototype, "open", { value: open });
      });
      refused.on("console", (m) => logs.push("[storage refused] " + m.text()));
      refused.on("pageerror", (e) => logs.push("[storage refused] page error: " + e.message));
      const refusedCdp = await refused.createCDPSession();
      const game = pageTools(refused, refusedCdp);
      await refused.goto(url, { waitUntil: "load" });
      await refused.waitForFunction(() => window.Module && Module.tenfoldFirstFrameMs > 0, { timeout: 60000 });
      await game.waitFor("the lobby without storage", (s) => s.scene === "lobby");
      const problem = await refused.evaluate(() => Module.tenfoldStorage.problem);
      if (!problem) fail("the page did not notice that storage was refused");
      await sleep(1500);  // the lobby's entrance, then the day's gift of a first visit
      await game.closeDaysGift();
      const until = Date.now() + 10000;
      while (!(await game.probe("button lobby.storeNotice.close"))) {
        if (Date.now() > until) fail("the lobby does not say that progress is not kept");
        await sleep(200);
      }
      await refused.screenshot({ path: join(out, "5-storage-refused.png") });
      await game.tapButton("lobby.play");
      await game.waitFor("a game without storage", (s) => s.playing && s.tray.some((p) => p) && !s.inputLocked);
      figures.storageRefused = { problem, noticeShown: true, played: true };
      await refused.close();
    }

    figures.seconds = Math.round((Date.now() - started) / 100) / 10;
    writeFileSync(join(out, "budgets.json"), JSON.stringify(figures, null, 2) + "\n");
    writeFileSync(join(out, "console.log"), logs.join("\n") + "\n");
    const over = [];
    if (figures.firstFrameMs > BUDGET.firstFrameMs) over.push(`first frame ${figures.firstFrameMs} ms`);
    if (figures.transferBytes > BUDGET.transferBytes) over.push(`transfer ${figures.transferBytes} bytes`);
    console.log(
      `web test: passed in ${figures.seconds} s (first frame ${Math.round(figures.firstFrameMs)} ms, ` +
        `${(figures.transferBytes / 1048576).toFixed(2)} MB transferred, ${figures.clearFps} fps during the clear; ` +
        `screenshots in ${out})`,
    );
    if (over.length) console.log(`web test: over budget: ${over.join(", ")}`);
  } finally {
    await browser.close();
    server.kill();
    rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error("web test: FAILED: " + e.message);
  process.exit(1);
});
