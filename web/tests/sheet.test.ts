// SPDX-License-Identifier: MIT
// The calculation sheet from the page menu: the heading's dialog keeps what was typed, the
// sheet carries the core's formula, symbols, section geometry and checks in Chinese notation
// in the order of a sheet to hand in, and printed by Chromium it is A4 with the running
// header and "第 N 页 共 M 页" on every page, no row split across pages and a continued
// table's heading row repeated.
import { execFileSync } from "node:child_process";
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { Browser, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import { launch, openPage, takeBox } from "./browser";

let browser: Browser;
beforeAll(async () => {
  browser = await launch();
});
afterAll(async () => {
  await browser?.close();
});

async function withPage(run: (page: Page) => Promise<void>): Promise<void> {
  const page = await openPage(browser);
  try {
    await run(page);
  } finally {
    await page.context().close();
  }
}

async function openMenu(page: Page, field: string | null): Promise<void> {
  if (field) {
    await page.focus(field);
    await page.keyboard.press("Shift+F10");
  } else await page.click("#Panel1_1", { button: "right", position: { x: 100, y: 150 } });
}

const heading: Record<string, string> = {
  project: "某某污水处理厂改造工程",
  item: "进水管",
  number: "JS-2027-001",
  institute: "某某市政设计研究院",
  designer: "张三",
  checker: "李四",
  reviewer: "王五",
  approver: "赵六",
  date: "2027-01-03",
};

// The browser's print dialog is not opened in a test: print() only counts its calls.
const countPrints = (page: Page) =>
  page.evaluate(() => {
    const w = window as unknown as { prints: number; print: () => void };
    w.prints = 0;
    w.print = () => {
      w.prints += 1;
    };
  });

// Opens the page menu on `field` by Shift+F10 (a right click on the page's background when
// `field` is null), takes the sheet's entry, fills the heading
// (the fields given) and confirms.
async function printFromMenu(page: Page, field: string | null, fields: Record<string, string>): Promise<void> {
  await openMenu(page, field);
  await page.click("#PrintSheet");
  expect(await page.isVisible("#SheetDialog")).toBe(true);
  for (const [key, value] of Object.entries(fields)) await page.fill(`#SheetField-${key}`, value);
  await page.click("#SheetDialogOk");
  // The dialog's close comes as a task of its own.
  await page.waitForSelector("#SheetPrintCopy .sheetpage", { state: "attached" });
}

// The printed PDF's pages as text, and its page size in points.
async function printedPages(page: Page): Promise<{ pages: string[]; size: string }> {
  await page.emulateMedia({ media: "print" });
  const file = join(mkdtempSync(join(tmpdir(), "sheet-")), "sheet.pdf");
  await page.pdf({ path: file, preferCSSPageSize: true });
  const info = execFileSync("pdfinfo", [file], { encoding: "utf8" });
  const count = Number(/Pages:\s+(\d+)/.exec(info)![1]);
  const pages = [];
  for (let n = 1; n <= count; ++n)
    pages.push(execFileSync("pdftotext", ["-layout", "-f", String(n), "-l", String(n), file, "-"], { encoding: "utf8" }));
  return { pages, size: /Page size:\s+([\d.]+ x [\d.]+)/.exec(info)![1] };
}

const numberIn = (text: string) => Number(text.replace(/[^0-9.]/g, ""));

// Every page has the running header with its own number of the right total.
function expectHeaders(pages: string[]): void {
  pages.forEach((layout, k) => {
    const text = layout.replace(/\s+/g, "");
    // pdftotext may take the header's caption and value apart.
    expect(text, `page ${k + 1}`).toContain("工程名称：");
    expect(text, `page ${k + 1}`).toContain(heading.project);
    expect(text, `page ${k + 1}`).toContain(`计算书编号：${heading.number}`);
    expect(text, `page ${k + 1}`).toMatch(`第${k + 1}页共${pages.length}页`);
  });
}

describe("the calculation sheet", () => {
  test("before a calculation the entry says so and prints nothing", () =>
    withPage(async (page) => {
      await countPrints(page);
      await openMenu(page, null);
      await page.click("#PrintSheet");
      expect(await takeBox(page)).toBe("尚无计算结果，请先计算");
      expect(await page.isVisible("#SheetDialog")).toBe(false);
      expect(await page.evaluate(() => (window as unknown as { prints: number }).prints)).toBe(0);
    }));

  test("a partly-full sewer: the heading, the core's geometry and checks, in a sheet's order, on A4 with its header", () =>
    withPage(async (page) => {
      await countPrints(page);
      await page.click("#TabSheet5-tab");
      await page.check("#RadioButton5_2");
      await page.selectOption("#ComboBox5_2", "300");
      await page.selectOption("#ComboBox5_3", "0.85");
      await page.fill("#Edit5_5", "0.003");
      await page.click("#BitBtn5_2");
      await printFromMenu(page, "#Edit5_5", heading);
      expect(await page.evaluate(() => (window as unknown as { prints: number }).prints)).toBe(1);

      // The section of the segment: A, R from the conveyance, chi = A / R, by the core.
      const geometry = await page.evaluate(() => [...document.querySelectorAll("#SheetPrintCopy td")].map((td) => td.textContent ?? ""));
      // The steps' table comes after the symbols', which name the same quantities.
      const valueOf = (quantity: string) => numberIn(geometry[geometry.lastIndexOf(quantity) + 2]);
      const [area, radius, perimeter] = ["过水断面面积", "水力半径", "湿周"].map(valueOf);
      expect(valueOf("计算内径")).toBeGreaterThan(0.25);
      expect(area).toBeGreaterThan(0);
      expect(perimeter).toBeCloseTo(area / radius, 4);
      const { pages, size } = await printedPages(page);
      // A4, 210 mm x 297 mm in points.
      const [width, height] = size.split(" x ").map(Number);
      expect(width).toBeCloseTo(595.3, 0);
      expect(height).toBeCloseTo(841.9, 0);
      expectHeaders(pages);
      const all = pages.join("\n").replace(/[ \t]+/g, " ");
      for (const name of Object.values(heading)) expect(all).toContain(name);
      for (const role of ["设计", "校核", "审核", "审定"]) expect(all).toMatch(new RegExp(`${role} ${heading[{ 设计: "designer", 校核: "checker", 审核: "reviewer", 审定: "approver" }[role]!]}`));
      const order = ["计算书", "一、计算依据", "二、计算公式", "三、计算过程", "（一）已知条件", "（二）代入计算", "（三）计算结果", "四、设计校核", "五、结论"];
      const at = order.map((h) => all.indexOf(h));
      expect(at.every((p) => p >= 0)).toBe(true);
      expect([...at].sort((a, b) => a - b)).toEqual(at);
      // The checks in Chinese notation with the service, and the failed clause concluded.
      expect(all).toContain("校核管道类别：污水");
      expect(all).toContain("h/D 0.85 > 0.55（未确认）");
      expect(all).not.toContain("(unconfirmed)");
      expect(all).not.toMatch(/ [<>]= /);
      expect(all).toMatch(/不满足规范要求：GB 50014-2021 5\.2\.4/);
      // A segment at 0.85 holds less than the full circle and more than half of it.
      const d = valueOf("计算内径");
      expect(area).toBeLessThan((Math.PI * d * d) / 4);
      expect(area).toBeGreaterThan((Math.PI * d * d) / 8);
      // The display pattern is not on the sheet.
      expect(all).not.toContain("0.####");
    }));

  test("steel flowing full: the formula's symbols with units, A, chi and R from the inner diameter, v and h_f substituted; the heading is kept", () =>
    withPage(async (page) => {
      await countPrints(page);
      await page.fill("#Edit1_13", "10");
      await page.selectOption("#ComboBox1_1", "100");
      await page.fill("#Edit1_3", "1000");
      await page.click("#BitBtn1");
      expect(await takeBox(page)).toBeNull();
      await printFromMenu(page, null, { project: heading.project, number: heading.number, designer: heading.designer });
      const cells = await page.evaluate(() => [...document.querySelectorAll("#SheetPrintCopy td")].map((td) => td.textContent ?? ""));
      const valueOf = (quantity: string) => numberIn(cells[cells.lastIndexOf(quantity) + 2]);
      const d = valueOf("计算内径");
      expect(valueOf("过水断面面积")).toBeCloseTo((3.14159 * d * d) / 4, 6);
      expect(valueOf("湿周")).toBeCloseTo(3.14159 * d, 6);
      expect(valueOf("水力半径")).toBeCloseTo(d / 4, 6);
      // The velocity and the friction loss as the page shows them, from the values substituted.
      const stepOf = (quantity: string) => cells.slice(cells.lastIndexOf(quantity), cells.lastIndexOf(quantity) + 3);
      expect(stepOf("平均流速")).toEqual(["平均流速", `v = Q / A = 0.01 / ${cells[cells.lastIndexOf("过水断面面积") + 2]}`, await page.inputValue("#Edit1_8")]);
      expect(valueOf("平均流速")).toBeCloseTo(0.01 / valueOf("过水断面面积"), 3);
      expect(stepOf("沿程损失")).toEqual(["沿程损失", `h_f = i·L = ${await page.inputValue("#Edit1_4")} × 1000`, await page.inputValue("#Edit1_5")]);
      // The symbol table: each symbol of the formula with its unit (d in metres).
      const dRow = cells.indexOf("d");
      expect(dRow).toBeGreaterThanOrEqual(0);
      expect(cells[dRow + 2]).toBe("m");
      expect(cells).toContain("v");
      const text = (await printedPages(page)).pages.join("\n");
      expect(text).toContain("舍维列夫");
      expect(text).toContain("校核管道类别：不校核");
      expect(text).toContain("本计算未作设计校核");
      // Opened again, the dialog still holds what was typed.
      await page.emulateMedia({ media: "screen" });
      await openMenu(page, null);
      await page.click("#PrintSheet");
      expect(await page.inputValue("#SheetField-project")).toBe(heading.project);
      expect(await page.inputValue("#SheetField-designer")).toBe(heading.designer);
      await page.click("#SheetDialogCancel");
      expect(await page.evaluate(() => (window as unknown as { prints: number }).prints)).toBe(1);
    }));

  test("a long sheet: every page has its header and number, no row is split, a continued table repeats its heading", () =>
    withPage(async (page) => {
      await page.fill("#Edit1_13", "10");
      await page.selectOption("#ComboBox1_1", "100");
      await page.click("#BitBtn1");
      await page.evaluate((fields) => {
        for (const [key, value] of Object.entries(fields)) (document.getElementById(`SheetField-${key}`) as HTMLInputElement).value = value;
      }, heading);
      // The steel calculation's sheet with 90 given lines of mixed heights: a row of five
      // lines every seventh, each row's first and last words marked.
      const count = await page.evaluate(() => {
        type App = {
          sheets: {
            print: { prepare(source: unknown): number };
            source(page: unknown): { lines: { section: string; caption: string; value: string }[] } | null;
          };
          pages: unknown[];
        };
        const app = (window as unknown as { varnholt: { app: App } }).varnholt.app;
        const source = app.sheets.source(app.pages[0])!;
        const extra = Array.from({ length: 90 }, (_, k) => ({
          section: "inputs",
          caption: `条目${k}始`,
          value: k % 7 === 3 ? `${"很长的说明文字".repeat(40)}条目${k}终` : `条目${k}终`,
        }));
        return app.sheets.print.prepare({ ...source, lines: [...extra, ...source.lines] });
      });
      // Nothing is cut at a page's foot: every page's body fits its page.
      const overflow = await page.evaluate(() =>
        [...document.querySelectorAll<HTMLElement>("#SheetPrintCopy .sheetpage")].filter((p) => p.scrollHeight > p.clientHeight + 1).length,
      );
      expect(overflow).toBe(0);
      const { pages } = await printedPages(page);
      expect(pages.length).toBe(count);
      expect(pages.length).toBeGreaterThanOrEqual(3);
      expectHeaders(pages);
      const flat = pages.map((p) => p.replace(/\s+/g, ""));
      for (let k = 0; k < 90; ++k) {
        const start = flat.findIndex((p) => p.includes(`条目${k}始`));
        expect(start, `row ${k}`).toBeGreaterThanOrEqual(0);
        expect(flat[start].includes(`条目${k}终`), `row ${k} split after page ${start + 1}`).toBe(true);
      }
      // Each page that the given lines continue on starts their table with its heading row.
      const first = flat.findIndex((p) => p.includes("条目0始"));
      const last = flat.findIndex((p) => p.includes("条目89终"));
      expect(last).toBeGreaterThan(first);
      for (let n = first; n <= last; ++n) expect(flat[n], `page ${n + 1}`).toContain("名称数值");
    }));
});
