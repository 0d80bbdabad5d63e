// SPDX-License-Identifier: MIT
// Renders the page's pictures in docs/: the steel page's worked example on a wide screen and
// on a phone-sized one, the line tab's example computed on a desktop screen, and the first two
// printed pages of a partly-full sewer's calculation sheet (through pdftoppm).
//
//     node web/tools/screenshots.mjs [BUILD_DIR] [DOCS_DIR]
import { execFileSync } from "node:child_process";
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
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
{
  const context = await browser.newContext({ viewport: { width: 800, height: 600 }, locale: "zh-CN" });
  const page = await context.newPage();
  await page.goto(pathToFileURL(join(dir, "varnholt.html")).href);
  await page.waitForSelector("html[data-ready]");
  await page.evaluate(() => (window.print = () => {}));
  await page.click("#TabSheet5-tab");
  await page.check("#RadioButton5_2");
  await page.selectOption("#ComboBox5_2", "300");
  await page.selectOption("#ComboBox5_3", "0.85");
  await page.fill("#Edit5_5", "0.003");
  await page.click("#BitBtn5_2");
  await page.focus("#Edit5_5");
  await page.keyboard.press("Shift+F10");
  await page.click("#PrintSheet");
  const heading = {
    project: "某某污水处理厂改造工程", item: "进水管", number: "JS-2027-001", institute: "某某市政设计研究院",
    designer: "张三", checker: "李四", reviewer: "王五", approver: "赵六", date: "2027-01-03",
  };
  for (const [key, value] of Object.entries(heading)) await page.fill(`#SheetField-${key}`, value);
  await page.click("#SheetDialogOk");
  await page.waitForSelector("#SheetPrintCopy .sheetpage", { state: "attached" });
  await page.emulateMedia({ media: "print" });
  const pdf = join(mkdtempSync(join(tmpdir(), "sheet-")), "sheet.pdf");
  await page.pdf({ path: pdf, preferCSSPageSize: true });
  for (const [n, name] of [[1, "web-sheet"], [2, "web-sheet-2"]])
    execFileSync("pdftoppm", ["-png", "-r", "60", "-f", String(n), "-l", String(n), "-singlefile", pdf, join(docs, name)]);
  await context.close();
}
await browser.close();
