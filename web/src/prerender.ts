// SPDX-License-Identifier: MIT
// Run by the build in Node: the form, its lists filled from the core, as the page's HTML.
import { renderForm, type Form } from "./form";
import { boxMarkup } from "./messagebox";
import type { Core } from "./core";
import { calculatorPages } from "./pages";

export function prerender(form: Form, core: Core, pictures: Record<string, string>): string {
  const lists: Record<string, string[]> = {};
  for (const page of calculatorPages) lists[page.size] = core.listEntries(page.procedure);
  for (const page of calculatorPages) if (page.partial) lists[page.partial.fillRatio] = core.listEntries("fill-ratio");
  const titles = new Map<string, string>();
  const walk = (w: Form["children"]) => {
    for (const c of w ?? []) {
      for (const p of c.children ?? []) if (p.title) for (const m of p.children ?? []) if (m.class === "QPlainTextEdit") titles.set(m.name, p.title);
      walk(c.children);
    }
  };
  walk(form.children);
  const names: Record<string, string> = {
    "UpDown1-up": "壁厚加一",
    "UpDown1-down": "壁厚减一",
  };
  for (const [memo, title] of titles) names[memo] = title;
  // The flow panel's caption stands before all three of its fields, each under its unit.
  const labelledBy = { Edit1_1: ["Label1_1", "Label1_11"], Edit1_12: ["Label1_1", "Label1_12"], Edit1_13: ["Label1_1", "Label1_13"] };
  return renderForm(form, { lists, pictures, names, labelledBy }) + boxMarkup;
}
