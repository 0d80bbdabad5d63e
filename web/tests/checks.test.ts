// SPDX-License-Identifier: MIT
// The design checks on the page, as the window shows them: the checks of the core's record
// for every row of the window-agreement table of the concrete pages have the command line's
// texts; a failing check frames its field, names its clause and limit in the tooltip and the
// accessible description and is announced; the page menu's service changes the checks.
import { execFileSync } from "node:child_process";
import { join } from "node:path";
import type { Browser, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import { launch, openPage, root } from "./browser";

const calc = process.env.VARNHOLT_CALC ?? join(root, "build", "varnholt-calc");

let browser: Browser;
beforeAll(async () => {
  browser = await launch();
});
afterAll(async () => {
  await browser?.close();
});

async function withPage(run: (page: Page) => Promise<void>, options = {}): Promise<void> {
  const page = await openPage(browser, options);
  try {
    await run(page);
  } finally {
    await page.context().close();
  }
}

// The check texts of each row of varnholt-calc's JSON (a failed check exits with 3).
function cliChecks(args: string[]): string[][] {
  let out = "";
  try {
    out = execFileSync(calc, [...args, "--format", "json"], { encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] });
  } catch (e) {
    out = (e as { stdout: string }).stdout;
  }
  const rows = (JSON.parse(out) as { rows: { checks: { text: string }[] }[] }).rows;
  return rows.map((r) => r.checks.map((c) => c.text));
}

// Sets the texts, clicks OK and reads the checks of the page's last calculation, per row.
function pageChecks(page: Page, tab: string, ok: string, rows: [string, string][][]): Promise<string[][]> {
  return page.evaluate(
    ({ tab, ok, rows }) => {
      const app = (window as unknown as { varnholt: { app: { marks: { checksOf(t: string): { text: string }[] } } } }).varnholt.app;
      const dialog = document.getElementById("MessageBox") as HTMLDialogElement;
      return rows.map((set) => {
        for (const [id, value] of set) (document.getElementById(id) as HTMLInputElement).value = value;
        (document.getElementById(ok) as HTMLButtonElement).click();
        while (dialog.open) dialog.close();
        return app.marks.checksOf(tab).map((c) => c.text);
      });
    },
    { tab, ok, rows },
  );
}

const sizesOf = (page: Page, id: string) =>
  page.evaluate((list) => Array.from((document.getElementById(list) as HTMLSelectElement).options, (o) => o.text).filter((t) => t), id);

describe("the checks of the window-agreement table are the command line's", () => {
  test.each([
    { name: "concrete-full 900 m3/h", flow: ["Edit1_1", "900"], args: ["--flows", "900", "--unit", "m3/h"] },
    { name: "concrete-full 2.5 m3/s", flow: ["Edit1_12", "2.5"], args: ["--flows", "2.5", "--unit", "m3/s"] },
    { name: "concrete-full from the gradient", flow: ["Edit4_3", "0.0025"], args: ["--slopes", "0.0025"] },
  ])("$name", ({ flow, args }) =>
    withPage(async (page) => {
      await page.click("#TabSheet4-tab");
      await page.fill("#Edit4_2", "250");
      const sizes = await sizesOf(page, "ComboBox4_1");
      const rows = sizes.map((size) => [["Edit1_1", ""], ["Edit1_12", ""], ["Edit1_13", ""], ["Edit4_3", ""], flow as [string, string], ["ComboBox4_1", size]] as [string, string][]);
      const shown = await pageChecks(page, "TabSheet4", "BitBtn4", rows);
      expect(shown).toEqual(cliChecks(["table", "concrete-full", ...args, "--length", "250"]));
      expect(shown.some((c) => c.length > 0)).toBe(true);
    }),
  );

  test.each([
    { name: "mode 1, flow 0.35", mode: 1, field: "Edit5_1", option: "--flow", value: "0.35" },
    { name: "mode 2, gradient 0.004", mode: 2, field: "Edit5_5", option: "--slope", value: "0.004" },
    { name: "mode 3, velocity 1.3", mode: 3, field: "Edit5_4", option: "--velocity", value: "1.3" },
  ])("concrete-partial $name", ({ mode, field, option, value }) =>
    withPage(async (page) => {
      await page.click("#TabSheet5-tab");
      await page.check(`#RadioButton5_${mode}`);
      await page.fill("#Edit5_9", "80");
      const sizes = await sizesOf(page, "ComboBox5_2");
      const fills = ["0.30", "0.50", "0.95"];
      const rows = sizes.flatMap((size) => fills.map((fill) => [[field, value], ["ComboBox5_2", size], ["ComboBox5_3", fill]] as [string, string][]));
      const shown = await pageChecks(page, "TabSheet5", "BitBtn5_2", rows);
      const expected = sizes.flatMap((size) =>
        fills.map((fill) => cliChecks(["pipe", "concrete-partial", "--size", size, "--fill", fill, "--mode", String(mode), option, value, "--length", "80"])[0]),
      );
      expect(shown).toEqual(expected);
    }),
  );
});

// Concrete partly full, mode 2, DN 300, h/D 0.85, i 0.003: over the sewage fill limit.
async function overfullSewer(page: Page): Promise<void> {
  await page.click("#TabSheet5-tab");
  await page.check("#RadioButton5_2");
  await page.selectOption("#ComboBox5_2", "300");
  await page.selectOption("#ComboBox5_3", "0.85");
  await page.fill("#Edit5_5", "0.003");
  await page.click("#BitBtn5_2");
}

const markOf = (page: Page, id: string) =>
  page.evaluate((control) => {
    const e = document.getElementById(control)!;
    return { framed: e.classList.contains("checkfailed"), title: e.title, description: e.getAttribute("aria-description") ?? "" };
  }, id);

const copied = async (page: Page) => {
  await page.click("#GroupBox1", { button: "right" });
  await page.click("#CopyCalculation");
  return page.evaluate(() => (window as unknown as { varnholt: { app: { lastCopy: string } } }).varnholt.app.lastCopy.split("\n"));
};

describe("a failed check on the page", () => {
  test("frames the field, names the clause and limit in its tooltip and description, and is announced", () =>
    withPage(async (page) => {
      await overfullSewer(page);
      const fill = await markOf(page, "ComboBox5_3");
      const check = "GB 50014-2021 5.2.4 应: h/D 0.85 > 0.55 (unconfirmed)";
      expect(fill.framed).toBe(true);
      expect(fill.title.endsWith(`校核管道类别：污水\n${check}`)).toBe(true);
      expect(fill.description).toBe(fill.title);
      expect(await page.inputValue("#ComboBox5_3")).toBe("0.85");
      expect((await markOf(page, "Edit5_4")).framed).toBe(false);
      expect(await page.textContent("#Announcer")).toContain(check);
      const lines = await copied(page);
      expect(lines).toContain("校核管道类别\t污水");
      expect(lines).toContain(`${check}\t未通过`);
      expect(lines).toContain("GB 50014-2021 5.2.10 宜: DN 300 >= 300\t通过");
    }));

  test("the page menu's service, from Shift+F10, checks the calculation again", () =>
    withPage(async (page) => {
      await overfullSewer(page);
      await page.focus("#ComboBox5_3");
      await page.keyboard.press("Shift+F10");
      expect(await page.isVisible("#CopyMenu")).toBe(true);
      expect(await page.getAttribute("#Service-sewage", "aria-checked")).toBe("true");
      // Copy, the sheet, 污水, 雨水: three steps down.
      await page.keyboard.press("ArrowDown");
      await page.keyboard.press("ArrowDown");
      await page.keyboard.press("ArrowDown");
      await page.keyboard.press("Enter");
      expect(await page.isVisible("#CopyMenu")).toBe(false);
      // A storm pipe is checked flowing full, the sewage fill limit not at all.
      const fill = await markOf(page, "ComboBox5_3");
      expect(fill.framed).toBe(false);
      expect(fill.title).not.toContain("h/D 0.85");
      let lines = await copied(page);
      expect(lines).toContain("校核管道类别\t雨水");
      expect(lines).toContain("GB 50014-2021 5.2.5 宜: v full 0.6958 <= 5.0 (Q full 0.0492 m3/s)\t通过");
      expect(lines.join("\n")).not.toContain("h/D 0.85");
      await page.focus("#Edit5_5");
      await page.keyboard.press("ContextMenu");
      await page.click("#Service-none");
      lines = await copied(page);
      expect(lines).toContain("校核管道类别\t不校核");
      expect(lines.join("\n")).not.toContain("GB 50014");
      // The pressure pages offer no service.
      await page.click("#TabSheet1-tab");
      await page.click("#Panel1_1", { button: "right", position: { x: 100, y: 150 } });
      expect(await page.isVisible("#Service-sewage")).toBe(false);
    }));
});
