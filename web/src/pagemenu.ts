// SPDX-License-Identifier: MIT
// The page menu, as the window has it: a right click on a calculator page's background opens
// it where the pointer is; the Menu key and Shift+F10 on any control of the shown calculator
// page open it below the control; closing it gives the focus back to where it was. It offers
// "复制计算结果" (the page's last calculation as tab-separated text, "结果已过期，请重新计算" above
// it once an input or setting has changed since) and, on the concrete pages, the service that
// the design checks assume.

import { type CheckMarks, services, serviceText } from "./checks";
import type { CataloguePage, ServiceChoice } from "./core";

// One line of a page's copy, its text exactly as shown.
export interface ReportLine {
  section: "inputs" | "settings" | "results" | "checks";
  caption: string;
  value: string;
}

export interface PageReport {
  title: string;
  lines: ReportLine[];
  stale: boolean;
}

// What a stale copy says above its lines.
export const staleNotice = "结果已过期，请重新计算";

// Tabs and line breaks inside a text (pasted into a field) as spaces, so that every line stays
// one caption and one value.
const oneLine = (text: string) => text.replace(/[\t\n\r\u2028\u2029]/g, " ");

// The title, the stale notice when the report is stale, then "caption<TAB>value" lines.
export function reportText(report: PageReport): string {
  const lines = [oneLine(report.title)];
  if (report.stale) lines.push(staleNotice);
  for (const l of report.lines) lines.push(`${oneLine(l.caption)}\t${oneLine(l.value)}`);
  return lines.join("\n") + "\n";
}

export interface PageMenuHost {
  readonly doc: Document;
  readonly pages: CataloguePage[];
  readonly marks: CheckMarks;
  el<T extends HTMLElement = HTMLElement>(id: string): T;
  shownSheet(): string;
  // The page's lines as the form shows it now: inputs, settings, results.
  reportLines(page: CataloguePage): ReportLine[];
  copy(text: string): Promise<void>;
  // Asks the sheet's heading and prints the sheet of the page's last calculation.
  printSheet(page: CataloguePage): void;
  // The user chose another service for `page`: check its last calculation again.
  serviceChosen(page: CataloguePage): void;
}

export class PageMenu {
  private readonly menu: HTMLElement;
  private readonly item: HTMLButtonElement;
  private readonly sheetItem: HTMLButtonElement;
  private readonly serviceItems: HTMLButtonElement[] = [];
  private readonly chosen = new Map<string, ServiceChoice>();
  // The report lines of each page's last calculation, taken when it ended.
  private readonly records = new Map<string, ReportLine[]>();
  private page: CataloguePage | undefined;
  private opener: HTMLElement | null = null;

  constructor(private readonly host: PageMenuHost) {
    this.menu = host.el("CopyMenu");
    this.item = host.el<HTMLButtonElement>("CopyCalculation");
    this.sheetItem = host.el<HTMLButtonElement>("PrintSheet");
    for (const s of services) {
      const item = host.doc.createElement("button");
      item.type = "button";
      item.id = `Service-${s.choice}`;
      item.setAttribute("role", "menuitemradio");
      item.textContent = `校核：${s.text}`;
      item.addEventListener("click", () => this.choose(s.choice));
      this.menu.append(item);
      this.serviceItems.push(item);
    }
  }

  // The service that the page's checks assume: the one chosen in its menu, else its own.
  service(page: CataloguePage): ServiceChoice | "" {
    return page.service ? (this.chosen.get(page.tab) ?? page.service) : "";
  }

  serviceWord(page: CataloguePage): string {
    const s = this.service(page);
    return s ? serviceText(s) : "";
  }

  // What the copy prints from now on: the page as its calculation left it, with its checks.
  record(page: CataloguePage): void {
    this.records.set(page.name, [...this.host.reportLines(page), ...this.checkLines(page)]);
  }

  // The page's last checks replaced by those under another service.
  recheck(page: CataloguePage): void {
    const recorded = this.records.get(page.name);
    if (recorded) this.records.set(page.name, [...recorded.filter((l) => l.section !== "checks"), ...this.checkLines(page)]);
  }

  private checkLines(page: CataloguePage): ReportLine[] {
    return this.host.marks.copyLines(page).map((line) => {
      const [caption, value] = line.split("\t");
      return { section: "checks", caption, value };
    });
  }

  // The lines of the page's last calculation, stale when its inputs or settings have changed
  // since; the page as it stands when it has not been calculated.
  report(page: CataloguePage): PageReport {
    const now = this.host.reportLines(page);
    const recorded = this.records.get(page.name);
    if (!recorded) return { title: page.caption, lines: now, stale: false };
    const given = (lines: ReportLine[]) =>
      JSON.stringify(lines.filter((l) => l.section === "inputs" || l.section === "settings").map((l) => [l.section, l.caption, l.value]));
    return { title: page.caption, lines: recorded, stale: given(recorded) !== given(now) };
  }

  copyText(page: CataloguePage): string {
    return reportText(this.report(page));
  }

  wire(): void {
    const { doc } = this.host;
    for (const p of this.host.pages) {
      this.host.el(p.tab).addEventListener("contextmenu", (e) => {
        if ((e.target as HTMLElement).closest("input, select, button, textarea")) return;
        e.preventDefault();
        this.open(p, e.clientX, e.clientY);
      });
    }
    this.host.el("Form1").addEventListener("keydown", (e) => {
      const plain = !e.ctrlKey && !e.altKey && !e.metaKey;
      const fromKeyboard = plain && ((e.key === "ContextMenu" && !e.shiftKey) || (e.key === "F10" && e.shiftKey));
      if (!fromKeyboard) return;
      const control = e.target as HTMLElement;
      const p = this.host.pages.find((q) => q.tab === this.host.shownSheet() && this.host.el(q.tab).contains(control));
      if (!p || control === this.host.el(p.tab)) return;
      e.preventDefault();
      const box = control.getBoundingClientRect();
      this.open(p, box.left, box.bottom);
    });
    this.item.addEventListener("click", () => {
      const page = this.page;
      this.close(true);
      if (page) void this.host.copy(this.copyText(page));
    });
    this.sheetItem.addEventListener("click", () => {
      const page = this.page;
      this.close(false);
      if (page) this.host.printSheet(page);
    });
    this.menu.addEventListener("keydown", (e) => this.menuKey(e));
    doc.addEventListener("pointerdown", (e) => {
      if (!this.menu.contains(e.target as Node)) this.close(false);
    });
  }

  private open(page: CataloguePage, x: number, y: number): void {
    this.page = page;
    const { doc } = this.host;
    this.opener = doc.activeElement instanceof HTMLElement ? doc.activeElement : null;
    const chosen = this.service(page);
    services.forEach((s, k) => {
      this.serviceItems[k].hidden = !page.service;
      this.serviceItems[k].setAttribute("aria-checked", String(s.choice === chosen));
    });
    this.menu.hidden = false;
    // Within the viewport, as a menu near the window's edge opens inwards.
    const view = doc.documentElement;
    const box = this.menu.getBoundingClientRect();
    this.menu.style.left = `${Math.max(0, Math.min(x, view.clientWidth - box.width))}px`;
    this.menu.style.top = `${Math.max(0, Math.min(y, view.clientHeight - box.height))}px`;
    this.item.focus();
  }

  private close(refocus: boolean): void {
    if (this.menu.hidden) return;
    this.menu.hidden = true;
    if (refocus) this.opener?.focus();
  }

  // Up and Down walk the entries, Escape closes the menu; Enter takes the focused entry.
  private menuKey(e: KeyboardEvent): void {
    if (e.key === "Escape") {
      e.preventDefault();
      this.close(true);
      return;
    }
    if (e.key !== "ArrowDown" && e.key !== "ArrowUp") return;
    e.preventDefault();
    const items = [this.item, this.sheetItem, ...this.serviceItems].filter((i) => !i.hidden);
    const at = items.indexOf(this.host.doc.activeElement as HTMLButtonElement);
    items[(at + (e.key === "ArrowDown" ? 1 : -1) + items.length) % items.length].focus();
  }

  private choose(choice: ServiceChoice): void {
    const page = this.page;
    this.close(true);
    if (!page) return;
    this.chosen.set(page.tab, choice);
    this.host.serviceChosen(page);
  }
}
