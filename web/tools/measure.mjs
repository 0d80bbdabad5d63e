// SPDX-License-Identifier: MIT
// Figures of the page, from one run in Chromium: the file's size and its parts, gzipped; the
// first paint and the time to interactive beside the floor page (the same document without
// the script), in interleaved rounds; the time of one calculation.
//
//     node web/tools/measure.mjs [BUILD_DIR] [ROUNDS]
import { readFileSync } from "node:fs";
import { gzipSync } from "node:zlib";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { execFileSync } from "node:child_process";
import { chromium } from "playwright-core";

const dir = resolve(process.argv[2] ?? "build/web");
const rounds = Number(process.argv[3] ?? 21);
const page = readFileSync(join(dir, "varnholt.html"));
const floor = readFileSync(join(dir, "floor.html"));

const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;
const html = page.toString("utf8");
const wasm = /data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)/.exec(html)?.[1] ?? "";
const font = /data:font\/woff2;base64,([A-Za-z0-9+/=]+)/.exec(html)?.[1] ?? "";
const script = /<script type="module">([\s\S]*?)<\/script>/.exec(html)?.[1] ?? "";
const gz = gzipSync(page, { level: 9 }).length;
console.log("size");
console.log(`  file              ${kib(page.length)} (target 1536 KiB: ${(page.length / (1536 * 1024)).toFixed(2)} of it)`);
console.log(`  gzip -9           ${kib(gz)} (target 700 KiB: ${(gz / (700 * 1024)).toFixed(2)} of it)`);
console.log(`  wasm              ${kib(Buffer.from(wasm, "base64").length)} binary, ${kib(wasm.length)} as base64`);
console.log(`  script w/o wasm   ${kib(script.length - wasm.length)}`);
console.log(`  font (WOFF2)      ${kib(Buffer.from(font, "base64").length)} binary, ${kib(font.length)} as base64`);
console.log(`  rest (form, css)  ${kib(page.length - script.length - font.length)}`);

const executablePath = execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
const browser = await chromium.launch({
  executablePath,
  chromiumSandbox: process.getuid?.() !== 0,
  args: ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-gpu"],
});

// One load: first paint and first contentful paint, and when the page can be used (the
// calculator's script has started; the floor page has none, so its load event).
async function load(file, ready) {
  const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
  const tab = await context.newPage();
  await tab.goto(pathToFileURL(join(dir, file)).href, { waitUntil: "load" });
  if (ready) await tab.waitForSelector("html[data-ready]");
  const t = await tab.evaluate(async (isApp) => {
    // Paint entries appear after the frame is presented.
    await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 50)));
    const paints = Object.fromEntries(performance.getEntriesByType("paint").map((e) => [e.name, e.startTime]));
    const nav = performance.getEntriesByType("navigation")[0];
    const interactive = isApp ? Number(document.documentElement.dataset.readyAt) : nav.loadEventEnd;
    return { paint: paints["first-paint"], contentful: paints["first-contentful-paint"], interactive };
  }, ready);
  await context.close();
  return t;
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

await load("floor.html", false);
await load("varnholt.html", true);
const rows = [];
for (let r = 0; r < rounds; ++r) {
  const order = r % 2 ? ["varnholt.html", "floor.html"] : ["floor.html", "varnholt.html"];
  const got = {};
  for (const file of order) got[file] = await load(file, file === "varnholt.html");
  rows.push(got);
}
const pick = (file, key) => rows.map((r) => r[file][key]);
const ratio = (key) => median(rows.map((r) => r["varnholt.html"][key] / r["floor.html"][key]));
console.log(`start (${rounds} interleaved rounds, medians; ratio = median of the per-round ratios)`);
for (const [key, name] of [["paint", "first paint"], ["contentful", "first contentful paint"], ["interactive", "interactive"]]) {
  console.log(
    `  ${name.padEnd(24)} page ${median(pick("varnholt.html", key)).toFixed(1)} ms, floor ${median(pick("floor.html", key)).toFixed(1)} ms, ratio ${ratio(key).toFixed(2)}${key === "paint" ? " (target 1.30)" : ""}`,
  );
}

// One calculation: the steel worked example's OK click, fields written, timed in the page.
const context = await browser.newContext();
const tab = await context.newPage();
await tab.goto(pathToFileURL(join(dir, "varnholt.html")).href);
await tab.waitForSelector("html[data-ready]");
// The user's first click comes after the page has started and settled.
await tab.waitForTimeout(1000);
const calc = await tab.evaluate(() => {
  const set = (id, v) => (document.getElementById(id).value = v);
  set("Edit1_13", "10");
  set("ComboBox1_1", "100");
  set("Edit1_3", "1000");
  const ok = document.getElementById("BitBtn1");
  const once = () => {
    set("Edit1_1", "");
    set("Edit1_12", "");
    const t0 = performance.now();
    ok.click();
    return performance.now() - t0;
  };
  const first = once();
  const times = [];
  for (let k = 0; k < 2000; ++k) times.push(once());
  times.sort((a, b) => a - b);
  // The core alone: the procedure without the page's reading and writing, in batches (the
  // browser's clock ticks in tenths of a millisecond).
  const { core, app } = window.varnholt;
  const settings = app.settings();
  const texts = { flow_ls: "10", size: "100", length: "1000" };
  const batches = [];
  for (let b = 0; b < 20; ++b) {
    const t0 = performance.now();
    for (let k = 0; k < 200; ++k) core.calculate("steel", texts, settings);
    batches.push((performance.now() - t0) / 200);
  }
  batches.sort((a, b) => a - b);
  return { first, median: times[times.length >> 1], p95: times[Math.floor(times.length * 0.95)], core: batches[10], check: document.getElementById("Edit1_7").value };
});
console.log("one calculation (steel worked example, OK click to the fields written; 2000 clicks)");
console.log(`  first ${calc.first.toFixed(3)} ms, median ${calc.median.toFixed(4)} ms, 95th percentile ${calc.p95.toFixed(4)} ms (target 1 ms; total loss ${calc.check})`);
console.log(`  the core's procedure alone: ${(calc.core * 1000).toFixed(1)} us (median of 20 batches of 200)`);
await browser.close();
