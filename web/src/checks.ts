// SPDX-License-Identifier: MIT
// The design checks on the page, as the window shows them: a field whose value fails a check
// is framed, and its tooltip and accessible description name the service that the checks
// assumed and each failed check's clause and limit; its text stays as the calculation wrote
// it. The checks themselves come from the core's record.

import type { CataloguePage, DesignCheck, ServiceChoice } from "./core";

// The services of the page menu, in its order, with the window's words.
export const services: { choice: ServiceChoice; text: string }[] = [
  { choice: "sewage", text: "污水" },
  { choice: "storm", text: "雨水" },
  { choice: "combined", text: "合流" },
  { choice: "none", text: "不校核" },
];

export const serviceText = (choice: ServiceChoice) => services.find((s) => s.choice === choice)?.text ?? "";

// The field that shows a checked quantity, by the catalogue's field key.
// The capacity flowing full (Q) is the size's: the size carries the flow.
const fieldOfQuantity: Record<DesignCheck["quantity"], string> = { v: "velocity", i: "gradient", "h/D": "fill", DN: "size", Q: "size" };

interface PageChecks {
  service: string; // the service's word; "" on a pressure page or after a refused calculation
  checks: DesignCheck[];
}

export class CheckMarks {
  private readonly own = new Map<HTMLElement, { title: string; description: string | null }>();
  private readonly last = new Map<string, PageChecks>();

  constructor(private readonly doc: Document) {}

  // Marks the page's fields that fail a check and clears the others; keeps the checks.
  show(page: CataloguePage, checks: DesignCheck[], service: string): void {
    this.last.set(page.tab, { service, checks });
    for (const field of page.fields) {
      const quantities = Object.entries(fieldOfQuantity).filter(([, key]) => key === field.key).map(([q]) => q);
      if (!quantities.length) continue;
      const failed = checks.filter((c) => !c.passed && quantities.includes(c.quantity)).map((c) => c.text);
      const lines = failed.length && service ? [`校核管道类别：${service}`, ...failed] : failed;
      const control = this.doc.getElementById(field.control);
      if (control) this.mark(control, lines);
    }
  }

  private mark(control: HTMLElement, lines: string[]): void {
    if (!this.own.has(control)) {
      if (!lines.length) return;
      this.own.set(control, { title: control.title, description: control.getAttribute("aria-description") });
    }
    const own = this.own.get(control)!;
    const text = lines.join("\n");
    control.classList.toggle("checkfailed", lines.length > 0);
    control.title = !text ? own.title : own.title ? `${own.title}\n${text}` : text;
    const description = !text ? own.description : own.description ? `${own.description}\n${text}` : text;
    if (description === null) control.removeAttribute("aria-description");
    else control.setAttribute("aria-description", description);
  }

  // The checks of the page's last calculation (of the page whose tab sheet is `tab`).
  checksOf(tab: string): DesignCheck[] {
    return this.last.get(tab)?.checks ?? [];
  }

  // The failed checks of the page's last calculation, for the live region.
  failed(page: CataloguePage): string[] {
    return (this.last.get(page.tab)?.checks ?? []).filter((c) => !c.passed).map((c) => c.text);
  }

  // The copy's lines of the page's last checks: the service, then each check with its result.
  copyLines(page: CataloguePage): string[] {
    const last = this.last.get(page.tab);
    if (!last) return [];
    const lines = last.service ? [`校核管道类别\t${last.service}`] : [];
    return lines.concat(last.checks.map((c) => `${c.text}\t${c.passed ? "通过" : "未通过"}`));
  }
}
