// The browser build played in headless Chromium: the menu, the practice row solved by tapping
// (mouse and touch), the well-done popup, the sound woken by the first tap, the page following
// the window's shape, and the language kept in the browser's storage across a reload.
//
// Every wait is for the game's own frames or for a state the game shows in its dump, as a player
// waits for a button to appear: on a slow machine (two cores, Chromium drawing in software at
// eleven frames a second) the test takes longer and still passes. The one clock is a guard
// against a hang: a state that has not come after several minutes never will.
//
//   node tests/web/tutorial_web_test.js --site build-web/site --chromium /usr/bin/chromium \
//        --out build-web
"use strict";

const fs = require("fs");
const http = require("http");
const path = require("path");
const puppeteer = require("puppeteer-core");

function option(name, fallback) {
  const i = process.argv.indexOf("--" + name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

const site = path.resolve(option("site", "build-web/site"));
const chromium = option("chromium", "/usr/bin/chromium");
const out = path.resolve(option("out", "build-web"));

// How long any one wait may take before the game is taken to hang.
const hang_ms = 5 * 60 * 1000;

// ---- a small static server for the site ---------------------------------------------------------
const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
};

function serve(root) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    const file = path.join(root, name === "/" ? "index.html" : name);
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// ---- checks -----------------------------------------------------------------------------------
const failures = [];
function check(ok, what) {
  console.log((ok ? "  ok   " : "  FAIL ") + what);
  if (!ok) failures.push(what);
  return ok;
}

// The cells a code text colours, read the way a child reads them: white numbers are squares to
// leave blank (outside <>), yellow numbers squares to colour (inside <>), '#' separates numbers.
function decode(code) {
  const coloured = [];
  let cell = 1;
  let inside = false;
  let digits = "";
  const flush = () => {
    if (!digits) return;
    for (let i = 0; i < Number(digits); ++i, ++cell) if (inside) coloured.push(cell);
    digits = "";
  };
  for (const c of code) {
    if (c >= "0" && c <= "9") digits += c;
    else if (c === "<") {
      flush();
      inside = true;
    } else if (c === ">") {
      flush();
      inside = false;
    } else if (c === "#") flush();
  }
  flush();
  return coloured;
}

const of_kind = (dump, kind) => dump.entities.filter((e) => e.kind === kind);

async function dump(page) {
  return JSON.parse(await page.evaluate(() => window.blokkelo.dump()));
}

// Screen units to page pixels: the view (a camera in screen units) fills the canvas at one
// scale, centred, as the game draws it; the canvas holds device pixels, the page CSS pixels.
async function to_page(page, d, x, y) {
  const c = await page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    const box = canvas.getBoundingClientRect();
    return { w: canvas.width, h: canvas.height, left: box.left, top: box.top, css_w: box.width };
  });
  const v = d.view;
  const scale = Math.min(c.w / v.w, c.h / v.h);
  const ox = (c.w - v.w * scale) / 2;
  const oy = (c.h - v.h * scale) / 2;
  const px = c.css_w / c.w;
  return { x: c.left + (ox + (x - v.x) * scale) * px, y: c.top + (oy + (y - v.y) * scale) * px };
}

// The page's next animation frame, on which the game runs its next frame.
function next_animation_frame(page) {
  return page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
}

// Reads the dump on every animation frame until it satisfies `test`; returns that dump, or null
// when the game hangs (nothing came within hang_ms).
async function wait_for(page, test) {
  const until = Date.now() + hang_ms;
  for (;;) {
    const d = await dump(page);
    if (d.entities && test(d)) return d;
    if (Date.now() > until) return null;
    await next_animation_frame(page);
  }
}

// Lets n of the game's frames run; returns the dump after them, or null when the game hangs.
async function frames(page, n) {
  const start = (await dump(page)).frame;
  return wait_for(page, (d) => d.frame >= start + n);
}

// A tap as a finger or as the mouse, held for a few frames as a child's tap is.
async function tap(page, d, e, how) {
  const p = await to_page(page, d, e.x, e.y);
  if (how === "touch") {
    await page.touchscreen.touchStart(p.x, p.y);
    await frames(page, 2);
    await page.touchscreen.touchEnd();
  } else {
    await page.mouse.move(p.x, p.y);
    await page.mouse.down();
    await frames(page, 2);
    await page.mouse.up();
  }
  await frames(page, 2);
}

// From the page's start to the first frame of the menu, measured in the page itself.
async function open_to_menu(page, url) {
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(
    () => {
      if (JSON.parse(window.blokkelo.dump()).frame === undefined) return false;
      window.first_frame_at_ms = performance.now();
      return true;
    },
    { polling: "raf", timeout: hang_ms },
  );
  await page.waitForFunction(
    () => {
      const d = JSON.parse(window.blokkelo.dump());
      if (d.screen !== "rm_menu") return false;
      window.menu_at_ms = performance.now();
      window.menu_frame = d.frame;
      return true;
    },
    { polling: "raf", timeout: hang_ms },
  );
  return page.evaluate(() => ({
    ms: window.menu_at_ms,
    frame: window.menu_frame,
    first_ms: window.first_frame_at_ms,
  }));
}

async function main() {
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--mute-audio",
    // As a browser on a real machine: no sound before the player touches the page.
    "--autoplay-policy=user-gesture-required"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args,
    userDataDir: fs.mkdtempSync(path.join(require("os").tmpdir(), "blokkelo-web-")),
    timeout: hang_ms,
    protocolTimeout: hang_ms,
  });
  const figures = {};
  try {
    const page = await browser.newPage();
    page.setDefaultTimeout(hang_ms);
    page.setDefaultNavigationTimeout(hang_ms);
    const errors = [];
    page.on("pageerror", (e) => errors.push(String(e)));
    page.on("console", (m) => {
      if (m.type() === "error") errors.push(m.text());
    });
    await page.setViewport({ width: 1280, height: 720, hasTouch: true });

    console.log("the menu");
    const menu_time = await open_to_menu(page, url);
    figures.game_started_ms = Math.round(menu_time.first_ms);
    figures.first_menu_frame_ms = Math.round(menu_time.ms);
    figures.first_menu_frame_number = menu_time.frame;
    let d = await dump(page);
    check(d.platform === "web", "the game knows it runs in a browser");
    check(of_kind(d, "but_close").length === 0, "no close button on the web");
    check(of_kind(d, "but1_menu").length === 1, "the tutorial card is there");
    const canvas = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      return { w: c.width, h: c.height, sw: document.documentElement.scrollWidth,
               sh: document.documentElement.scrollHeight };
    });
    check(canvas.w === 1280 && canvas.h === 720, `the canvas fills the page (${canvas.w}x${canvas.h})`);
    check(canvas.sw <= 1280 && canvas.sh <= 720, "no scroll bars");
    const sound_before = await page.evaluate(() => window.blokkelo.sound());
    figures.sound_before_tap = sound_before;
    // A browser that keeps sound off until the first gesture shows "suspended" here; headless
    // Chromium lets pages play sound at once whatever it is told, so then there is nothing to
    // wake and only the state after the tap is checked.
    if (sound_before === "running") console.log("  note this browser plays sound without a tap");
    else check(sound_before === "suspended", `the sound waits for the first tap (${sound_before})`);
    await page.screenshot({ path: path.join(out, "web_menu.png") });

    console.log("the practice row");
    await tap(page, d, of_kind(d, "but1_menu")[0], "touch");
    d = await wait_for(page, (x) => x.screen === "rm_tut" && of_kind(x, "vierkant").length === 12);
    if (!check(d !== null, "a finger on the tutorial card opens the practice row")) throw new Error("no row");
    const sound_after = await page.evaluate(() => window.blokkelo.sound());
    figures.sound_after_tap = sound_after;
    check(sound_after === "running", `the first tap wakes the sound (${sound_after})`);
    check(d.music && d.music.track === "snd_background", "the music is playing");
    const music_started = await page.evaluate(() => window.blokkelo.music_started());
    figures.music_started = music_started;
    check(music_started === 1, `the page's mixer decoded and started the music once (${music_started})`);
    check(d.sounds && d.sounds.played === 1 && d.sounds.last === "snd_knop",
      `the card is pressed with a sound (${JSON.stringify(d.sounds)})`);
    const code = of_kind(d, "tut_control")[0].fields.tekstcode;
    const cells = decode(code);
    figures.tutorial_code = code;
    check(cells.length > 0, `the code ${code} colours ${cells.length} squares`);
    let n = 0;
    for (const idd of cells) {
      const now = await dump(page);
      const cell = of_kind(now, "vierkant").find((c) => c.fields.idd === idd);
      await tap(page, now, cell, n++ % 2 === 0 ? "mouse" : "touch");
      const after = await dump(page);
      const set = of_kind(after, "vierkant").find((c) => c.fields.idd === idd);
      if (!set || set.fields.set !== 1) {
        check(false, `square ${idd} is coloured by a ${n % 2 === 1 ? "mouse" : "touch"} tap`);
        break;
      }
    }
    d = await wait_for(page, (x) => of_kind(x, "popup_gehaald").length === 1);
    check(d !== null, "the well-done popup comes up");
    if (d) check(of_kind(d, "tut_control")[0].fields.totaal === 20, "the row counts as done (totaal 20)");
    if (d) {
      // A pop for each square, the row's chime with the last, and the fanfare with the popup.
      const want = 1 + cells.length + 2;
      check(d.sounds.last === "snd_gehaald" && d.sounds.played === want,
        `the squares, the row and the popup are heard (${JSON.stringify(d.sounds)}, ${want} wanted)`);
      const mixed = await page.evaluate(() => window.blokkelo.sounds_mixed());
      figures.sounds_mixed = mixed;
      check(mixed === d.sounds.played,
        `the page's mixer started every sound from the packed files (${mixed} of ${d.sounds.played})`);
    }
    await frames(page, 40);
    await page.screenshot({ path: path.join(out, "web_tutorial.png") });

    console.log("the page changes shape");
    await page.setViewport({ width: 600, height: 900, hasTouch: true });
    await frames(page, 5);
    const tall = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      return { w: c.width, h: c.height };
    });
    check(tall.w === 600 && tall.h === 900, `the canvas follows the window (${tall.w}x${tall.h})`);
    await page.screenshot({ path: path.join(out, "web_upright.png") });
    await page.setViewport({ width: 1280, height: 720, hasTouch: true });
    await frames(page, 5);

    // A headless page is never really hidden: the page is told it is, as a browser tells it when
    // the player switches tabs.
    console.log("the page is hidden and shown again");
    const set_hidden = (hidden) =>
      page.evaluate((h) => {
        if (h) {
          Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
          Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
        } else {
          delete document.hidden;
          delete document.visibilityState;
        }
        document.dispatchEvent(new Event("visibilitychange"));
      }, hidden);
    await set_hidden(true);
    d = await wait_for(page, (x) => x.suspended === true);
    if (check(d !== null, "a hidden page stands still")) {
      // Thirty of the browser's own animation frames, which go on in a headless page: the
      // game's frame count must not move in any of them.
      for (let i = 0; i < 30; ++i) await next_animation_frame(page);
      check((await dump(page)).frame === d.frame, "no frame runs while the page is hidden");
    }
    await set_hidden(false);
    d = await wait_for(page, (x) => x.suspended === false);
    check(d !== null && (await frames(page, 10)) !== null, "shown again, the game goes on");

    // On a high-density screen the canvas holds two device pixels per page pixel a side, and
    // the taps below must still land where they aim.
    console.log("the language, kept across a reload, on a high-density screen");
    await page.setViewport({ width: 1280, height: 720, hasTouch: true, deviceScaleFactor: 2 });
    await open_to_menu(page, url);
    const dense = await page.evaluate(() => document.getElementById("canvas").width);
    check(dense === 2560, `the canvas holds the screen's own pixels (${dense} wide)`);
    d = await dump(page);
    await tap(page, d, of_kind(d, "but_taal")[0], "mouse");
    // The gate pops in first; its four answer buttons come when it has (then they take taps).
    d = await wait_for(page, (x) => {
      const gate = of_kind(x, "parental_gate")[0];
      return gate && gate.fields.can_create === 1 && of_kind(x, "antwoord_gate").length === 4;
    });
    if (check(d !== null, "the flag asks a grown-up's question")) {
      // One more frame, so that the buttons have been drawn where the popped-in gate holds them.
      d = await frames(page, 1);
      const gate = of_kind(d, "parental_gate")[0].fields;
      const right = of_kind(d, "antwoord_gate").find((a) => a.fields.idd === gate.antwoord);
      await tap(page, d, right, "mouse");
      d = await wait_for(page, (x) => of_kind(x, "select_taal").length === 5);
      if (check(d !== null, "the right answer shows the languages")) {
        const stores = await page.evaluate(() => window.blokkelo.stores());
        await tap(page, d, of_kind(d, "select_taal").find((f) => f.fields.idd === 4), "touch");
        d = await wait_for(page, (x) => x.taal === 3);
        check(d !== null, "Spanish is chosen");
        const stored = await page
          .waitForFunction((s) => window.blokkelo.stores() > s, { polling: "raf", timeout: hang_ms }, stores)
          .then(() => true, () => false);
        check(stored, "the settings are stored in the browser");
        await open_to_menu(page, url);  // the page loaded afresh
        d = await dump(page);
        check(d.taal === 3, `the next visit starts in Spanish (taal ${d.taal})`);
        const title = of_kind(d, "titel")[0];
        check(title && title.fields.tekst === "Colorea los Bloques", "the title is in Spanish");
        await frames(page, 30);
        await page.screenshot({ path: path.join(out, "web_menu_spanish.png") });
      }
    }
    check(errors.length === 0, "no errors on the page" + (errors.length ? ": " + errors.join(" | ") : ""));
  } finally {
    await browser.close();
    server.close();
  }
  console.log("figures " + JSON.stringify(figures));
  if (failures.length) {
    console.log(`${failures.length} check(s) failed`);
    process.exit(1);
  }
  console.log("all checks passed");
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
