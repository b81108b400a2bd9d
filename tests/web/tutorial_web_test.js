// The browser build played in headless Chromium: the menu, the practice row solved by tapping
// (mouse and touch), the well-done popup, the sound woken by the first tap, the page following
// the window's shape, and the language kept in the browser's storage across a reload. Then the
// page as an app: installable (its manifest and icons), played again with the browser offline
// and the server gone, and replaced cleanly by a new build.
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
const path = require("path");
const puppeteer = require("puppeteer-core");
const { option, type_of, serve: serve_site } = require("./site.js");

const site = path.resolve(option("site", "build-web/site"));
const chromium = option("chromium", "/usr/bin/chromium");
const out = path.resolve(option("out", "build-web"));

// How long any one wait may take before the game is taken to hang.
const hang_ms = 5 * 60 * 1000;

// ---- the site, served ----------------------------------------------------------------------------
// The server can go away (`site.down`: every request is cut off, and counted), and can serve a
// file of another build in place of the site's (`site.replaced[name]`).
const site_state = { down: false, asked_while_down: [], replaced: {} };

function serve(root) {
  return serve_site(root, (name, req, res) => {
    if (site_state.down) {
      site_state.asked_while_down.push(name);
      req.socket.destroy();
      return true;
    }
    if (site_state.replaced[name] === undefined) return false;
    res.writeHead(200, { "Content-Type": type_of(name === "/" ? "index.html" : name) });
    res.end(site_state.replaced[name]);
    return true;
  });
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

// Colours the squares the practice row's code names, by mouse and by finger in turn, and waits
// for the well-done popup: returns its dump, or null when the row was not solved.
async function solve_row(page, d) {
  const code = of_kind(d, "tut_control")[0].fields.tekstcode;
  const cells = decode(code);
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
      return null;
    }
  }
  const done = await wait_for(page, (x) => of_kind(x, "popup_gehaald").length === 1);
  check(done !== null, "the well-done popup comes up");
  if (done) check(of_kind(done, "tut_control")[0].fields.totaal === 20, "the row counts as done (totaal 20)");
  return done;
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

// The files the service worker must keep for the game to play offline, as the page asks for them.
const game_files = ["/index.html", "/blokkelo.js", "/blokkelo.wasm", "/blokkelo.data",
  "/manifest.webmanifest", "/icons/blokkelo-192.png", "/icons/blokkelo-512.png"];

// The names of the caches the page's origin holds, and the files in one of them.
function caches_of(page, name) {
  return page.evaluate(async (n) => {
    const names = await caches.keys();
    const files = names.includes(n)
      ? (await (await caches.open(n)).keys()).map((r) => new URL(r.url).pathname)
      : [];
    return { names, files };
  }, name);
}

// Waits, frame by frame, until the origin holds exactly the one cache `name`.
function until_only_cache(page, name) {
  return page
    .waitForFunction(
      async (n) => {
        const names = await caches.keys();
        return names.length === 1 && names[0] === n;
      },
      { polling: "raf", timeout: hang_ms },
      name,
    )
    .then(() => true, () => false);
}

// The page as an app on a phone or tablet: installable from its manifest, kept by its service
// worker, played offline in the language chosen before, and replaced cleanly by a new build.
// Called on a page that has visited the site twice and chose Spanish.
async function app_checks(page, url) {
  console.log("the page as an app");
  const cdp = await page.target().createCDPSession();
  const worker = await page
    .waitForFunction(
      () => {
        const c = navigator.serviceWorker.controller;
        return c && c.state === "activated" ? c.scriptURL : false;
      },
      { polling: "raf", timeout: hang_ms },
    )
    .then((h) => h.jsonValue(), () => null);
  check(worker === url + "service-worker.js", `a service worker keeps the page (${worker})`);

  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
  check(installabilityErrors.length === 0, "the browser finds nothing against installing the page" +
    (installabilityErrors.length ? ": " + installabilityErrors.map((e) => e.errorId).join(", ") : ""));
  const manifest = await cdp.send("Page.getAppManifest");
  check(manifest.errors.length === 0, "its manifest reads without a fault" +
    (manifest.errors.length ? ": " + manifest.errors.map((e) => e.message).join(" | ") : ""));
  const m = JSON.parse(manifest.data || "{}");
  check(m.name === "Blokkelo" && m.short_name === "Blokkelo", "the app is called Blokkelo");
  check(m.display === "fullscreen" && m.orientation === "landscape",
    `it opens on the whole screen, in landscape (${m.display}, ${m.orientation})`);
  // The colour the page shows while the game loads, which the app's own splash screen leads into.
  const splash = await page.evaluate(() => ({
    theme: document.querySelector('meta[name="theme-color"]').content,
    backdrop: getComputedStyle(document.body).backgroundImage,
  }));
  const rgb = (hex) => `rgb(${[1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16)).join(", ")})`;
  check(m.theme_color === splash.theme && m.background_color === splash.theme &&
    splash.backdrop.includes(rgb(splash.theme)),
    `its colours are the loading page's (${m.theme_color}, ${m.background_color})`);
  const icons = await page.evaluate(async (list) => Promise.all((list || []).map(async (icon) => {
    const response = await fetch(new URL(icon.src, location.href));
    const picture = await createImageBitmap(await response.blob());
    const canvas = new OffscreenCanvas(picture.width, picture.height);
    const g = canvas.getContext("2d");
    g.drawImage(picture, 0, 0);
    const pixels = g.getImageData(0, 0, picture.width, picture.height).data;
    let opaque = 0;
    for (let i = 3; i < pixels.length; i += 4) if (pixels[i] > 200) ++opaque;
    return { sizes: icon.sizes, type: response.headers.get("Content-Type"), w: picture.width,
      h: picture.height, opaque: opaque / (picture.width * picture.height) };
  })), m.icons);
  for (const size of [192, 512]) {
    const icon = icons.find((i) => i.sizes === `${size}x${size}`);
    check(icon && icon.type === "image/png" && icon.w === size && icon.h === size && icon.opaque > 0.5,
      `a ${size} px icon, a PNG of the game's tile` + (icon ? ` (${icon.w}x${icon.h}, ${Math.round(icon.opaque * 100)} % opaque)` : ""));
  }

  const worker_text = await page.evaluate(() => fetch("service-worker.js").then((r) => r.text()));
  const cache_name = (/const cache_name = "([^"]+)"/.exec(worker_text) || [])[1] || "";
  check(/^blokkelo-\d+\.\d+\.\d+-[0-9a-f]{12}$/.test(cache_name),
    `its cache is named after the build's version and files (${cache_name})`);
  let kept = await caches_of(page, cache_name);
  check(kept.names.length === 1 && kept.names[0] === cache_name, `that is the one cache (${kept.names})`);
  const missing = game_files.filter((f) => !kept.files.includes(f));
  check(missing.length === 0, "it holds the page, the program, the art and the icons" +
    (missing.length ? "; missing: " + missing.join(" ") : ""));

  console.log("offline, with the server gone");
  const before = await dump(page);
  const served = [];
  const on_response = (r) => served.push({ path: new URL(r.url()).pathname, worker: r.fromServiceWorker(), ok: r.ok() });
  page.on("response", on_response);
  site_state.down = true;
  site_state.asked_while_down = [];
  await page.setOfflineMode(true);
  await open_to_menu(page, url);
  let d = await dump(page);
  check(d.screen === "rm_menu", "the page opens to the menu");
  for (const f of ["/", "/blokkelo.js", "/blokkelo.wasm", "/blokkelo.data"]) {
    const r = served.find((x) => x.path === f);
    check(r && r.worker && r.ok, `${f} comes from the service worker`);
  }
  // The browser may look for a newer worker when a page opens; nothing else may be asked for.
  const asked = site_state.asked_while_down.filter((f) => f !== "/service-worker.js");
  check(asked.length === 0, "nothing else is asked of the server" + (asked.length ? ": " + asked.join(" ") : ""));
  check(d.taal === before.taal && d.taal === 3, `the language chosen before is kept (taal ${d.taal})`);
  await frames(page, 30);
  await page.screenshot({ path: path.join(out, "web_menu_offline.png") });
  await tap(page, d, of_kind(d, "but1_menu")[0], "touch");
  d = await wait_for(page, (x) => x.screen === "rm_tut" && of_kind(x, "vierkant").length === 12);
  if (check(d !== null, "the tutorial card opens the practice row")) {
    d = await solve_row(page, d);
    check(d !== null, "the practice row is played to the end offline");
    await frames(page, 40);
    await page.screenshot({ path: path.join(out, "web_tutorial_offline.png") });
  }
  page.off("response", on_response);

  // A new build: its worker differs from the first in the cache's name alone.
  console.log("a new build replaces the old one");
  await page.setOfflineMode(false);
  site_state.down = false;
  const next_name = cache_name.replace(/-[0-9a-f]{12}$/, (h) => (h === "-000000000000" ? "-111111111111" : "-000000000000"));
  site_state.replaced["/service-worker.js"] = worker_text.replace(cache_name, next_name);
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
  check(await until_only_cache(page, next_name), `the new build's cache ${next_name} replaces the old one`);
  kept = await caches_of(page, next_name);
  const next_missing = game_files.filter((f) => !kept.files.includes(f));
  check(next_missing.length === 0, "it holds every file of the game" +
    (next_missing.length ? "; missing: " + next_missing.join(" ") : ""));
  site_state.down = true;
  await page.setOfflineMode(true);
  await open_to_menu(page, url);
  d = await dump(page);
  check(d.screen === "rm_menu" && d.taal === 3, "offline, the page opens from the new cache, still in Spanish");
  await page.setOfflineMode(false);
  site_state.down = false;
  delete site_state.replaced["/service-worker.js"];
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
    figures.tutorial_code = of_kind(d, "tut_control")[0].fields.tekstcode;
    const squares = decode(figures.tutorial_code).length;
    const solved = await solve_row(page, d);
    if (solved) {
      // A pop for each square, the row's chime with the last, and the fanfare with the popup.
      const want = 1 + squares + 2;
      check(solved.sounds.last === "snd_gehaald" && solved.sounds.played === want,
        `the squares, the row and the popup are heard (${JSON.stringify(solved.sounds)}, ${want} wanted)`);
      const mixed = await page.evaluate(() => window.blokkelo.sounds_mixed());
      figures.sounds_mixed = mixed;
      check(mixed === solved.sounds.played,
        `the page's mixer started every sound from the packed files (${mixed} of ${solved.sounds.played})`);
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

    await app_checks(page, url);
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
