// SPDX-License-Identifier: MIT
// The page against the command line: for every size in every page's list, the same inputs
// typed into the page and given to varnholt-calc must show the same texts in every field,
// and the same message box text. The table is the one the window is held to.
import { execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import { join } from "node:path";
import type { Browser, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import type { Catalogue } from "../src/core";
import { launch, openPage, root } from "./browser";

const calc = process.env.VARNHOLT_CALC ?? join(root, "build", "varnholt-calc");

interface PageControls {
  tab: string;
  ok: string;
  sizeList: string;
  length: string;
  // The page's fields in the command line's column order (null where the page has none).
  fields: (string | null)[];
}

const columns = ["flow_m3h", "flow_m3s", "flow_ls", "gradient", "velocity", "friction_loss", "local_loss", "total_loss"];

// A page as the catalogue describes it: the controls that it writes, by column, the flow
// panel's for the pages that use it.
function controlsOf(catalogue: Catalogue, name: string): PageControls {
  const page = catalogue.pages.find((p) => p.name === name);
  if (!page) throw new Error(`no page ${name}`);
  const control = (key: string) => page.fields.find((f) => f.key === key)?.control ?? "";
  const fields = columns.map((key) => {
    const written = page.fields.find((f) => f.key === key && f.use !== "read");
    const unit = page.usesFlowPanel ? catalogue.flowPanel.units.find((u) => u.key === key) : undefined;
    return unit?.control ?? written?.control ?? null;
  });
  return { tab: page.tab, ok: page.okButton, sizeList: control("size"), length: control("length"), fields };
}

function catalogueOf(page: Page): Promise<Catalogue> {
  return page.evaluate(() => (window as unknown as { varnholt: { app: { catalogue: Catalogue } } }).varnholt.app.catalogue);
}

interface CliRun {
  status: number;
  rows: Record<string, string>[];
  err: string;
}

// One run of varnholt-calc with CSV output, as rows keyed by the header (no cell of these runs
// is quoted). The design checks are left out: the page's fields are compared, and a failed
// check would change the exit status.
function runCli(args: string[]): CliRun {
  let stdout = "";
  let stderr = "";
  let status = 0;
  try {
    stdout = execFileSync(calc, [...args, "--standard", "none", "--format", "csv"], { encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] });
  } catch (e) {
    const failed = e as { status: number; stdout: string; stderr: string };
    status = failed.status;
    stdout = failed.stdout;
    stderr = failed.stderr;
  }
  const lines = stdout.split("\r\n").filter((l) => l !== "");
  const header = (lines[0] ?? "").split(",");
  const rows = lines.slice(1).map((line) => {
    const cells = line.split(",");
    return Object.fromEntries(header.map((h, i) => [h, cells[i] ?? ""]));
  });
  return { status, rows, err: stderr };
}

// The settings page as the command line's options set it.
async function applySettings(page: Page, settings: string[]): Promise<void> {
  if (!settings.length) return;
  await page.click("#TabSheet8-tab");
  for (let k = 0; k + 1 < settings.length; k += 2) {
    const [option, value] = [settings[k], settings[k + 1]];
    if (option === "--formula") await page.check(value === "hazen-williams" ? "#RadioButton7_2" : "#RadioButton7_1");
    else if (option === "--wall") await page.fill("#Edit7_2", value);
    else if (option === "--local-ratio") await page.fill("#Edit7_1", value);
    else if (option === "--pattern") await page.fill("#ComboBox7_1", value);
    else throw new Error(`no page setting for ${option}`);
  }
}

interface Click {
  clear: string[]; // fields emptied first
  set: [string, string][]; // then these texts
  ok: string;
  read: (string | null)[];
}

interface Shown {
  fields: (string | null)[];
  boxes: string[];
}

// Every row's texts typed and OK clicked inside the page, as the window test sets texts and
// clicks; the fields and the boxes that each click showed.
async function clickRows(page: Page, clicks: Click[]): Promise<Shown[]> {
  return page.evaluate((all) => {
    const dialog = document.getElementById("MessageBox") as HTMLDialogElement;
    const text = document.getElementById("MessageBoxText")!;
    return all.map((c) => {
      for (const id of c.clear) (document.getElementById(id) as HTMLInputElement).value = "";
      for (const [id, value] of c.set) (document.getElementById(id) as HTMLInputElement).value = value;
      (document.getElementById(c.ok) as HTMLButtonElement).click();
      const boxes: string[] = [];
      while (dialog.open) {
        boxes.push(text.textContent ?? "");
        dialog.close();
      }
      return {
        fields: c.read.map((id) => (id ? (document.getElementById(id) as HTMLInputElement).value : null)),
        boxes,
      };
    });
  }, clicks);
}

function listEntries(page: Page, list: string): Promise<string[]> {
  return page.evaluate(
    (id) => Array.from((document.getElementById(id) as HTMLSelectElement).options, (o) => o.text).filter((t) => t !== ""),
    list,
  );
}

// What differs between one command-line row and the page after its click.
function differences(controls: PageControls, row: Record<string, string>, shown: Shown): string[] {
  const wrong: string[] = [];
  controls.fields.forEach((id, k) => {
    const cli = row[columns[k]] ?? "";
    if (!id) {
      if (cli !== "") wrong.push(`${columns[k]} is "${cli}" where the page has no field`);
    } else if (shown.fields[k] !== cli) {
      wrong.push(`${id}: page "${shown.fields[k]}", command line "${cli}"`);
    }
  });
  const expected = row.error ?? "";
  const boxes = shown.boxes;
  if (expected ? boxes.length !== 1 || boxes[0] !== expected : boxes.length !== 0)
    wrong.push(`boxes ${JSON.stringify(boxes)}, command line "${expected}"`);
  return wrong;
}

const variant = ["--formula", "hazen-williams", "--wall", "8", "--local-ratio", "0.45", "--pattern", "0.000000"];

let browser: Browser;
beforeAll(async () => {
  if (!existsSync(calc)) throw new Error(`${calc} is missing: build varnholt-calc (scripts/test) or set VARNHOLT_CALC`);
  browser = await launch();
});
afterAll(async () => {
  await browser?.close();
});

// Every control that the catalogue names is an element of the page of its kind, on its tab,
// and every caption is the text of its label.
test("the catalogue names the page's controls and captions", async () => {
  const page = await openPage(browser);
  try {
    const wrong = await page.evaluate(() => {
      const { catalogue } = (window as unknown as { varnholt: { app: { catalogue: Catalogue } } }).varnholt.app;
      const errors: string[] = [];
      const strip = (t: string) => t.trim().replace(/[：:]+$/, "").trim();
      for (const p of catalogue.pages) {
        const sheet = document.getElementById(p.tab);
        if (!sheet?.querySelector(`#${p.okButton}`)) errors.push(`${p.name}: no OK button ${p.okButton}`);
        if (document.getElementById(`${p.tab}-tab`)?.textContent !== p.caption) errors.push(`${p.name}: tab caption`);
        for (const f of p.fields) {
          const c = document.getElementById(f.control);
          if (!c || !sheet?.contains(c)) errors.push(`${p.name}: no ${f.control} on ${p.tab}`);
          else if (f.options.length ? c.querySelectorAll("input[type=radio]").length !== f.options.length : !/^(INPUT|SELECT)$/.test(c.tagName))
            errors.push(`${p.name}: ${f.control} is a ${c.tagName}`);
          if (f.captionControl && strip(document.getElementById(f.captionControl)?.textContent ?? "") !== f.caption)
            errors.push(`${p.name}: caption of ${f.control}`);
        }
      }
      return errors;
    });
    expect(wrong).toEqual([]);
  } finally {
    await page.context().close();
  }
});

describe("every size of the flow-panel pages", () => {
  const cases: { name: string; material: string; option: string; value: string; unit: string; settings: string[] }[] = [];
  for (const m of ["steel", "cast-iron", "asbestos-cement", "plastic", "upvc"]) {
    cases.push(
      { name: `${m} 36 m3/h`, material: m, option: "--flows", value: "36", unit: "m3/h", settings: [] },
      { name: `${m} 12.5 l/s`, material: m, option: "--flows", value: "12.5", unit: "l/s", settings: [] },
      { name: `${m} 0.75 m3/s`, material: m, option: "--flows", value: "0.75", unit: "m3/s", settings: [] },
      { name: `${m} 0.4 l/s, other settings`, material: m, option: "--flows", value: "0.4", unit: "l/s", settings: variant },
      { name: `${m} zero flow`, material: m, option: "--flows", value: "0", unit: "m3/h", settings: [] },
    );
  }
  cases.push(
    { name: "concrete-full 900 m3/h", material: "concrete-full", option: "--flows", value: "900", unit: "m3/h", settings: [] },
    { name: "concrete-full 2.5 m3/s", material: "concrete-full", option: "--flows", value: "2.5", unit: "m3/s", settings: [] },
    { name: "concrete-full 30 l/s, other settings", material: "concrete-full", option: "--flows", value: "30", unit: "l/s", settings: variant },
    { name: "concrete-full from the gradient", material: "concrete-full", option: "--slopes", value: "0.0025", unit: "m3/h", settings: [] },
  );

  test.each(cases)("$name", async ({ material, option, value, unit, settings }) => {
    const cli = runCli(["table", material, option, value, "--unit", unit, "--length", "250", ...settings]);
    const page = await openPage(browser);
    try {
      const controls = controlsOf(await catalogueOf(page), material);
      const sizes = await listEntries(page, controls.sizeList);
      expect(cli.rows.map((r) => r.size)).toEqual(sizes);
      await applySettings(page, settings);
      await page.click(`#${controls.tab}-tab`);
      await page.fill(`#${controls.length}`, "250");
      const fromFlow = option === "--flows";
      const flowField = unit === "m3/h" ? "Edit1_1" : unit === "m3/s" ? "Edit1_12" : "Edit1_13";
      const clicks: Click[] = sizes.map((size) => {
        const set: [string, string][] = [];
        if (fromFlow) set.push([flowField, value]);
        // The full-flow page reads its gradient field when no flow is given.
        if (material === "concrete-full") set.push([controls.fields[columns.indexOf("gradient")]!, fromFlow ? "" : value]);
        set.push([controls.sizeList, size]);
        return { clear: ["Edit1_1", "Edit1_12", "Edit1_13"], set, ok: controls.ok, read: controls.fields };
      });
      const shown = await clickRows(page, clicks);
      const wrong = shown.flatMap((s, k) => differences(controls, cli.rows[k], s).map((d) => `${sizes[k]}: ${d}`));
      expect(wrong).toEqual([]);
      // Exit status 1 and a message on standard error exactly when a row failed.
      const anyFailed = cli.rows.some((r) => (r.error ?? "") !== "");
      expect(cli.status).toBe(anyFailed ? 1 : 0);
      expect(cli.err === "").toBe(!anyFailed);
    } finally {
      await page.context().close();
    }
  });
});

describe("every size of the partly-full page", () => {
  const fills = ["0.30", "0.50", "0.95"];
  const cases = [
    { name: "mode 1, flow 0.35", mode: 1, value: "0.35", settings: [] as string[] },
    { name: "mode 1, flow 0.02, other settings", mode: 1, value: "0.02", settings: ["--local-ratio", "0.2", "--pattern", "0.########"] },
    { name: "mode 2, gradient 0.004", mode: 2, value: "0.004", settings: [] as string[] },
    { name: "mode 3, velocity 1.3", mode: 3, value: "1.3", settings: [] as string[] },
    { name: "mode 3, velocity 0.6, pattern 0.0", mode: 3, value: "0.6", settings: ["--pattern", "0.0"] },
  ];

  // Mode 1 through the table command (every size at three fill ratios), modes 2 and 3 through
  // the pipe command, size by size.
  test.each(cases)("$name", async ({ mode, value, settings }) => {
    const page = await openPage(browser);
    try {
      const catalogue = await catalogueOf(page);
      const controls = controlsOf(catalogue, "concrete-partial");
      const partial = catalogue.pages.find((p) => p.name === "concrete-partial")!;
      const field = (key: string) => partial.fields.find((f) => f.key === key)!;
      const sizes = await listEntries(page, controls.sizeList);
      await applySettings(page, settings);
      await page.click(`#${controls.tab}-tab`);
      await page.check(`#${field("mode").options[mode - 1]}`);
      await page.fill(`#${controls.length}`, "80");
      const [flow, gradient, velocity] = ["flow_m3s", "gradient", "velocity"].map((k) => field(k).control);
      const input = [flow, gradient, velocity][mode - 1];
      const option = ["--flow", "--slope", "--velocity"][mode - 1];
      let rows: Record<string, string>[] = [];
      if (mode === 1) {
        const table = runCli(["table", "concrete-partial", "--flows", value, "--fills", fills.join(","), "--length", "80", ...settings]);
        expect(table.status).toBe(0);
        expect(table.rows.length).toBe(sizes.length * fills.length);
        rows = table.rows;
      } else {
        for (const size of sizes)
          for (const fill of fills) {
            const pipe = runCli(["pipe", "concrete-partial", "--size", size, "--fill", fill, "--mode", String(mode), option, value, "--length", "80", ...settings]);
            expect(pipe.status).toBe(0);
            expect(pipe.rows.length).toBe(1);
            rows.push(pipe.rows[0]);
          }
      }
      const clicks: Click[] = sizes.flatMap((size) =>
        fills.map((fill) => ({
          clear: [flow, velocity, gradient],
          set: [[input, value], [controls.sizeList, size], [field("fill").control, fill]] as [string, string][],
          ok: controls.ok,
          read: controls.fields,
        })),
      );
      const shown = await clickRows(page, clicks);
      const where = sizes.flatMap((size) => fills.map((fill) => `${size} at ${fill}`));
      const wrong = shown.flatMap((s, k) => differences(controls, rows[k], s).map((d) => `${where[k]}: ${d}`));
      expect(wrong).toEqual([]);
    } finally {
      await page.context().close();
    }
  });
});
