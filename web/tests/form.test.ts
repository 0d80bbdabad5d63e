// SPDX-License-Identifier: MIT
// The form rendered as HTML: every control of the window under its objectName, and in each
// page the controls in the order of the window's tab stops, so that the keyboard walks the
// window's chain through a form whose controls are placed absolutely.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, test } from "vitest";
import { renderForm, type Form, type Widget } from "../src/form";
import { buildDir } from "./browser";

const form: Form = JSON.parse(readFileSync(join(buildDir, "form.json"), "utf8"));
const html = renderForm(form, { lists: {}, pictures: {} });

function find(w: Widget, name: string): Widget | undefined {
  if (w.name === name) return w;
  for (const c of w.children ?? []) {
    const hit = find(c, name);
    if (hit) return hit;
  }
  return undefined;
}

function names(w: Widget): string[] {
  return [w.name, ...(w.children ?? []).flatMap(names)];
}

// The ids of the controls that take the keyboard, in document order.
function controlsInOrder(markup: string): string[] {
  return Array.from(markup.matchAll(/<(input|select|textarea|button)\b[^>]*\bid="([^"]+)"/g), (m) => m[2]).filter(
    (id) => !id.startsWith("MessageBox"),
  );
}

const pages = find(form, "PageControl1")!.children!.map((p) => p.name);
const sheetStart = (sheet: string) => html.indexOf(`role="tabpanel" class="sheet" id="${sheet}"`);

// The markup of a page of PageControl1, up to the next page (the flow panel after the last).
function sheetMarkup(sheet: string): string {
  const next = pages[pages.indexOf(sheet) + 1];
  return html.slice(sheetStart(sheet), next ? sheetStart(next) : html.indexOf('id="Panel1"'));
}

describe("the rendered form", () => {
  test("every control of the window is an element with its objectName as id", () => {
    const kinds = new Set(["QLineEdit", "QComboBox", "QPushButton", "QRadioButton", "QPlainTextEdit", "QGroupBox", "QFrame"]);
    const wanted = names(form).filter((n) => kinds.has(find(form, n)!.class));
    const ids = new Set(Array.from(html.matchAll(/\bid="([^"]+)"/g), (m) => m[1]));
    expect(wanted.filter((n) => !ids.has(n))).toEqual([]);
    expect(ids.has("PageControl1") && ids.has("TabSheet1") && ids.has("TabSheet8")).toBe(true);
  });

  test.each(pages)("%s: its controls stand in the order of the tab stops", (sheet) => {
    const inSheet = new Set(names(find(form, sheet)!));
    const stops = form.tabstops.filter((n) => inSheet.has(n) && n !== "PageControl2");
    expect(controlsInOrder(sheetMarkup(sheet)).filter((id) => !id.endsWith("-tab"))).toEqual(stops);
  });

  test("the page tabs come first, the flow panel after the pages", () => {
    const all = controlsInOrder(html);
    expect(all[0]).toBe("TabSheet1-tab");
    const panel = ["Edit1_1", "Edit1_12", "Edit1_13", "Button1", "Button2", "BitBtn0"];
    const at = all.indexOf("Edit1_1");
    expect(all.slice(at, at + panel.length)).toEqual(panel);
    expect(at).toBeGreaterThan(all.indexOf("Memo2"));
  });
});
