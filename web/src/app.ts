// SPDX-License-Identifier: MIT
// The window's behaviour on the rendered form: the OK buttons run their page's procedure in
// the core and replay its outcome into the fields and the message box; the flow panel, the
// partial-flow modes, the settings page, Enter for OK, the tabs and the copy of a page.

import type { Core, PageOutcome, SettingsTexts } from "./core";
import { calculatorPages, flowPanel, flowPanelControls, type CalculatorPage } from "./pages";
import { MessageBox } from "./messagebox";

// The user's separators, as the window takes them from the regional settings.
export interface NumberLocale {
  decimalSeparator: string;
  thousandSeparator: string;
}

export function localeOf(language: string): NumberLocale {
  const parts = new Intl.NumberFormat(language, { useGrouping: true }).formatToParts(1234567.5);
  const decimal = parts.find((p) => p.type === "decimal")?.value ?? ".";
  const group = parts.find((p) => p.type === "group")?.value ?? ",";
  return { decimalSeparator: decimal, thousandSeparator: group };
}

// The program's own number texts (the fill-ratio entries, the default local-loss ratio) are
// written with a point and shown with the user's separator, so that they read back.
export function localNumberText(pointText: string, locale: NumberLocale): string {
  return pointText.split(".").join(locale.decimalSeparator);
}

export class App {
  private readonly box: MessageBox;
  private readonly announcer: HTMLElement;
  private readonly defaults = new Map<string, string | boolean>();

  constructor(
    private readonly doc: Document,
    private readonly core: Core,
    private readonly locale: NumberLocale,
  ) {
    this.box = new MessageBox(doc);
    this.announcer = this.el("Announcer");
  }

  el<T extends HTMLElement = HTMLElement>(id: string): T {
    const e = this.doc.getElementById(id);
    if (!e) throw new Error(`no control ${id}`);
    return e as T;
  }

  input(id: string): HTMLInputElement | HTMLSelectElement {
    return this.el<HTMLInputElement | HTMLSelectElement>(id);
  }

  start(): void {
    this.localise();
    this.rememberDefaults();
    this.wireTabs();
    this.wirePages();
    this.wireFlowPanel();
    this.wirePartialModes();
    this.wireSettings();
    this.wireKeyboard();
    this.wireCopy();
    this.startNotices();
    // The keyboard starts on the tab control, as in the window.
    this.tabs().find((t) => t.tabIndex === 0)?.focus();
    const root = this.doc.documentElement;
    root.dataset.readyAt = String(this.doc.defaultView?.performance.now() ?? 0);
    root.dataset.ready = "true";
  }

  // --- the settings page -------------------------------------------------------------------

  settings(): SettingsTexts {
    return {
      localLossRatio: this.input("Edit7_1").value,
      wallThickness: this.input("Edit7_2").value,
      formula: this.el<HTMLInputElement>("RadioButton7_2").checked ? "hazen-williams" : "shevelev",
      rating: this.el<HTMLInputElement>("RadioButton7_4").checked ? "1.00" : "0.63",
      pattern: this.input("ComboBox7_1").value,
      decimalSeparator: this.locale.decimalSeparator,
      thousandSeparator: this.locale.thousandSeparator,
    };
  }

  private localise(): void {
    const ratio = this.input("Edit7_1");
    ratio.value = localNumberText(ratio.value, this.locale);
    const fill = this.el<HTMLSelectElement>("ComboBox5_3");
    for (const option of Array.from(fill.options)) option.text = localNumberText(option.text, this.locale);
  }

  private rememberDefaults(): void {
    for (const id of ["Edit7_1", "Edit7_2", "ComboBox7_1"]) this.defaults.set(id, this.input(id).value);
    for (const id of ["RadioButton7_1", "RadioButton7_2", "RadioButton7_3", "RadioButton7_4"])
      this.defaults.set(id, this.el<HTMLInputElement>(id).checked);
  }

  private wireSettings(): void {
    this.el("Button7_1").addEventListener("click", () => {
      // In the window's order: ratio, wall, the formula and rating buttons, the pattern.
      for (const id of ["Edit7_1", "Edit7_2"]) this.input(id).value = this.defaults.get(id) as string;
      for (const id of ["RadioButton7_1", "RadioButton7_2", "RadioButton7_3", "RadioButton7_4"])
        this.el<HTMLInputElement>(id).checked = this.defaults.get(id) as boolean;
      this.input("ComboBox7_1").value = this.defaults.get("ComboBox7_1") as string;
    });
    const wall = this.input("Edit7_2") as HTMLInputElement;
    const step = (by: number) => {
      const shown = Number.parseInt(wall.value, 10);
      const from = Number.isFinite(shown) ? shown : 10;
      wall.value = String(Math.min(14, Math.max(4, from + by)));
    };
    const updown = this.el("UpDown1");
    updown.querySelector(".up")!.addEventListener("click", () => step(1));
    updown.querySelector(".down")!.addEventListener("click", () => step(-1));
    wall.addEventListener("keydown", (e) => {
      if (e.key === "ArrowUp" || e.key === "ArrowDown") {
        e.preventDefault();
        step(e.key === "ArrowUp" ? 1 : -1);
      }
    });
  }

  // --- pages and tabs ----------------------------------------------------------------------

  private tabs(): HTMLElement[] {
    return Array.from(this.el("PageControl1").querySelectorAll<HTMLElement>('[role="tab"]'));
  }

  shownSheet(): string {
    const tab = this.tabs().find((t) => t.getAttribute("aria-selected") === "true");
    return tab?.getAttribute("aria-controls") ?? "";
  }

  showPage(sheet: string): void {
    const before = this.shownSheet();
    if (before === sheet) return;
    for (const tab of this.tabs()) {
      const mine = tab.getAttribute("aria-controls") === sheet;
      tab.setAttribute("aria-selected", String(mine));
      tab.tabIndex = mine ? 0 : -1;
      this.el(tab.getAttribute("aria-controls")!).hidden = !mine;
    }
    // The partial-flow page has a flow field of its own: the panel's inputs rest meanwhile.
    if (before === "TabSheet5" || sheet === "TabSheet5") {
      const disabled = sheet === "TabSheet5";
      for (const id of flowPanelControls) {
        const c = this.el(id);
        if (c instanceof HTMLInputElement || c instanceof HTMLButtonElement) c.disabled = disabled;
        else c.classList.toggle("disabled", disabled);
      }
    }
  }

  private wireTabs(): void {
    const tabs = this.tabs();
    tabs.forEach((tab, i) => {
      tab.addEventListener("click", () => this.showPage(tab.getAttribute("aria-controls")!));
      tab.addEventListener("keydown", (e) => {
        const next = e.key === "ArrowRight" ? i + 1 : e.key === "ArrowLeft" ? i - 1 : -2;
        if (next === -2) return;
        e.preventDefault();
        const to = tabs[(next + tabs.length) % tabs.length];
        this.showPage(to.getAttribute("aria-controls")!);
        to.focus();
      });
    });
    // The notice area's own tabs.
    const notices = Array.from(this.el("PageControl2").querySelectorAll<HTMLElement>('[role="tab"]'));
    for (const tab of notices)
      tab.addEventListener("click", () => {
        for (const other of notices) {
          const mine = other === tab;
          other.setAttribute("aria-selected", String(mine));
          other.tabIndex = mine ? 0 : -1;
          this.el(other.getAttribute("aria-controls")!).hidden = !mine;
        }
      });
  }

  private wirePages(): void {
    for (const page of calculatorPages) this.el(page.ok).addEventListener("click", () => this.calculate(page));
  }

  // Reads the page's texts, runs its procedure and replays what it wrote and told.
  calculate(page: CalculatorPage): PageOutcome {
    const v = (id: string) => this.input(id).value;
    const texts = page.partial
      ? {
          flowM3s: v(page.partial.flow),
          velocity: v(page.partial.velocity),
          gradient: v(page.partial.gradient),
          fillRatio: this.pointText(page.partial.fillRatio),
          mode: page.partial.modes.findIndex((m) => this.el<HTMLInputElement>(m).checked) + 1,
        }
      : {
          flowM3h: v(flowPanel.m3h),
          flowM3s: v(flowPanel.m3s),
          flowLs: v(flowPanel.ls),
          gradient: page.gradientInput ? v(page.gradientInput) : "",
        };
    const outcome = this.core.calculate(
      page.procedure,
      { ...texts, size: v(page.size), length: v(page.length) },
      this.settings(),
    );
    this.replay(outcome, page.fields);
    return outcome;
  }

  // A fill ratio is picked from the list as shown; the core reads it with the page's separator.
  private pointText(id: string): string {
    const list = this.el<HTMLSelectElement>(id);
    return list.selectedIndex > 0 ? list.options[list.selectedIndex].text : "";
  }

  private replay(outcome: PageOutcome, fields: Partial<Record<string, string>>): void {
    const written: string[] = [];
    for (const event of outcome.events) {
      if (event.kind === "notice") {
        this.box.show(event.text);
        continue;
      }
      const id = fields[event.field];
      if (!id) continue;
      this.input(id).value = event.text;
      written.push(`${this.captionOf(id)} ${event.text}`);
    }
    if (outcome.end !== "done") {
      this.box.show(outcome.message, outcome.end === "error");
      this.announce(outcome.message);
    } else {
      this.announce(written.join("，"));
    }
  }

  private announce(text: string): void {
    // A new text node each time, so that a repeated result is read again.
    this.announcer.textContent = "";
    this.announcer.append(this.doc.createTextNode(text));
  }

  // The caption of a control as its labels name it, without the trailing colon.
  captionOf(id: string): string {
    const control = this.el(id);
    const labelled = control.getAttribute("aria-labelledby");
    const text = labelled
      ? labelled
          .split(" ")
          .map((l) => (this.el(l).textContent ?? "").trim().replace(/[：:]+$/, ""))
          .join(" ")
      : (control.getAttribute("aria-label") ?? id);
    return text.trim();
  }

  // --- the flow panel ----------------------------------------------------------------------

  private wireFlowPanel(): void {
    this.el("Button1").addEventListener("click", () => {
      for (const id of [flowPanel.m3h, flowPanel.m3s, flowPanel.ls]) this.input(id).value = "";
    });
    this.el("Button2").addEventListener("click", () => {
      const outcome = this.core.calculate(
        "flow",
        { flowM3h: this.input(flowPanel.m3h).value, flowM3s: this.input(flowPanel.m3s).value, flowLs: this.input(flowPanel.ls).value },
        this.settings(),
      );
      this.replay(outcome, { FlowM3h: flowPanel.m3h, FlowM3s: flowPanel.m3s, FlowLs: flowPanel.ls });
    });
    // A click into a flow field selects its whole text, as does entering any field by the
    // keyboard.
    for (const id of [flowPanel.m3h, flowPanel.m3s, flowPanel.ls]) {
      const field = this.input(id) as HTMLInputElement;
      field.addEventListener("click", () => field.select());
    }
    let byKeyboard = false;
    this.doc.addEventListener("keydown", (e) => {
      if (e.key === "Tab") byKeyboard = true;
    });
    this.doc.addEventListener("pointerdown", () => (byKeyboard = false));
    this.doc.addEventListener("focusin", (e) => {
      const t = e.target;
      if (byKeyboard && t instanceof HTMLInputElement && t.type === "text") t.select();
    });
    this.el("BitBtn0").addEventListener("click", () => this.doc.defaultView?.close());
  }

  // --- the partial-flow modes ----------------------------------------------------------------

  private wirePartialModes(): void {
    const page = calculatorPages.find((p) => p.partial)!;
    const partial = page.partial!;
    partial.modes.forEach((id, i) => {
      this.el(id).addEventListener("click", () => {
        const on = this.core.partialModeInputs(i + 1);
        this.input(partial.flow).disabled = !on.flow;
        this.input(page.size).disabled = !on.size;
        this.input(partial.fillRatio).disabled = !on.fillRatio;
        this.input(partial.velocity).disabled = !on.velocity;
        this.input(partial.gradient).disabled = !on.gradient;
      });
    });
  }

  // --- the keyboard --------------------------------------------------------------------------

  private wireKeyboard(): void {
    this.el("Form1").addEventListener("keydown", (e) => {
      if (e.key !== "Enter" || e.shiftKey || e.ctrlKey || e.altKey || e.metaKey || e.isComposing) return;
      const t = e.target as HTMLElement;
      if (t instanceof HTMLButtonElement || t instanceof HTMLTextAreaElement) return;
      // Enter picks from an open list first; a closed list, a field or a radio button runs OK.
      const page = calculatorPages.find((p) => p.sheet === this.shownSheet());
      if (!page) return;
      e.preventDefault();
      this.el<HTMLButtonElement>(page.ok).click();
    });
    // C alone on the tab control or a button closes, as Alt+C does anywhere (accesskey).
    this.el("Form1").addEventListener("keydown", (e) => {
      const t = e.target as HTMLElement;
      if ((e.key === "c" || e.key === "C") && !e.ctrlKey && !e.altKey && !e.metaKey)
        if (t instanceof HTMLButtonElement || (t instanceof HTMLInputElement && t.type === "radio")) {
          this.el("BitBtn0").click();
        }
    });
  }

  // --- copy ----------------------------------------------------------------------------------

  // The page's caption, then "caption<TAB>value" lines: the inputs (the flow panel's first),
  // the settings that its calculation reads and the results, every text as shown.
  copyText(page: CalculatorPage): string {
    const groupValue = (id: string) => {
      const checked = this.el(id).querySelector<HTMLInputElement>("input:checked");
      return checked ? (checked.parentElement?.textContent ?? "").trim() : "";
    };
    const line = (id: string) => {
      const c = this.el(id);
      if (c.getAttribute("role") === "group")
        return `${(this.el(`${id}-caption`).textContent ?? "").replace(/[：:]+$/, "")}\t${groupValue(id)}`;
      return `${this.captionOf(id)}\t${(c as HTMLInputElement).value}`;
    };
    const lines = [this.el(`${page.sheet}-tab`).textContent ?? ""];
    if (page.usesFlowPanel) for (const id of [flowPanel.m3h, flowPanel.m3s, flowPanel.ls]) lines.push(line(id));
    const enabled = (id: string) => !(this.el(id) as HTMLInputElement).disabled;
    for (const row of page.rows) {
      if (row.kind === "mode") lines.push(`计算类型\t${groupValue(row.id)}`);
      else if (row.kind === "input" || (row.kind === "bymode" && enabled(row.id))) lines.push(line(row.id));
    }
    for (const id of page.settings) lines.push(line(id));
    for (const row of page.rows)
      if (row.kind === "result" || (row.kind === "bymode" && !enabled(row.id))) lines.push(line(row.id));
    return lines.join("\n") + "\n";
  }

  private wireCopy(): void {
    const menu = this.el("CopyMenu");
    const item = this.el<HTMLButtonElement>("CopyCalculation");
    let page: CalculatorPage | undefined;
    const close = () => (menu.hidden = true);
    for (const p of calculatorPages) {
      this.el(p.sheet).addEventListener("contextmenu", (e) => {
        const t = e.target as HTMLElement;
        if (t.closest("input, select, button, textarea")) return;
        e.preventDefault();
        page = p;
        menu.style.left = `${e.clientX}px`;
        menu.style.top = `${e.clientY}px`;
        menu.hidden = false;
        item.focus();
      });
    }
    item.addEventListener("click", () => {
      close();
      if (page) void this.copy(this.copyText(page));
    });
    menu.addEventListener("keydown", (e) => {
      if (e.key === "Escape") close();
    });
    this.doc.addEventListener("pointerdown", (e) => {
      if (!menu.contains(e.target as Node)) close();
    });
  }

  private async copy(text: string): Promise<void> {
    this.lastCopy = text;
    try {
      await this.doc.defaultView!.navigator.clipboard.writeText(text);
    } catch {
      // A page opened from disk may have no clipboard access: a hidden text area serves.
      const area = this.doc.createElement("textarea");
      area.value = text;
      this.doc.body.append(area);
      area.select();
      this.doc.execCommand("copy");
      area.remove();
    }
  }

  lastCopy = "";

  // --- the notice area ---------------------------------------------------------------------

  // Every 100 ms each notice text moves up by one pixel; past -450 it starts again at 140.
  private startNotices(): void {
    const memos = ["Memo1", "Memo2"].map((id) => this.el(id));
    const tops = memos.map((m) => Number.parseInt(getComputedStyle(m).getPropertyValue("--y"), 10) || 0);
    const reduce = this.doc.defaultView?.matchMedia?.("(prefers-reduced-motion: reduce)").matches;
    if (reduce) return;
    this.doc.defaultView!.setInterval(() => {
      memos.forEach((m, i) => {
        tops[i] -= 1;
        if (tops[i] < -450) tops[i] = 140;
        m.style.setProperty("--y", `${tops[i]}px`);
      });
    }, 100);
  }
}

export function startApp(doc: Document, core: Core): App {
  const app = new App(doc, core, localeOf(doc.defaultView?.navigator.language ?? "en"));
  app.start();
  return app;
}
