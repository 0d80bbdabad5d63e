// SPDX-License-Identifier: MIT
// The page menu, as the window has it: a right click on a calculator page's background, or
// Shift+F10 or the Menu key on any of its controls, offers "复制计算结果" (the page's last
// calculation as tab-separated text, "结果已过期，请重新计算" above it once a field or setting has
// changed since) and, on the concrete pages, the service that the design checks assume.

import { CheckMarks, services, serviceText } from "./checks";
import type { CataloguePage, ServiceChoice } from "./core";

// What a copy holds: the page's caption, its inputs, its settings, its results.
export interface CopySections {
  title: string;
  inputs: string[];
  settings: string[];
  results: string[];
}

export const staleNotice = "结果已过期，请重新计算";

export interface PageMenuHost {
  doc: Document;
  pages: CataloguePage[];
  marks: CheckMarks;
  sections(page: CataloguePage): CopySections;
  copy(text: string): Promise<void>;
  // The user chose another service for `page`: check its last calculation again.
  serviceChosen(page: CataloguePage): void;
}

export class PageMenu {
  private readonly menu: HTMLElement;
  private readonly copyItem: HTMLButtonElement;
  private readonly serviceItems: HTMLButtonElement[] = [];
  private readonly chosen = new Map<string, ServiceChoice>();
  private readonly recorded = new Map<string, CopySections>();
  private page: CataloguePage | undefined;
  private returnFocus: HTMLElement | null = null;
  private openedByKey = 0;

  constructor(private readonly host: PageMenuHost) {
    const doc = host.doc;
    this.menu = doc.getElementById("CopyMenu")!;
    this.copyItem = doc.getElementById("CopyCalculation") as HTMLButtonElement;
    for (const s of services) {
      const item = doc.createElement("button");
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

  // Keeps what the page's calculation read and wrote, for the copy.
  record(page: CataloguePage): void {
    this.recorded.set(page.tab, this.host.sections(page));
  }

  // The copy: the last calculation's lines (stale when the inputs or settings now differ),
  // or the page as it stands before any.
  copyText(page: CataloguePage): string {
    const now = this.host.sections(page);
    const kept = this.recorded.get(page.tab);
    const shown = kept ?? now;
    const same = (a: string[], b: string[]) => a.length === b.length && a.every((x, i) => x === b[i]);
    const stale = kept !== undefined && !(same(kept.inputs, now.inputs) && same(kept.settings, now.settings));
    const lines = [shown.title, ...(stale ? [staleNotice] : []), ...shown.inputs, ...shown.settings, ...shown.results];
    if (kept) lines.push(...this.host.marks.copyLines(page));
    return lines.join("\n") + "\n";
  }

  wire(): void {
    const doc = this.host.doc;
    for (const p of this.host.pages) {
      const sheet = doc.getElementById(p.tab)!;
      sheet.addEventListener("contextmenu", (e) => {
        if (!this.menu.hidden && Date.now() - this.openedByKey < 500) {
          e.preventDefault(); // the browser's own menu of the key that opened this one
          this.openedByKey = 0;
          return;
        }
        if ((e.target as HTMLElement).closest("input, select, button, textarea")) return;
        e.preventDefault();
        this.open(p, e.clientX, e.clientY);
      });
      sheet.addEventListener("keydown", (e) => {
        const key = e.key === "ContextMenu" || (e.key === "F10" && e.shiftKey && !e.ctrlKey && !e.altKey);
        if (!key) return;
        e.preventDefault();
        const control = e.target as HTMLElement;
        const box = control.getBoundingClientRect();
        this.openedByKey = Date.now();
        this.open(p, box.left, box.bottom);
      });
    }
    this.copyItem.addEventListener("click", () => {
      const page = this.page;
      this.close();
      if (page) void this.host.copy(this.copyText(page));
    });
    this.menu.addEventListener("keydown", (e) => this.menuKey(e));
    doc.addEventListener("pointerdown", (e) => {
      if (!this.menu.hidden && !this.menu.contains(e.target as Node)) this.close(false);
    });
  }

  private open(page: CataloguePage, x: number, y: number): void {
    this.page = page;
    this.returnFocus = this.host.doc.activeElement as HTMLElement | null;
    const chosen = this.service(page);
    services.forEach((s, k) => {
      const item = this.serviceItems[k];
      item.hidden = !page.service;
      item.setAttribute("aria-checked", String(s.choice === chosen));
    });
    this.menu.hidden = false;
    // Within the viewport, as a menu near the window's edge opens inwards.
    const view = this.host.doc.documentElement;
    const box = this.menu.getBoundingClientRect();
    this.menu.style.left = `${Math.max(0, Math.min(x, view.clientWidth - box.width))}px`;
    this.menu.style.top = `${Math.max(0, Math.min(y, view.clientHeight - box.height))}px`;
    this.copyItem.focus();
  }

  private close(refocus = true): void {
    this.menu.hidden = true;
    if (refocus) this.returnFocus?.focus();
  }

  private items(): HTMLButtonElement[] {
    return [this.copyItem, ...this.serviceItems].filter((i) => !i.hidden);
  }

  // Up and Down walk the entries, Escape closes the menu; Enter takes the focused entry.
  private menuKey(e: KeyboardEvent): void {
    if (e.key === "Escape") {
      e.preventDefault();
      this.close();
      return;
    }
    if (e.key !== "ArrowDown" && e.key !== "ArrowUp") return;
    e.preventDefault();
    const items = this.items();
    const at = items.indexOf(this.host.doc.activeElement as HTMLButtonElement);
    const step = e.key === "ArrowDown" ? 1 : -1;
    items[(at + step + items.length) % items.length].focus();
  }

  private choose(choice: ServiceChoice): void {
    const page = this.page;
    this.close();
    if (!page) return;
    this.chosen.set(page.tab, choice);
    this.host.serviceChosen(page);
  }
}
