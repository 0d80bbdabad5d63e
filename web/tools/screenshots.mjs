// SPDX-License-Identifier: MIT
// Renders the page's pictures in docs/: the steel page's worked example on a wide screen and
// on a phone-sized one, and the line tab's example computed on a desktop screen.
//
//     node web/tools/screenshots.mjs [BUILD_DIR] [DOCS_DIR]
import { execFileSync } from "node:child_process";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { chromium } from "playwright-core";

const dir = resolve(process.argv[2] ?? "build/web");
const docs = resolve(process.argv[3] ?? "docs");
const executablePath = execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
const browser = await chromium.launch({
  executablePath,
  chromiumSandbox: process.getuid?.() !== 0,
  args: ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-gpu"],
});
for (const [name, viewport, fullPage] of [
  ["web-wide.png", { width: 600, height: 412 }, false],
  ["web-phone.png", { width: 390, height: 844 }, false],
]) {
  const context = await browser.newContext({ viewport, locale: "zh-CN" });
  const page = await context.newPage();
  await page.goto(pathToFileURL(join(dir, "varnholt.html")).href);
  await page.waitForSelector("html[data-ready]");
  await page.fill("#Edit1_13", "10");
  await page.selectOption("#ComboBox1_1", "100");
  await page.fill("#Edit1_3", "1000");
  await page.click("#BitBtn1");
  await page.evaluate(() => document.activeElement?.blur());
  await page.screenshot({ path: join(docs, name), fullPage });
  await context.close();
}
{
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, locale: "zh-CN" });
  const page = await context.newPage();
  await page.goto(pathToFileURL(join(dir, "varnholt.html")).href);
  await page.waitForSelector("html[data-ready]");
  await page.click("#LineSheet-tab");
  await page.fill("#LineProject", "城东污水干管");
  await page.click("#LineCompute");
  await page.evaluate(() => document.activeElement?.blur());
  await page.screenshot({ path: join(docs, "web-line.png") });
  await context.close();
}
await browser.close();
