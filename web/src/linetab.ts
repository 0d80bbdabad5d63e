// SPDX-License-Identifier: MIT
// The ninth tab, 管段计算: a sewer line's segments in an editable table, its options, and the
// calculation table and profile that the core computes from them (web/wasm/linebindings.cpp),
// with copy as tab-separated text, a CSV download and a print of table and profile on A4.
// Every number and rule comes from the core; this file moves texts between it and the page.

export interface LineInputColumn {
  key: string;
  caption: string;
  required: boolean;
  number: boolean; // read as a number (a decimal keypad on a phone); false: a name
}

export interface LineTable {
  columns: { key: string; caption: string }[];
  rows: string[][];
  n: string;
  outlet: string;
  requiredPassed: boolean;
  profile: string; // SVG
}

export interface LineCellError {
  row: number; // from 1; 0 for the line as a whole
  column: string;
  message: string;
}

export interface LineResult {
  errors: LineCellError[];
  option?: string;
  table?: LineTable;
}

// An option of the line: the caption, the default text, and for a choice its values with
// their captions (none: a text field).
export interface LineOption {
  key: string;
  caption: string;
  value: string;
  number: boolean; // a single number; false: a choice, a word or a list
  choices: [string, string][];
}

export interface LineCore {
  lineInputColumns(): LineInputColumn[];
  lineOptions(): LineOption[];
  designLine(rows: Record<string, string>[], options: Record<string, string>): LineResult;
}

// The example line of the README (docs/sewer-line-sewage.csv), to start from.
const example = [
  "S1\tJ1\tJ2\t120\t45.00\t44.80\t26.25\t10.5",
  "S2\tJ2\tJ3\t150\t44.80\t44.55\t20.5\t8.2",
  "S3\tJ6\tJ3\t100\t45.20\t44.55\t16\t6.4",
  "S4\tJ3\tJ4\t180\t44.55\t44.20\t24\t9.6\t12",
  "S5\tJ4\tJ5\t160\t44.20\t43.55\t18.75\t7.5",
].join("\n");

const escapeHtml = (t: string) =>
  t.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");

// A phone shows its decimal keypad for a number's field; names, words and lists keep the
// full keyboard.
const decimal = (number: boolean) => (number ? ' inputmode="decimal"' : "");

const csvField = (t: string) => (/[",\r\n]|^\s|\s$/.test(t) ? `"${t.replace(/"/g, '""')}"` : t);

export class LineTab {
  readonly sheet: HTMLElement;
  private readonly inputs: LineInputColumn[];
  private readonly options: LineOption[];
  private readonly body: HTMLTableSectionElement;
  table: LineTable | null = null;
  lastCopy = "";

  constructor(
    private readonly doc: Document,
    private readonly core: LineCore,
  ) {
    this.inputs = core.lineInputColumns();
    this.options = core.lineOptions();
    const tabs = doc.getElementById("PageControl1");
    if (!tabs) throw new Error("no tab control");
    const tab = doc.createElement("button");
    Object.assign(tab, { type: "button", className: "tab", id: "LineSheet-tab", tabIndex: -1, textContent: "管段计算" });
    tab.setAttribute("role", "tab");
    tab.setAttribute("aria-controls", "LineSheet");
    tab.setAttribute("aria-selected", "false");
    tabs.append(tab);
    this.sheet = doc.createElement("div");
    Object.assign(this.sheet, { className: "sheet line", id: "LineSheet", hidden: true });
    this.sheet.setAttribute("role", "tabpanel");
    this.sheet.setAttribute("aria-labelledby", "LineSheet-tab");
    this.sheet.innerHTML = this.markup();
    tabs.parentElement!.append(this.sheet);
    this.body = this.el<HTMLTableElement>("LineSegments").tBodies[0];
    this.paste(0, 0, example);
    this.wire();
    this.fitBelow(tabs);
  }

  // On a wide screen the sheet takes the screen below the tabs, the window's sheets being too
  // small for a line's tables; the tabs stay where they are.
  private fitBelow(tabs: HTMLElement): void {
    const view = this.doc.defaultView;
    if (!view) return;
    const fit = () => {
      if (!this.sheet.hidden) this.sheet.style.setProperty("--line-top", `${Math.round(tabs.getBoundingClientRect().bottom)}px`);
    };
    new view.MutationObserver(fit).observe(this.sheet, { attributes: true, attributeFilter: ["hidden"] });
    view.addEventListener("resize", fit);
  }

  el<T extends HTMLElement = HTMLElement>(id: string): T {
    const e = this.doc.getElementById(id);
    if (!e) throw new Error(`no control ${id}`);
    return e as T;
  }

  private markup(): string {
    const option = (o: LineOption) => {
      const id = `LineOption-${o.key}`;
      const control = o.choices.length
        ? `<select id="${id}">${o.choices.map(([v, t]) => `<option value="${v}"${v === o.value ? " selected" : ""}>${escapeHtml(t)}</option>`).join("")}</select>`
        : `<input type="text" id="${id}" value="${escapeHtml(o.value)}"${decimal(o.number)} autocomplete="off" spellcheck="false">`;
      return `<div class="lineoption"><label for="${id}">${escapeHtml(o.caption)}</label>${control}</div>`;
    };
    const head = this.inputs.map((c) => `<th scope="col">${escapeHtml(c.caption)}${c.required ? " *" : ""}</th>`).join("");
    const button = (id: string, text: string) => `<button type="button" id="${id}">${text}</button>`;
    return (
      `<div class="lineoptions"><div class="lineoption"><label for="LineProject">工程名称</label>` +
      `<input type="text" id="LineProject" value="" autocomplete="off"></div>${this.options.map(option).join("")}</div>` +
      `<div class="linebuttons">${button("LineAddRow", "添加行")}${button("LineDeleteRow", "删除行")}` +
      `${button("LineCompute", "计算")}${button("LineCopy", "复制")}${button("LineCsv", "下载 CSV")}` +
      `${button("LinePrint", "打印")}</div>` +
      `<div class="linescroll" tabindex="0" role="region" aria-label="管段"><table id="LineSegments"><caption>管段（可从电子表格粘贴）</caption>` +
      `<thead><tr><th scope="col">行</th>${head}</tr></thead><tbody></tbody></table></div>` +
      `<div role="alert"><ul id="LineErrors"></ul></div>` +
      `<section id="LineReport" aria-label="管段水力计算表"><h2 id="LineHeading">管段水力计算表</h2><div class="linebeside">` +
      `<div><div class="linescroll" tabindex="0" role="region" aria-label="计算结果"><table id="LineResult"></table></div><p id="LineFacts"></p></div>` +
      `<div id="LineProfile" role="img" aria-label="纵断面图"></div></div></section>`
    );
  }

  private wire(): void {
    this.el("LineAddRow").addEventListener("click", () => this.addRow().querySelector("input")?.focus());
    this.el("LineDeleteRow").addEventListener("click", () => this.deleteRow());
    this.el("LineCompute").addEventListener("click", () => this.compute());
    this.el("LineCopy").addEventListener("click", () => void this.copy());
    this.el("LineCsv").addEventListener("click", () => this.download());
    this.el("LinePrint").addEventListener("click", () => this.print());
    this.body.addEventListener("paste", (e) => {
      const text = e.clipboardData?.getData("text/plain") ?? "";
      const cell = (e.target as HTMLElement).closest("td");
      if (!cell || !/[\t\n]/.test(text)) return;
      e.preventDefault();
      const tr = cell.parentElement as HTMLTableRowElement;
      this.paste(tr.sectionRowIndex, cell.cellIndex - 1, text);
    });
    this.sheet.addEventListener("keydown", (e) => {
      if (e.key === "Enter" && (e.target as HTMLElement).tagName === "INPUT") {
        e.preventDefault();
        this.compute();
      }
    });
  }

  addRow(): HTMLTableRowElement {
    const tr = this.body.insertRow();
    const n = this.body.rows.length;
    tr.innerHTML =
      `<th scope="row">${n}</th>` +
      this.inputs
        .map((c) => `<td><input type="text" data-key="${c.key}"${decimal(c.number)} aria-label="${escapeHtml(c.caption)} 第${n}行" autocomplete="off" spellcheck="false"></td>`)
        .join("");
    return tr;
  }

  // Deletes the row that holds the focus, else the last one; one row always stays.
  deleteRow(): void {
    const focused = this.doc.activeElement?.closest("tr");
    const row = focused && focused.parentElement === this.body ? (focused as HTMLTableRowElement) : this.body.rows[this.body.rows.length - 1];
    if (!row || this.body.rows.length <= 1) return;
    row.remove();
    Array.from(this.body.rows).forEach((r, i) => {
      r.cells[0].textContent = String(i + 1);
      r.querySelectorAll("input").forEach((input) => {
        const key = this.inputs.find((c) => c.key === input.dataset.key)!;
        input.setAttribute("aria-label", `${key.caption} 第${i + 1}行`);
      });
    });
  }

  // Cells copied from a spreadsheet (tab-separated, a line per row) from row `row`, column
  // `column` on, with rows added as needed.
  paste(row: number, column: number, text: string): void {
    const lines = text.replace(/\r/g, "").replace(/\n$/, "").split("\n");
    lines.forEach((line, i) => {
      while (this.body.rows.length <= row + i) this.addRow();
      const inputs = this.body.rows[row + i].querySelectorAll("input");
      line.split("\t").forEach((cell, j) => {
        const input = inputs[column + j];
        if (input) input.value = cell.trim();
      });
    });
  }

  rows(): Record<string, string>[] {
    return Array.from(this.body.rows).map((tr) =>
      Object.fromEntries(Array.from(tr.querySelectorAll("input")).map((i) => [i.dataset.key!, i.value])),
    );
  }

  optionTexts(): Record<string, string> {
    return Object.fromEntries(this.options.map((o) => [o.key, this.el<HTMLInputElement>(`LineOption-${o.key}`).value]));
  }

  compute(): LineResult {
    const result = this.core.designLine(this.rows(), this.optionTexts());
    const errors = this.el("LineErrors");
    errors.innerHTML = "";
    const say = (text: string) => {
      const li = this.doc.createElement("li");
      li.textContent = text;
      errors.append(li);
    };
    for (const e of result.errors) {
      const column = this.inputs.find((c) => c.key === e.column)?.caption ?? e.column;
      say(e.row > 0 ? `第${e.row}行${column ? `，${column}` : ""}：${e.message}` : e.message);
    }
    if (result.option) say(result.option);
    this.table = result.table ?? null;
    this.show();
    return result;
  }

  private show(): void {
    const t = this.table;
    const result = this.el<HTMLTableElement>("LineResult");
    const heading = this.el("LineHeading");
    const project = this.el<HTMLInputElement>("LineProject").value.trim();
    heading.textContent = `${project ? `${project} ` : ""}管段水力计算表`;
    if (!t) {
      result.innerHTML = "";
      this.el("LineFacts").textContent = "";
      this.el("LineProfile").innerHTML = "";
      return;
    }
    result.innerHTML =
      `<thead><tr>${t.columns.map((c) => `<th scope="col">${escapeHtml(c.caption)}</th>`).join("")}</tr></thead>` +
      `<tbody>${t.rows.map((r) => `<tr>${r.map((c) => `<td>${escapeHtml(c)}</td>`).join("")}</tr>`).join("")}</tbody>`;
    this.el("LineFacts").textContent = `n = ${t.n}，出口 ${t.outlet}${t.requiredPassed ? "" : "；校核未通过"}`;
    this.el("LineProfile").innerHTML = t.profile.replace(/^<\?xml[^>]*>\s*/, "");
  }

  // The table as tab-separated text under its captions, to paste into a spreadsheet.
  tsv(): string {
    const t = this.table;
    if (!t) return "";
    return [t.columns.map((c) => c.caption), ...t.rows].map((r) => r.join("\t")).join("\n") + "\n";
  }

  // As the command line's CSV: the keys as header, CRLF line ends.
  csv(): string {
    const t = this.table;
    if (!t) return "";
    return [t.columns.map((c) => c.key), ...t.rows].map((r) => r.map(csvField).join(",")).join("\r\n") + "\r\n";
  }

  async copy(): Promise<void> {
    this.lastCopy = this.tsv();
    try {
      await this.doc.defaultView?.navigator.clipboard.writeText(this.lastCopy);
    } catch {
      // No clipboard permission (a page opened from disk): the text stays in lastCopy.
    }
  }

  private download(): void {
    const text = this.csv();
    if (!text) return;
    const a = this.doc.createElement("a");
    a.href = URL.createObjectURL(new Blob(["\ufeff" + text], { type: "text/csv;charset=utf-8" }));
    a.download = "管段计算.csv";
    a.click();
    setTimeout(() => URL.revokeObjectURL(a.href), 1000);
  }

  // The report alone, under the page's body, for the print stylesheet: the heading, the
  // table and the profile on a page of its own.
  preparePrint(): void {
    const root = this.doc.documentElement;
    this.doc.getElementById("LinePrintCopy")?.remove();
    const copy = this.doc.createElement("div");
    copy.id = "LinePrintCopy";
    copy.innerHTML = this.el("LineReport").innerHTML.replace(/ id="[^"]*"/g, "");
    this.doc.body.append(copy);
    root.classList.add("line-print");
  }

  print(): void {
    this.preparePrint();
    const view = this.doc.defaultView;
    view?.addEventListener(
      "afterprint",
      () => {
        this.doc.documentElement.classList.remove("line-print");
        this.doc.getElementById("LinePrintCopy")?.remove();
      },
      { once: true },
    );
    view?.print();
  }
}

export function addLineTab(doc: Document, core: LineCore): LineTab {
  return new LineTab(doc, core);
}
