// What the page costs in headless Chromium, beside a bare page, in one run of one browser:
//
// - the main menu left alone, against an empty page that only asks for animation frames: the
//   CPU time of every process of the browser (read from /proc) while one of the two pages is
//   open, the two in turns, so that the machine's load weighs on both alike. Budget: 1.5 times
//   the empty page.
// - the splash screens, from the first frame of the makers' mark to the first frame of the
//   menu: how many of the game's frames that is, and how long it takes. Budget: their frames at
//   60 a second, plus 5 %.
//
// It prints the figures as one table and a line of JSON, and exits non-zero over budget.
//
//   node bench/web/web_bench.js --site build-web/site --chromium /usr/bin/chromium \
//        [--rounds 3] [--seconds 5] [--splashes 3]
// (`make bench-web` builds the page and runs it so.)
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");
const { option, type_of, serve: serve_site } = require("../../tests/web/site.js");

const site = path.resolve(option("site", "build-web/site"));
const chromium = option("chromium", "/usr/bin/chromium");
const rounds = Number(option("rounds", "3"));
const seconds = Number(option("seconds", "5"));
const splashes = Number(option("splashes", "3"));

const idle_budget = 1.5;  // the menu's CPU over the empty page's
const pace_budget = 1.05;  // the splashes' time over their frames at 60 a second
const hang_ms = 5 * 60 * 1000;

// The page it is measured against: nothing on it, and a callback on every animation frame.
const empty_page = `<!doctype html>
<html><head><meta charset="utf-8"><title>empty</title></head>
<body style="margin:0;background:#3fbb65">
<script>
  window.ticks = 0;
  function tick() { window.ticks += 1; requestAnimationFrame(tick); }
  requestAnimationFrame(tick);
</script>
</body></html>
`;

// The site, and the empty page beside it.
function serve(root) {
  return serve_site(root, (name, req, res) => {
    if (name !== "/bench-empty.html") return false;
    res.writeHead(200, { "Content-Type": type_of(name) });
    res.end(empty_page);
    return true;
  });
}

// ---- CPU time of the browser's processes, from /proc ------------------------------------------
const ticks_per_second = 100;  // USER_HZ, the unit of utime and stime on Linux

function read_stat(pid) {
  try {
    const text = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
    // The command name is in parentheses and may hold spaces: the fields follow the last ')'.
    const fields = text.slice(text.lastIndexOf(")") + 2).split(" ");
    return { ppid: Number(fields[1]), cpu: Number(fields[11]) + Number(fields[12]) };
  } catch (e) {
    return null;  // gone meanwhile
  }
}

function process_kind(pid) {
  try {
    // Chromium rewrites its processes' titles into one line: split on spaces too.
    const args = fs.readFileSync(`/proc/${pid}/cmdline`, "utf8").split(/[\0 ]/);
    const type = args.find((a) => a.startsWith("--type="));
    if (!type) return "browser";
    const t = type.slice(7);
    if (t === "utility") {
      const sub = args.find((a) => a.startsWith("--utility-sub-type="));
      return sub ? "utility:" + sub.slice(19).split(".").pop() : "utility";
    }
    return t;
  } catch (e) {
    return "gone";
  }
}

// CPU ticks of `root` and everything under it, by kind of process.
function tree_cpu(root) {
  const stats = new Map();
  for (const name of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    const s = read_stat(name);
    if (s) stats.set(Number(name), s);
  }
  const children = new Map();
  for (const [pid, s] of stats) {
    if (!children.has(s.ppid)) children.set(s.ppid, []);
    children.get(s.ppid).push(pid);
  }
  const by_kind = {};
  const todo = [root];
  while (todo.length) {
    const pid = todo.pop();
    const s = stats.get(pid);
    if (s) {
      const kind = process_kind(pid);
      by_kind[kind] = (by_kind[kind] || 0) + s.cpu;
    }
    for (const c of children.get(pid) || []) todo.push(c);
  }
  return by_kind;
}

// Percent of one core each kind of process used between two readings over `ms`.
function usage(before, after, ms) {
  const out = { total: 0 };
  for (const kind of Object.keys(after)) {
    const d = after[kind] - (before[kind] || 0);
    const pct = (100 * d) / ticks_per_second / (ms / 1000);
    out[kind] = pct;
    out.total += pct;
  }
  return out;
}

const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  const n = s.length;
  return n % 2 ? s[(n - 1) / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function game_dump(page) {
  return JSON.parse(await page.evaluate(() => window.blokkelo.dump()));
}

// Waits, on the page's animation frames, until the game's dump satisfies `test`.
function until(page, test) {
  return page.waitForFunction(
    (source) => {
      const d = JSON.parse(window.blokkelo.dump());
      return d.frame !== undefined && new Function("d", "return " + source)(d);
    },
    { polling: "raf", timeout: hang_ms },
    test,
  );
}

// ---- the idle menu against the empty page -----------------------------------------------------
// One page at a time, each in a browser context of its own, so that what the browser's processes
// do in a turn is that page's doing: the game's music included, which would go on in a page
// merely frozen or hidden.
async function open_page(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  await page.goto(url, { waitUntil: "load", timeout: hang_ms });
  return { context, page };
}

async function idle_turn(browser, url, name) {
  const { context, page } = await open_page(browser, name === "game" ? url : url + "bench-empty.html");
  const frame = async () =>
    name === "game" ? (await game_dump(page)).frame : page.evaluate(() => window.ticks);
  if (name === "game") {
    await until(page, "d.screen === 'rm_menu'");
    // The menu's buttons have popped in and nothing moves any more.
    const menu = await game_dump(page);
    await until(page, `d.frame >= ${menu.frame + 180}`);
  }
  await sleep(1000);
  const frame_before = await frame();
  const root = browser.process().pid;
  const t0 = Date.now();
  const before = tree_cpu(root);
  await sleep(seconds * 1000);
  const after = tree_cpu(root);
  const ms = Date.now() - t0;
  const u = usage(before, after, ms);
  // Frames of the game, or animation frames of the empty page, a second.
  u.frames_per_second = ((await frame()) - frame_before) / (ms / 1000);
  await context.close();
  return u;
}

async function idle_figures(browser, url) {
  const samples = { game: [], empty: [] };
  for (let round = 0; round < rounds; ++round)
    for (const name of round % 2 === 0 ? ["empty", "game"] : ["game", "empty"])
      samples[name].push(await idle_turn(browser, url, name));
  return samples;
}

// ---- the splashes ------------------------------------------------------------------------------
// The page notes, on every animation frame from its start, the game's frame and screen whenever
// the screen changes.
function watch_screens() {
  window.bench_screens = [];
  const look = () => {
    if (window.blokkelo) {
      const d = JSON.parse(window.blokkelo.dump());
      const last = window.bench_screens[window.bench_screens.length - 1];
      if (d.screen !== undefined && (!last || last.screen !== d.screen))
        window.bench_screens.push({ screen: d.screen, frame: d.frame, ms: performance.now() });
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

async function splash_figures(browser, url) {
  const runs = [];
  for (let i = 0; i < splashes; ++i) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 1280, height: 720 });
    await page.evaluateOnNewDocument(watch_screens);
    await page.goto(url, { waitUntil: "load", timeout: hang_ms });
    await until(page, "d.screen === 'rm_menu'");
    const seen = await page.evaluate(() => window.bench_screens);
    const start = seen.find((s) => s.screen === "rm_splash");
    const menu = seen.find((s) => s.screen === "rm_menu");
    if (!start || !menu) throw new Error("the splashes were not seen: " + JSON.stringify(seen));
    runs.push({ frames: menu.frame - start.frame, seconds: (menu.ms - start.ms) / 1000 });
    await context.close();
  }
  return runs;
}

async function main() {
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--mute-audio",
    "--autoplay-policy=user-gesture-required"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const user_dir = fs.mkdtempSync(path.join(os.tmpdir(), "blokkelo-bench-"));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args,
    userDataDir: user_dir,
    timeout: hang_ms,
    protocolTimeout: hang_ms,
  });
  let idle;
  let splash;
  try {
    splash = await splash_figures(browser, url);
    idle = await idle_figures(browser, url);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(user_dir, { recursive: true, force: true });
  }

  const game_cpu = median(idle.game.map((s) => s.total));
  const empty_cpu = median(idle.empty.map((s) => s.total));
  const ratio = game_cpu / empty_cpu;
  const frames = median(splash.map((s) => s.frames));
  const splash_s = median(splash.map((s) => s.seconds));
  const pace = splash_s / (frames / 60);
  const fmt = (v) => v.toFixed(1).padStart(6);
  const kinds = (samples) => {
    const all = new Set(samples.flatMap((s) => Object.keys(s)));
    return [...all].filter((k) => k !== "total" && k !== "frames_per_second").sort()
      .map((k) => `${k} ${median(samples.map((s) => s[k] || 0)).toFixed(1)}`).join(", ");
  };
  console.log(`web page in headless Chromium, 1280x720, median of ${rounds} turns of ${seconds} s each`);
  console.log("                      % of a core   budget");
  console.log(`  empty page (rAF)     ${fmt(empty_cpu)}`);
  console.log(`  the idle menu        ${fmt(game_cpu)}`);
  console.log(`  ratio                ${ratio.toFixed(2).padStart(6)}       ${idle_budget}`);
  console.log(`    empty page by process: ${kinds(idle.empty)}`);
  console.log(`    idle menu by process:  ${kinds(idle.game)}; the game ran ${median(idle.game.map((s) => s.frames_per_second)).toFixed(1)} frames a second`);
  console.log(`splashes, median of ${splashes} page loads: ${frames} frames in ${splash_s.toFixed(2)} s ` +
    `(${(frames / 60).toFixed(2)} s at 60 a second; pace ${pace.toFixed(3)}, budget ${pace_budget})`);
  console.log(`    each: ${splash.map((s) => `${s.frames} in ${s.seconds.toFixed(2)} s`).join(", ")}`);
  const over = [];
  if (!(ratio <= idle_budget)) over.push(`the idle menu costs ${ratio.toFixed(2)} times the empty page`);
  if (!(pace <= pace_budget)) over.push(`the splashes run at ${pace.toFixed(3)} of their pace`);
  console.log("figures " + JSON.stringify({ idle_menu_cpu: game_cpu, empty_page_cpu: empty_cpu, ratio,
    splash_frames: frames, splash_seconds: splash_s, splash_pace: pace, idle, splash }));
  if (over.length) {
    console.log("over budget: " + over.join("; "));
    process.exit(1);
  }
  console.log("within budget");
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
