// SPDX-License-Identifier: MIT
// The ninth tab, 管段计算: the example lines of docs/ give the table that varnholt-calc line
// prints for them; pasted cells fill the table; bad rows are named by row and column and
// nothing typed is lost; the tab is reached by keyboard, has no axe-core violation, and
// prints the heading, the table and the profile on numbered A4 pages.
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { Browser, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import { launch, openPage, root } from "./browser";

const calc = process.env.VARNHOLT_CALC ?? join(root, "build", "varnholt-calc");
const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

let browser: Browser;
beforeAll(async () => {
  if (!existsSync(calc)) throw new Error(`${calc} is missing: build varnholt-calc (scripts/test) or set VARNHOLT_CALC`);
  browser = await launch();
});
afterAll(async () => {
  await browser?.close();
});

async function withPage(run: (page: Page) => Promise<void>, viewport = { width: 800, height: 600 }): Promise<void> {
  const page = await openPage(browser, { viewport });
  try {
    await run(page);
  } finally {
    await page.context().close();
  }
}

interface Tab {
  table: { columns: { key: string }[]; rows: string[][] } | null;
  paste(row: number, column: number, text: string): void;
  rows(): Record<string, string>[];
  lastCopy: string;
}

// The example file's rows as the tab's cells, in the order of its input columns.
function exampleCells(file: string): string {
  const [header, ...lines] = readFileSync(join(root, "docs", file), "utf8").trim().split("\n");
  const keys = header.split(",");
  const order = ["segment", "from", "to", "length", "ground_from", "ground_to", "flow", "area", "point_flow", "runoff"];
  return lines
    .map((line) => {
      const cells = line.split(",");
      return order.map((k) => (keys.includes(k) ? cells[keys.indexOf(k)] : "")).join("\t");
    })
    .join("\n");
}

async function compute(page: Page, file: string, options: Record<string, string>): Promise<Tab["table"]> {
  await page.click("#LineSheet-tab");
  await page.evaluate((cells) => {
    const tab = (window as unknown as { varnholt: { app: { line: Tab } } }).varnholt.app.line;
    tab.paste(0, 0, cells);
  }, exampleCells(file));
  for (const [key, value] of Object.entries(options)) {
    const id = `#LineOption-${key}`;
    if (key === "service" || key === "connection") await page.selectOption(id, value);
    else await page.fill(id, value);
  }
  await page.click("#LineCompute");
  return page.evaluate(() => (window as unknown as { varnholt: { app: { line: Tab } } }).varnholt.app.line.table);
}

describe("the examples agree with varnholt-calc line", () => {
  test.each([
    ["sewer-line-sewage.csv", {}, ["--service", "sewage"]],
    [
      "sewer-line-storm.csv",
      { service: "storm", rain: "2001,0.811,8,0.711,1", returnPeriod: "3", inletTime: "10", specificFlow: "" },
      ["--service", "storm", "--rain", "2001,0.811,8,0.711,1", "--return-period", "3", "--t1", "10"],
    ],
  ] as [string, Record<string, string>, string[]][])("%s", (file, options, args) =>
    withPage(async (page) => {
      const table = await compute(page, file, options);
      const out = execFileSync(calc, ["line", join(root, "docs", file), ...args, "--format", "csv"], { encoding: "utf8" });
      const [header, ...rows] = out.trim().split("\r\n");
      const keys = header.split(",");
      expect(table).not.toBeNull();
      const shown = table!.columns.map((c) => c.key);
      expect(keys.slice(0, shown.length)).toEqual(shown);
      const computed = rows.filter((r) => r.split(",").length >= shown.length).map((r) => r.split(",").slice(0, shown.length));
      expect(table!.rows).toEqual(computed);
    }),
  );
});

test("cells pasted from a spreadsheet fill the table from the cell pasted into, adding rows", () =>
  withPage(async (page) => {
    await page.click("#LineSheet-tab");
    const before = await page.locator("#LineSegments tbody tr").count();
    await page.focus(`#LineSegments tbody tr:nth-child(${before}) input[data-key="segment"]`);
    await page.evaluate(() => {
      const data = new DataTransfer();
      data.setData("text/plain", "S6\tJ5\tJ7\t90\t43.55\t43.30\r\nS7\tJ7\tJ8\t80\t43.30\t43.10\r\n");
      document.activeElement!.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
    });
    expect(await page.locator("#LineSegments tbody tr").count()).toBe(before + 1);
    const rows = await page.evaluate(() => (window as unknown as { varnholt: { app: { line: Tab } } }).varnholt.app.line.rows());
    expect(rows[before - 1]).toMatchObject({ segment: "S6", from: "J5", to: "J7", length: "90", ground_to: "43.30" });
    expect(rows[before]).toMatchObject({ segment: "S7", from: "J7", to: "J8", ground_from: "43.30" });
  }));

describe("bad rows are named and nothing typed is lost", () => {
  test.each([
    ["a cycle", 2, "to", "J1", "第1行，终点：segment S1 lies on a cycle"],
    ["a negative length", 3, "length", "-5", "第3行，管长：segment S3: the length must be above 0"],
    ["a missing node", 4, "from", "", "第4行，起点：the cell is empty; the column is required"],
    ["a word for a number", 1, "ground_from", "高", "第1行，起点地面标高：'高' is not a valid floating point value"],
  ] as [string, number, string, string, string][])("%s", (_name, row, key, text, message) =>
    withPage(async (page) => {
      await page.click("#LineSheet-tab");
      await page.fill(`#LineSegments tbody tr:nth-child(${row}) input[data-key="${key}"]`, text);
      await page.click("#LineCompute");
      expect(await page.textContent("#LineErrors")).toContain(message);
      expect(await page.locator("#LineResult tr").count()).toBe(0);
      const rows = await page.evaluate(() => (window as unknown as { varnholt: { app: { line: Tab } } }).varnholt.app.line.rows());
      expect(rows).toHaveLength(5);
      expect(rows[row - 1][key]).toBe(text);
      expect(rows[4].segment).toBe("S5");
    }),
  );
});

test("the tab is reached from the tabs by the arrow keys, and Enter in a cell computes", () =>
  withPage(async (page) => {
    await page.focus("#TabSheet1-tab");
    await page.keyboard.press("ArrowLeft");
    expect(await page.evaluate(() => document.activeElement?.id)).toBe("LineSheet-tab");
    expect(await page.isVisible("#LineSheet")).toBe(true);
    await page.focus('#LineSegments tbody tr:nth-child(1) input[data-key="length"]');
    await page.keyboard.press("Enter");
    expect(await page.locator("#LineResult tbody tr").count()).toBe(5);
    await page.click("#LineCopy");
    const copy = await page.evaluate(() => (window as unknown as { varnholt: { app: { line: Tab } } }).varnholt.app.line.lastCopy);
    expect(copy.split("\n")[1].split("\t").slice(0, 4)).toEqual(["S1", "J1", "J2", "120"]);
    await page.click("#LineDeleteRow");
    await page.click("#LineCompute");
    expect(await page.locator("#LineResult tbody tr").count()).toBe(4);
  }));

describe.each([
  ["wide", { width: 800, height: 600 }],
  ["phone", { width: 390, height: 844 }],
])("axe-core, %s", (_name, viewport) => {
  test("the computed tab has no violation", () =>
    withPage(async (page) => {
      await page.click("#LineSheet-tab");
      await page.click("#LineCompute");
      await page.addScriptTag({ content: axeSource });
      const found = await page.evaluate(async () => {
        const axe = (window as unknown as { axe: { run: (c: Element) => Promise<{ violations: { id: string }[] }> } }).axe;
        return (await axe.run(document.getElementById("LineSheet")!)).violations.map((v) => v.id);
      });
      expect(found).toEqual([]);
    }, viewport));
});

test("printed: the heading with the project's name, the table and the profile on numbered A4 pages", () =>
  withPage(async (page) => {
    await page.click("#LineSheet-tab");
    await page.fill("#LineProject", "城东污水干管");
    await page.click("#LineCompute");
    await page.evaluate(() => (window as unknown as { varnholt: { app: { line: { preparePrint(): void } } } }).varnholt.app.line.preparePrint());
    await page.emulateMedia({ media: "print" });
    const file = join(mkdtempSync(join(tmpdir(), "line-")), "line.pdf");
    await page.pdf({ path: file, preferCSSPageSize: true });
    const info = execFileSync("pdfinfo", [file], { encoding: "utf8" });
    expect(info).toMatch(/Page size:\s+841\.\d+ x 595|Page size:\s+841\.\d+ x 594/);
    const pages = Number(/Pages:\s+(\d+)/.exec(info)![1]);
    expect(pages).toBeGreaterThanOrEqual(2);
    const text = execFileSync("pdftotext", ["-layout", file, "-"], { encoding: "utf8" });
    expect(text).toContain("城东污水干管 管段水力计算表");
    expect(text).toContain("211.87");
    expect(text).toContain("污水管道纵断面图");
    expect(text).toMatch(new RegExp(`1\\s*/\\s*${pages}`));
    expect(text).not.toContain("添加行");
  }));

describe.each([
  ["a desktop", { width: 1280, height: 800 }, "beside"],
  ["a phone", { width: 390, height: 844 }, "below"],
  ["a narrow window", { width: 800, height: 600 }, "below"],
] as [string, { width: number; height: number }, "beside" | "below"][])("on %s", (_name, viewport, where) => {
  test(`the profile is drawn ${where} the computed table`, () =>
    withPage(async (page) => {
      await page.click("#LineSheet-tab");
      await page.click("#LineCompute");
      const table = (await page.locator("#LineResult").locator("xpath=..").boundingBox())!;
      const profile = (await page.locator("#LineProfile svg").boundingBox())!;
      expect(table.width).toBeGreaterThan(0);
      expect(profile.width).toBeGreaterThan(0);
      expect(profile.height).toBeGreaterThan(0);
      if (where === "beside") {
        expect(profile.x).toBeGreaterThanOrEqual(table.x + table.width);
        expect(profile.y).toBeLessThan(table.y + table.height);
        expect(profile.x + profile.width).toBeLessThanOrEqual(viewport.width);
        // Wide enough to read: at least a third of the screen.
        expect(profile.width).toBeGreaterThan(viewport.width / 3);
      } else {
        expect(profile.y).toBeGreaterThanOrEqual(table.y + table.height);
        expect(profile.x).toBeLessThan(table.x + table.width);
      }
    }, viewport));
});

test("the decimal keypad is asked for in exactly the fields that take a number", () =>
  withPage(async (page) => {
    await page.click("#LineSheet-tab");
    await page.click("#LineAddRow");
    const numbers = ["length", "ground_from", "ground_to", "flow", "area", "point_flow", "runoff", "size", "slope", "invert_from"];
    const names = ["segment", "from", "to"];
    const rows = await page.evaluate(() =>
      Array.from(document.querySelectorAll("#LineSegments tbody tr")).map((tr) =>
        Array.from(tr.querySelectorAll("input")).map((i) => [i.dataset.key!, i.getAttribute("inputmode")]),
      ),
    );
    expect(rows).toHaveLength(6);
    const expected = Object.fromEntries([...names.map((k) => [k, null]), ...numbers.map((k) => [k, "decimal"])]);
    for (const row of rows) {
      expect(row).toHaveLength(names.length + numbers.length);
      expect(Object.fromEntries(row)).toEqual(expected);
    }
    const options = await page.evaluate(() =>
      Object.fromEntries(
        Array.from(document.querySelectorAll<HTMLInputElement>(".lineoptions input")).map((i) => [i.id.replace(/^LineOption-/, ""), i.getAttribute("inputmode")]),
      ),
    );
    expect(options).toEqual({
      LineProject: null,
      specificFlow: "decimal",
      kz: null, // "auto" or a number
      rain: null, // A1,C,b,n
      returnPeriod: "decimal",
      inletTime: "decimal",
      startDepth: "decimal",
      minCover: "decimal",
      sizes: null, // a list of sizes
      n: "decimal",
    });
  }));
