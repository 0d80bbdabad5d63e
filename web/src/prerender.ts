// SPDX-License-Identifier: MIT
// Run by the build in Node: the form as the page's HTML, its lists and its fields' captions
// from the core's catalogue.
import type { Core } from "./core";
import { renderForm, type Form, type Widget } from "./form";
import { boxMarkup } from "./messagebox";

export function prerender(form: Form, core: Core, pictures: Record<string, string>): string {
  const catalogue = core.catalogue();
  const lists: Record<string, string[]> = {};
  const labelledBy: Record<string, string[]> = {};
  // A group box's caption is the element "<name>-caption".
  const groups = new Set<string>();
  const collect = (w: Widget) => {
    if (w.class === "QGroupBox") groups.add(w.name);
    (w.children ?? []).forEach(collect);
  };
  collect(form);
  const caption = (id: string) => (groups.has(id) ? `${id}-caption` : id);

  for (const page of catalogue.pages)
    for (const f of page.fields) {
      if (f.key === "size") lists[f.control] = page.sizes;
      if (f.key === "fill") lists[f.control] = catalogue.fillRatios;
      if (f.captionControl) labelledBy[f.control] = [caption(f.captionControl)];
    }
  // The flow panel's caption stands before all three of its fields, each under its unit.
  for (const unit of catalogue.flowPanel.units) labelledBy[unit.control] = [catalogue.flowPanel.caption, unit.unitControl];
  for (const s of catalogue.settingsPage.settings) if (!s.options.length) labelledBy[s.control] = [caption(s.captionControl)];

  // The notice texts are named by their pages' captions, the wall's arrows by what they do.
  const names: Record<string, string> = { "UpDown1-up": "增加1", "UpDown1-down": "减少1" };
  const walk = (w: Widget) => {
    for (const c of w.children ?? []) {
      if (c.title) for (const m of c.children ?? []) if (m.class === "QPlainTextEdit") names[m.name] = c.title;
      walk(c);
    }
  };
  walk(form);
  return renderForm(form, { lists, pictures, labelledBy, names }) + boxMarkup;
}
