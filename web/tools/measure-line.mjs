// SPDX-License-Identifier: MIT
// The line tab's figure, from one run in Chromium: the core's designLine on a line of 500
// segments (a main line of 100 with a branch of four at each node), sewage and storm, beside
// the same call on the line's first 5 segments times 100 (500 segments in small lines: what
// the tree's size adds) and against the target of 100 ms; medians of ROUNDS interleaved runs.
//
//     node web/tools/measure-line.mjs [BUILD_DIR] [ROUNDS]
import { execFileSync } from "node:child_process";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { chromium } from "playwright-core";

const dir = resolve(process.argv[2] ?? "build/web");
const rounds = Number(process.argv[3] ?? 9);

// A fixed pseudo-random tree, the same in every run.
function tree() {
  let seed = 1;
  const next = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
  const rows = [];
  let ground = 80;
  const row = (segment, from, to, g0, g1) =>
    rows.push({ segment, from, to, length: String(40 + Math.floor(next() * 81)), ground_from: g0.toFixed(2), ground_to: g1.toFixed(2), area: (0.3 + next() * 1.7).toFixed(2), runoff: "0.6" });
  for (let k = 0; k < 100; k++) {
    const top = ground;
    ground -= 0.05 + next() * 0.35;
    row(`M${k}`, `N${k}`, `N${k + 1}`, top, ground);
    let branch = top + 1;
    for (let j = 0; j < 4; j++) {
      const last = j === 3;
      const lower = last ? top : branch - 0.2;
      row(`B${k}_${j}`, `B${k}_${j}`, last ? `N${k}` : `B${k}_${j + 1}`, branch, lower);
      branch = lower;
    }
  }
  return rows;
}

const chromiumPath = execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"], { encoding: "utf8" }).trim();
const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, chromiumSandbox: process.getuid?.() !== 0, args: ["--disable-gpu"] });
const page = await browser.newPage();
await page.goto(pathToFileURL(join(dir, "varnholt.html")).href);
await page.waitForSelector("html[data-ready]");
const rows = tree();
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const options = {
  sewage: { service: "sewage", specificFlow: "1.5" },
  storm: { service: "storm", rain: "2001,0.811,8,0.711,1" },
};
const times = { sewage: [], storm: [], sewageSmall: [], stormSmall: [] };
for (let r = 0; r < rounds; r++)
  for (const service of ["sewage", "storm"]) {
    const [whole, small] = await page.evaluate(
      ([rows, opts]) => {
        const core = window.varnholt.core;
        let t0 = performance.now();
        core.designLine(rows, opts);
        const whole = performance.now() - t0;
        t0 = performance.now();
        for (let k = 0; k < 100; k++) core.designLine(rows.slice(0, 5), opts);
        return [whole, performance.now() - t0];
      },
      [rows, options[service]],
    );
    times[service].push(whole);
    times[`${service}Small`].push(small);
  }
await browser.close();
console.log(`line of 500 segments, Chromium ${browser.version()}, medians of ${rounds}`);
for (const service of ["sewage", "storm"]) {
  const whole = median(times[service]);
  const small = median(times[`${service}Small`]);
  console.log(
    `  ${service.padEnd(7)} ${whole.toFixed(1)} ms; 100 lines of 5: ${small.toFixed(1)} ms (ratio ${(whole / small).toFixed(2)}); ` +
      `target 100 ms: ${(whole / 100).toFixed(2)} of it`,
  );
}
