// SPDX-License-Identifier: MIT
// The window's form as HTML: every control of the Designer form with its objectName as the
// element id, its caption, tooltip, enabled and checked state and geometry. The build renders
// it once into the page (so the page paints before any script runs); the script then attaches
// the behaviour to the elements.

export interface Widget {
  class: string;
  name: string;
  x?: number;
  y?: number;
  w?: number;
  h?: number;
  text?: string;
  title?: string;
  toolTip?: string;
  plainText?: string;
  picture?: string;
  enabled?: boolean;
  checked?: boolean;
  editable?: boolean;
  wordWrap?: boolean;
  scaledContents?: boolean;
  alignment?: string;
  currentIndex?: number;
  items?: string[];
  children?: Widget[];
}

export interface Form extends Widget {
  tabstops: string[];
}

// What the build fills in beside the form: the entries of the lists that the core owns, the
// pictures as data addresses, the labels that caption each field (the form has no buddy
// links; the catalogue names them) and the names of controls that have no label.
export interface RenderExtras {
  lists: Record<string, string[]>;
  pictures: Record<string, string>;
  labelledBy?: Record<string, string[]>;
  names?: Record<string, string>;
}

const escapes: Record<string, string> = {
  "&": "&amp;",
  "<": "&lt;",
  ">": "&gt;",
  '"': "&quot;",
};

export function escapeHtml(text: string): string {
  return text.replace(/[&<>"]/g, (c) => escapes[c]);
}

function geometry(w: Widget): string {
  if (w.x === undefined) return "";
  return ` style="--x:${w.x}px;--y:${w.y}px;--w:${w.w}px;--h:${w.h}px"`;
}

function attr(name: string, value: string | undefined): string {
  return value === undefined || value === "" ? "" : ` ${name}="${escapeHtml(value)}"`;
}

// The index of the first tab stop inside a widget; the order in which siblings enter the
// page, so that the keyboard walks the window's chain through an absolutely placed form.
function firstStop(w: Widget, order: Map<string, number>): number {
  let best = order.get(w.name) ?? Infinity;
  for (const c of w.children ?? []) best = Math.min(best, firstStop(c, order));
  return best;
}

function inTabOrder(children: Widget[], order: Map<string, number>): Widget[] {
  // A widget without a stop of its own (a caption, a picture) goes with the next one that has
  // one, so that a caption stays in front of its field.
  const stops = children.map((w) => firstStop(w, order));
  for (let i = stops.length - 2; i >= 0; --i) if (stops[i] === Infinity) stops[i] = stops[i + 1];
  return children
    .map((w, i) => ({ w, i, stop: stops[i] }))
    .sort((a, b) => (a.stop === b.stop ? a.i - b.i : a.stop - b.stop))
    .map((e) => e.w);
}

// "&Close": the letter after & is the accelerator, shown underlined.
function mnemonic(text: string): { html: string; key?: string } {
  const at = text.indexOf("&");
  if (at < 0 || at + 1 >= text.length) return { html: escapeHtml(text) };
  const key = text[at + 1];
  return {
    html: escapeHtml(text.slice(0, at)) + `<u>${escapeHtml(key)}</u>` + escapeHtml(text.slice(at + 2)),
    key: key.toLowerCase(),
  };
}

class Renderer {
  private readonly order: Map<string, number>;

  constructor(
    private readonly form: Form,
    private readonly extras: RenderExtras,
  ) {
    this.order = new Map(form.tabstops.map((n, i) => [n, i]));
  }

  render(): string {
    const top = inTabOrder(this.form.children ?? [], this.order);
    const status = top.find((w) => w.class === "QStatusBar");
    const body = top.filter((w) => w !== status).map((w) => this.widget(w, [], undefined)).join("");
    return (
      `<div class="window" id="${this.form.name}">` +
      `<header class="titlebar"><h1>${escapeHtml("V  a  r  n  h  o  l  t")}</h1></header>` +
      `<main class="client">${body}</main>` +
      (status ? this.statusBar(status) : "") +
      `</div>`
    );
  }

  private statusBar(w: Widget): string {
    const panels = (w.children ?? []).map((p) => `<span id="${p.name}"${geometry(p)}>${escapeHtml(p.text ?? "")}</span>`);
    return `<footer class="statusbar" id="${w.name}"${geometry(w)}>${panels.join("")}</footer>`;
  }

  private children(w: Widget, group: string | undefined): string {
    const kids = w.children ?? [];
    // A field without a caption of its own is named by its group box.
    const fallback = w.class === "QGroupBox" ? [`${w.name}-caption`] : [];
    const named = (c: Widget) => this.extras.labelledBy?.[c.name] ?? fallback;
    return inTabOrder(kids, this.order)
      .map((c) => this.widget(c, named(c), group))
      .join("");
  }

  private widget(w: Widget, labelledBy: string[], group: string | undefined): string {
    const disabled = w.enabled === false ? " disabled" : "";
    const g = geometry(w);
    switch (w.class) {
      case "QFrame":
        return `<div class="panel" id="${w.name}"${g}>${this.children(w, w.name)}</div>`;
      case "QGroupBox":
        return (
          `<div class="groupbox" role="group" id="${w.name}" aria-labelledby="${w.name}-caption"${g}>` +
          `<span class="caption" id="${w.name}-caption">${escapeHtml(w.title ?? "")}</span>${this.children(w, w.name)}</div>`
        );
      case "QLabel":
        if (w.picture) {
          const src = this.extras.pictures[w.picture] ?? "";
          const cls = w.scaledContents ? "picture stretched" : "picture";
          return `<div class="${cls}" id="${w.name}"${g}><img alt="" src="${src}"></div>`;
        }
        return `<span class="label${w.wordWrap ? " wrap" : ""}" id="${w.name}"${g}>${escapeHtml(w.text ?? "")}</span>`;
      case "QLineEdit":
        return (
          // Every edit field of the form holds a number: a phone offers its decimal keys.
          `<input type="text" class="edit" id="${w.name}" inputmode="decimal" autocomplete="off" spellcheck="false"` +
          `${attr("value", w.text)}${attr("title", w.toolTip)}${this.name(w, labelledBy)}${disabled}${g}>`
        );
      case "QComboBox":
        return this.comboBox(w, labelledBy, disabled, g);
      case "QRadioButton":
        return (
          `<label class="radio" id="${w.name}-box"${g}${attr("title", w.toolTip)}>` +
          `<input type="radio" id="${w.name}" name="${group ?? "radio"}"${w.checked ? " checked" : ""}${disabled}>` +
          `<span>${escapeHtml(w.text ?? "")}</span></label>`
        );
      case "QPushButton": {
        const m = mnemonic(w.text ?? "");
        const kind = w.text === "OK" ? " ok" : w.text?.startsWith("&") ? " close" : "";
        const shortcut = m.key ? `Alt+${m.key.toUpperCase()}` : undefined;
        return `<button type="button" class="button${kind}" id="${w.name}"${attr("aria-keyshortcuts", shortcut)}${disabled}${g}>${m.html}</button>`;
      }
      case "QTabWidget":
        return this.tabWidget(w);
      case "QPlainTextEdit":
        return `<textarea class="memo" id="${w.name}" aria-label="${escapeHtml(this.extras.names?.[w.name] ?? w.name)}"${g}>${escapeHtml(w.plainText ?? "")}</textarea>`;
      case "UpDownButton":
      case "varnholt::UpDownButton":
        return (
          `<span class="updown" id="${w.name}"${g}>` +
          `<button type="button" tabindex="-1" class="up" aria-label="${escapeHtml(this.extras.names?.[`${w.name}-up`] ?? "+")}">▲</button>` +
          `<button type="button" tabindex="-1" class="down" aria-label="${escapeHtml(this.extras.names?.[`${w.name}-down`] ?? "-")}">▼</button></span>`
        );
      default:
        return `<div id="${w.name}"${g}>${this.children(w, group)}</div>`;
    }
  }

  private name(w: Widget, labelledBy: string[]): string {
    const own = this.extras.names?.[w.name];
    if (own) return attr("aria-label", own);
    return labelledBy.length ? ` aria-labelledby="${labelledBy.join(" ")}"` : "";
  }

  private comboBox(w: Widget, labelledBy: string[], disabled: string, g: string): string {
    const entries = w.items ?? this.extras.lists[w.name] ?? [];
    if (w.editable) {
      const current = entries[w.currentIndex ?? -1] ?? "";
      const options = entries.map((e) => `<option value="${escapeHtml(e)}"></option>`).join("");
      return (
        `<span class="combo editable"${g}><input type="text" class="edit" id="${w.name}" list="${w.name}-entries" autocomplete="off" spellcheck="false"` +
        `${attr("value", current)}${this.name(w, labelledBy)}${disabled}>` +
        `<datalist id="${w.name}-entries">${options}</datalist></span>`
      );
    }
    const picked = w.currentIndex ?? -1;
    const options = [`<option value=""${picked < 0 ? " selected" : ""}></option>`]
      .concat(entries.map((e, i) => `<option${i === picked ? " selected" : ""}>${escapeHtml(e)}</option>`))
      .join("");
    return `<select class="combo" id="${w.name}"${this.name(w, labelledBy)}${disabled}${g}>${options}</select>`;
  }

  private tabWidget(w: Widget): string {
    const pages = w.children ?? [];
    const current = w.currentIndex ?? 0;
    const tabs = pages
      .map(
        (p, i) =>
          `<button type="button" role="tab" class="tab" id="${p.name}-tab" aria-controls="${p.name}"` +
          ` aria-selected="${i === current}" tabindex="${i === current ? 0 : -1}">${escapeHtml(p.title ?? "")}</button>`,
      )
      .join("");
    const sheets = pages
      .map(
        (p, i) =>
          `<div role="tabpanel" class="sheet" id="${p.name}" aria-labelledby="${p.name}-tab"${i === current ? "" : " hidden"}>` +
          `${this.children(p, p.name)}</div>`,
      )
      .join("");
    return `<div class="tabwidget" id="${w.name}-box"${geometry(w)}><div role="tablist" class="tabs" id="${w.name}">${tabs}</div>${sheets}</div>`;
  }
}

export function renderForm(form: Form, extras: RenderExtras): string {
  return new Renderer(form, extras).render();
}
