// SPDX-License-Identifier: MIT
// The window's behaviour on the rendered form, driven by the core's page catalogue: the OK
// buttons run their page's procedure in the core and replay its outcome into the fields and
// the message box; the flow panel, the partial-flow modes, the settings page, Enter for OK,
// the tabs and the copy of a page.

import type { Catalogue, CataloguePage, Core, PageOutcome, PageTexts, SettingsTexts } from "./core";
import { PageSheets } from "./pagesheets";
import { addLineTab, type LineTab } from "./linetab";
import { CheckMarks } from "./checks";
import { localeOf, localNumberText, type NumberLocale } from "./locale";
import { MessageBox } from "./messagebox";
import { startNotices } from "./notices";
import { wirePatternList } from "./patternlist";
import { PageMenu, type ReportLine } from "./pagemenu";

// The flow panel's controls that rest while the partial-flow page is shown, in the window's
// order: the caption and unit labels, the two buttons, the three fields.
function restingFlowControls(catalogue: Catalogue): string[] {
  const panel = catalogue.flowPanel;
  return [
    panel.caption,
    ...panel.units.map((u) => u.unitControl),
    panel.clearButton,
    panel.convertButton,
    ...panel.units.map((u) => u.control),
  ];
}

const withoutColon = (text: string) => text.trim().replace(/[：:]+$/, "").trim();

export class App {
  private readonly box: MessageBox;
  private readonly announcer: HTMLElement;
  private readonly defaults = new Map<string, string | boolean>();
  readonly catalogue: Catalogue;
  readonly pages: CataloguePage[];
  readonly marks: CheckMarks;
  private readonly menu: PageMenu;
  // What each page's last calculation read, to check it again under another service.
  private readonly lastRead = new Map<string, { texts: PageTexts; settings: SettingsTexts }>();
  lastCopy = "";
  readonly sheets: PageSheets;

  constructor(
    readonly doc: Document,
    private readonly core: Core,
    private readonly locale: NumberLocale,
  ) {
    this.catalogue = core.catalogue();
    this.pages = this.catalogue.pages;
    this.box = new MessageBox(doc);
    this.announcer = this.el("Announcer");
    this.marks = new CheckMarks(doc);
    this.menu = new PageMenu(this);
    this.sheets = new PageSheets(doc, this.box, this.marks, this.menu, (page) => this.sheetLines(page));
  }

  el<T extends HTMLElement = HTMLElement>(id: string): T {
    const e = this.doc.getElementById(id);
    if (!e) throw new Error(`no control ${id}`);
    return e as T;
  }

  private field(id: string): HTMLInputElement | HTMLSelectElement {
    return this.el<HTMLInputElement | HTMLSelectElement>(id);
  }

  private checked(id: string): boolean {
    return this.el<HTMLInputElement>(id).checked;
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
    this.menu.wire();
    startNotices(this.doc, this.catalogue.settingsPage.notices.slice(1).map((id) => this.el(id)));
    this.fitTabs();
    // The keyboard starts on the tab control, as in the window.
    this.tabs().find((t) => t.tabIndex === 0)?.focus();
    const root = this.doc.documentElement;
    root.dataset.readyAt = String(this.doc.defaultView?.performance.now() ?? 0);
    root.dataset.ready = "true";
  }

  // Runs every page's procedure on its smallest and largest size, in each computing mode, and
  // reads every page's report lines, the results discarded: the first run of the code pays
  // for its compilation, which is better spent while the user reads the page than on the
  // first OK.
  warmUp(): void {
    const settings = { ...this.settings(), decimalSeparator: ".", thousandSeparator: "," };
    for (const page of this.catalogue.pages)
      for (const size of [page.sizes[0], page.sizes[page.sizes.length - 1]])
        for (const mode of [1, 2, 3]) {
          const texts: PageTexts = { flow_m3h: "1", flow_m3s: "0.001", gradient: "0.001", velocity: "1", size, length: "1", mode };
          texts.fill = this.catalogue.fillRatios[mode * 5] ?? "";
          this.core.calculate(page.name, texts, settings, {});
        }
    // The same for the page's own reading of the fields after each OK, the copy's record.
    for (const page of this.catalogue.pages) this.reportLines(page);
  }

  // --- the settings page -------------------------------------------------------------------

  private setting(id: string) {
    const s = this.catalogue.settingsPage.settings.find((e) => e.id === id);
    if (!s) throw new Error(`no setting ${id}`);
    return s;
  }

  settings(): SettingsTexts {
    const page = this.catalogue.settingsPage;
    const chosen = (list: { name: string; control: string }[]) => list.find((o) => this.checked(o.control))?.name ?? "";
    return {
      localLossRatio: this.field(this.setting("localLossRatio").control).value,
      wallThickness: this.field(this.setting("wallThickness").control).value,
      formula: chosen(page.formulas),
      rating: chosen(page.ratings),
      // The pattern in force is the text that the pick list shows.
      pattern: this.field(this.setting("precision").control).value,
      decimalSeparator: this.locale.decimalSeparator,
      thousandSeparator: this.locale.thousandSeparator,
    };
  }

  private localise(): void {
    const ratio = this.field(this.setting("localLossRatio").control);
    ratio.value = localNumberText(ratio.value, this.locale);
    for (const page of this.catalogue.pages) {
      const fill = page.fields.find((f) => f.key === "fill");
      if (!fill) continue;
      for (const option of Array.from(this.el<HTMLSelectElement>(fill.control).options))
        option.text = localNumberText(option.text, this.locale);
    }
  }

  // The settings as the form holds them at start: what Default Value restores.
  private rememberDefaults(): void {
    for (const s of this.catalogue.settingsPage.settings) {
      if (s.options.length) for (const o of s.options) this.defaults.set(o, this.checked(o));
      else this.defaults.set(s.control, this.field(s.control).value);
    }
  }

  private wireSettings(): void {
    const page = this.catalogue.settingsPage;
    this.el(page.defaultButton).addEventListener("click", () => {
      for (const [id, value] of this.defaults) {
        if (typeof value === "boolean") this.el<HTMLInputElement>(id).checked = value;
        else this.field(id).value = value;
      }
    });
    wirePatternList(this.field(this.setting("precision").control) as HTMLInputElement);
    const wall = this.field(this.setting("wallThickness").control) as HTMLInputElement;
    const step = (by: number) => {
      const shown = Number.parseInt(wall.value, 10);
      wall.value = String(Math.min(14, Math.max(4, (Number.isFinite(shown) ? shown : 10) + by)));
    };
    const updown = wall.parentElement!.querySelector(".updown")!;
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
    // A page with a flow field of its own rests the flow panel's inputs while it is shown.
    const ownFlow = (tab: string) => this.catalogue.pages.some((p) => p.tab === tab && !p.usesFlowPanel);
    if (ownFlow(before) !== ownFlow(sheet)) {
      const disabled = ownFlow(sheet);
      for (const id of restingFlowControls(this.catalogue)) {
        const c = this.el(id);
        if (c instanceof HTMLInputElement || c instanceof HTMLButtonElement) c.disabled = disabled;
        else c.classList.toggle("disabled", disabled);
      }
    }
  }

  // The page tabs stand whole on the bar, as in the window: in the window's font and margins
  // where they fit, else in narrower margins, then a smaller font. On a phone the bar wraps.
  private fitTabs(): void {
    const bar = this.el("PageControl1");
    const fit = () => {
      for (const [font, pad] of [["7pt", "3px"], ["7pt", "2px"], ["7pt", "1px"], ["6.5pt", "2px"], ["6.5pt", "1px"], ["6pt", "1px"]]) {
        bar.style.setProperty("--tab-font", font);
        bar.style.setProperty("--tab-pad", pad);
        if (bar.scrollWidth <= bar.clientWidth) return;
      }
    };
    fit();
    const view = this.doc.defaultView;
    view?.matchMedia?.("(min-width: 560px)").addEventListener("change", fit);
    void this.doc.fonts?.ready.then(fit);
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
    const notices = Array.from(this.doc.querySelectorAll<HTMLElement>(`#${this.catalogue.settingsPage.notices[0]} [role="tab"]`));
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
    for (const page of this.catalogue.pages)
      this.el(page.okButton).addEventListener("click", () => {
        this.calculate(page);
        // What the copy prints from now on: the page as this calculation left it.
        this.menu.record(page);
      });
  }

  // The number of the checked option of a mode group; 0 when none is.
  private mode(options: string[]): number {
    return options.findIndex((o) => this.checked(o)) + 1;
  }

  // Reads the page's texts, runs its procedure and replays what it wrote and told.
  calculate(page: CataloguePage): PageOutcome {
    const texts: PageTexts = {};
    const controls = new Map<string, string>();
    if (page.usesFlowPanel)
      for (const unit of this.catalogue.flowPanel.units) {
        texts[unit.key] = this.field(unit.control).value;
        controls.set(unit.key, unit.control);
      }
    for (const f of page.fields) {
      if (f.options.length) {
        texts.mode = this.mode(f.options);
        continue;
      }
      texts[f.key] = this.field(f.control).value;
      controls.set(f.key, f.control);
    }
    const settings = this.settings();
    const outcome = this.core.calculate(page.name, texts, settings, { service: this.menu.service(page) || "none" });
    this.lastRead.set(page.tab, { texts, settings });
    this.sheets.keep(page, outcome);
    this.marks.show(page, outcome.checks ?? [], outcome.end === "done" ? this.menu.serviceWord(page) : "");
    this.replay(outcome, controls, this.marks.failed(page));
    return outcome;
  }

  // The page menu's service changed: the last calculation's checks under the new one.
  serviceChosen(page: CataloguePage): void {
    const read = this.lastRead.get(page.tab);
    if (!read) return;
    const outcome = this.core.calculate(page.name, read.texts, read.settings, { service: this.menu.service(page) || "none" });
    this.marks.show(page, outcome.checks ?? [], outcome.end === "done" ? this.menu.serviceWord(page) : "");
    this.menu.recheck(page);
    const failed = this.marks.failed(page);
    if (failed.length) this.announce(`未通过：${failed.join("；")}`);
  }

  // Writes the outcome into the fields and shows its boxes; the live region tells the results
  // with their captions, then the failed design checks.
  private replay(outcome: PageOutcome, controls: Map<string, string>, failed: string[] = []): void {
    const written: string[] = [];
    const shown = new Set<HTMLElement>();
    for (const event of outcome.events) {
      if (event.kind === "notice") {
        this.box.show(event.text);
        continue;
      }
      const id = controls.get(event.key);
      if (!id) continue;
      this.field(id).value = event.text;
      written.push(`${this.captionOf(id)} ${event.text}`);
      shown.add(this.el(id));
    }
    this.bringIntoView(shown);
    if (outcome.end !== "done") {
      this.box.show(outcome.message, outcome.end === "error");
      this.announce(outcome.message);
    } else {
      this.announce(written.join("，") + (failed.length ? `。未通过：${failed.join("；")}` : ""));
    }
  }

  // The fields just written come into view, the lowest of them at least: on a phone the
  // results stand below the OK button, off the first screen.
  // Done before the next frame, in the layout that its painting needs anyway, so that the
  // calculation does not wait for one.
  private bringIntoView(fields: Set<HTMLElement>): void {
    if (!fields.size) return;
    const view = this.doc.defaultView;
    const scroll = () => {
      let lowest: HTMLElement | undefined;
      for (const f of fields)
        if (!lowest || f.getBoundingClientRect().bottom > lowest.getBoundingClientRect().bottom) lowest = f;
      lowest?.scrollIntoView({ block: "nearest", inline: "nearest" });
    };
    if (view?.requestAnimationFrame) view.requestAnimationFrame(scroll);
    else scroll();
  }

  private announce(text: string): void {
    // A new text node each time, so that a repeated result is read again.
    this.announcer.textContent = "";
    this.announcer.append(this.doc.createTextNode(text));
  }

  // The caption of a control as its labels name it, without the trailing colons.
  captionOf(id: string): string {
    const control = this.el(id);
    const labelled = control.getAttribute("aria-labelledby");
    if (!labelled) return control.getAttribute("aria-label") ?? id;
    return labelled
      .split(" ")
      .map((l) => withoutColon(this.el(l).textContent ?? ""))
      .join(" ");
  }

  // --- the flow panel ----------------------------------------------------------------------

  private wireFlowPanel(): void {
    const panel = this.catalogue.flowPanel;
    this.el(panel.clearButton).addEventListener("click", () => {
      for (const unit of panel.units) this.field(unit.control).value = "";
    });
    this.el(panel.convertButton).addEventListener("click", () => {
      const texts: PageTexts = {};
      for (const unit of panel.units) texts[unit.key] = this.field(unit.control).value;
      this.replay(this.core.convert(texts, this.settings()), new Map(panel.units.map((u) => [u.key, u.control])));
    });
    // A click into a flow field selects its whole text, as entering any field by the
    // keyboard does.
    for (const unit of panel.units) {
      const field = this.field(unit.control) as HTMLInputElement;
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

  // Each mode option enables the fields that its mode reads and disables the others.
  private wirePartialModes(): void {
    for (const page of this.catalogue.pages) {
      const group = page.fields.find((f) => f.options.length);
      if (!group) continue;
      const switched = page.fields.filter((f) => f.use === "bymode");
      group.options.forEach((option, i) =>
        this.el(option).addEventListener("click", () => {
          for (const f of switched) this.field(f.control).disabled = !this.core.modeReads(i + 1, f.key);
        }),
      );
    }
  }

  // --- the keyboard --------------------------------------------------------------------------

  private wireKeyboard(): void {
    const form = this.el("Form1");
    form.addEventListener("keydown", (e) => {
      if (e.key !== "Enter" || e.shiftKey || e.ctrlKey || e.altKey || e.metaKey || e.isComposing) return;
      const t = e.target as HTMLElement;
      // On a button Enter presses that button; in the notice texts it starts a new line. The
      // tabs are buttons of the page only: on the tab control Enter runs the shown page's OK.
      const isTab = t.getAttribute("role") === "tab";
      if ((t instanceof HTMLButtonElement && !isTab) || t instanceof HTMLTextAreaElement) return;
      const page = this.catalogue.pages.find((p) => p.tab === this.shownSheet());
      if (!page) return;
      e.preventDefault();
      this.el<HTMLButtonElement>(page.okButton).click();
    });
    // Alt+C anywhere, or C alone on a control that takes no typed characters (the tabs, a
    // button, an option), presses Close.
    form.addEventListener("keydown", (e) => {
      if (e.code !== "KeyC" || e.ctrlKey || e.metaKey || e.shiftKey) return;
      const t = e.target as HTMLElement;
      const typesNothing = t instanceof HTMLButtonElement || (t instanceof HTMLInputElement && t.type === "radio");
      if (e.altKey || typesNothing) {
        e.preventDefault();
        this.el("BitBtn0").click();
      }
    });
  }

  // --- copy ----------------------------------------------------------------------------------

  // The page's "caption<TAB>value" lines: the inputs (the flow panel's first), the settings
  // that its calculation reads and the results, every text as shown. On the partial-flow page
  // the mode decides: the fields it enables are inputs, the others results.
  reportLines(page: CataloguePage): ReportLine[] {
    const optionText = (options: string[]) => {
      const on = options.find((o) => this.checked(o));
      return on ? (this.el(on).parentElement?.textContent ?? "").trim() : "";
    };
    const value = (id: string) => (this.field(id) as HTMLInputElement).value;
    const lines: ReportLine[] = [];
    const add = (section: ReportLine["section"], caption: string, text: string) => lines.push({ section, caption, value: text });
    if (page.usesFlowPanel)
      for (const unit of this.catalogue.flowPanel.units) add("inputs", this.captionOf(unit.control), value(unit.control));
    const isInput = (f: CataloguePage["fields"][number]) =>
      f.use === "read" || (f.use === "bymode" && !this.field(f.control).disabled);
    for (const f of page.fields.filter(isInput)) add("inputs", f.caption, f.options.length ? optionText(f.options) : value(f.control));
    for (const id of page.settings) {
      const s = this.setting(id);
      const caption = this.doc.getElementById(`${s.captionControl}-caption`) ?? this.el(s.captionControl);
      add("settings", withoutColon(caption.textContent ?? ""), s.options.length ? optionText(s.options) : value(s.control));
    }
    for (const f of page.fields.filter((f) => !isInput(f))) add("results", f.caption, value(f.control));
    return lines;
  }

  // The page's lines of its last calculation but the display pattern, which is not on a sheet.
  private sheetLines(page: CataloguePage) {
    const precision = this.setting("precision");
    const caption = withoutColon((this.doc.getElementById(`${precision.captionControl}-caption`) ?? this.el(precision.captionControl)).textContent ?? "");
    return this.menu.report(page).lines.filter((l) => !(l.section === "settings" && l.caption === caption));
  }

  printSheet(page: CataloguePage): void {
    this.sheets.ask(page);
  }

  copyText(page: CataloguePage): string {
    return this.menu.copyText(page);
  }

  async copy(text: string): Promise<void> {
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
}

export function startApp(doc: Document, core: Core): App & { line: LineTab } {
  // The ninth tab, after the window's eight, before the tabs are wired.
  const line = addLineTab(doc, core);
  const app = new App(doc, core, localeOf(doc.defaultView?.navigator.language ?? "en"));
  app.start();
  return Object.assign(app, { line });
}
