// SPDX-License-Identifier: MIT
// The calculation sheet of a page's last calculation, printed on A4 as the window exports it:
// the title block with lines to sign, then 计算依据, 计算公式, 计算过程, 设计校核 and 结论, with
// a running header (工程名称, 计算书编号, 第 N 页 共 M 页) on every page. The heading's fields are
// asked in a dialog that keeps them while the page is open and saves them nowhere. Every value
// comes from the core's record (the formula, its symbols, the section's geometry, the checks
// in Chinese notation); this file lays them out and breaks them into pages, so that no row is
// split and a table that continues repeats its heading row.

import type { DesignCheck, SheetRecord } from "./core";
import type { ReportLine } from "./pagemenu";

export interface SheetHeading {
  project: string;
  item: string;
  number: string;
  institute: string;
  designer: string;
  checker: string;
  reviewer: string;
  approver: string;
  date: string;
}

// The heading's fields in the dialog's order, with their captions.
export const headingFields: [keyof SheetHeading, string][] = [
  ["project", "工程名称"],
  ["item", "子项名称"],
  ["number", "计算书编号"],
  ["institute", "设计单位"],
  ["designer", "设计"],
  ["checker", "校核"],
  ["reviewer", "审核"],
  ["approver", "审定"],
  ["date", "日期"],
];

// What a sheet is made of: the page's caption, its lines as its calculation left them, the
// core's sheet record, the checks and the service they assumed.
export interface SheetSource {
  title: string;
  lines: ReportLine[];
  record: SheetRecord;
  checks: DesignCheck[];
  service: string; // the service's word; "" where nothing is checked
}

export const sheetDialogMarkup =
  `<dialog id="SheetDialog" class="messagebox" aria-labelledby="SheetDialogTitle">` +
  `<form method="dialog"><div class="boxtitle" id="SheetDialogTitle">计算书表头</div><div class="sheetfields">` +
  headingFields.map(([key, caption]) => `<label for="SheetField-${key}">${caption}</label><input id="SheetField-${key}" type="text">`).join("") +
  `</div><div class="boxbuttons"><button type="submit" class="button" id="SheetDialogOk" value="ok">打印</button>` +
  `<button type="submit" class="button" id="SheetDialogCancel" value="cancel">取消</button></div></form></dialog>`;

const escapeHtml = (t: string) => t.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");

// Exponents written ^(2/3) or ^1.3 as superscripts; "²" and the like stay.
const withSuperscripts = (t: string) =>
  escapeHtml(t).replace(/\^\(([^()]*)\)/g, "<sup>$1</sup>").replace(/\^([0-9.]+)/g, "<sup>$1</sup>");

type Block = { kind: "heading" | "text"; html: string } | { kind: "table"; widths: number[]; head: string[]; rows: string[][] };

const heading = (html: string): Block => ({ kind: "heading", html });
const paragraph = (html: string): Block => ({ kind: "text", html });
const table = (widths: number[], head: string[], rows: string[][]): Block => ({ kind: "table", widths, head, rows });

const strengthWord = (c: DesignCheck) => (c.strength === "required" ? "应" : "宜");
const outcomeWord = (c: DesignCheck) => (c.outcome === "passed" ? "满足" : c.outcome === "warning" ? "不满足（提示）" : "不满足");

// The sheet's blocks in their order.
export function sheetBlocks(source: SheetSource, h: SheetHeading): Block[] {
  const e = escapeHtml;
  const { record, checks } = source;
  const blocks: Block[] = [
    { kind: "heading", html: `<div class="sheettitle">计算书</div><div class="sheetsubtitle">${e(source.title)}水力计算</div>` },
    table(
      [22, 78],
      ["项目", "内容"],
      (
        [
          ["工程名称", h.project],
          ["子项名称", h.item],
          ["计算书编号", h.number],
          ["设计单位", h.institute],
          ["日期", h.date],
        ] as [string, string][]
      ).map(([c, v]) => [e(c), e(v)]),
    ),
    table(
      [16, 28, 36, 20],
      ["职责", "姓名", "签名", "日期"],
      (
        [
          ["设计", h.designer],
          ["校核", h.checker],
          ["审核", h.reviewer],
          ["审定", h.approver],
        ] as [string, string][]
      ).map(([c, v]) => [e(c), e(v), "", ""]),
    ),
    heading("一、计算依据"),
  ];
  const basis: string[][] = [];
  if (record.formula) basis.push([e(record.formula.name), e(record.formula.equation), ""]);
  // Each clause once, with the quantities it limits.
  const clauses = new Map<string, { quantities: string[]; strength: string }>();
  for (const c of checks) {
    const entry = clauses.get(c.clause) ?? { quantities: [], strength: strengthWord(c) };
    if (!entry.quantities.includes(c.quantity)) entry.quantities.push(c.quantity);
    clauses.set(c.clause, entry);
  }
  for (const [clause, { quantities, strength }] of clauses) basis.push([e(clause), e(`${quantities.join("、")} 的限值`), strength]);
  blocks.push(basis.length ? table([34, 50, 16], ["依据", "内容", "强度"], basis) : paragraph("无"));

  blocks.push(heading("二、计算公式"));
  if (record.formula) {
    blocks.push(paragraph(`${e(record.formula.name)}：${withSuperscripts(record.formula.equation)}`));
    blocks.push(table([16, 60, 24], ["符号", "含义", "单位"], record.formula.symbols.map((s) => [e(s.symbol), e(s.meaning), e(s.unit || "—")])));
  } else blocks.push(paragraph("无"));

  blocks.push(heading("三、计算过程"));
  const line = (l: ReportLine) => [e(l.caption), e(l.value)];
  blocks.push(heading("（一）已知条件"));
  blocks.push(table([50, 50], ["名称", "数值"], source.lines.filter((l) => l.section === "inputs" || l.section === "settings").map(line)));
  blocks.push(heading("（二）代入计算"));
  blocks.push(
    record.steps.length
      ? table([18, 52, 18, 12], ["项目", "计算式", "结果", "单位"], record.steps.map((s) => [e(s.quantity), withSuperscripts(s.expression), e(s.value), e(s.unit)]))
      : paragraph("无"),
  );
  blocks.push(heading("（三）计算结果"));
  blocks.push(table([50, 50], ["名称", "数值"], source.lines.filter((l) => l.section === "results").map(line)));

  blocks.push(heading("四、设计校核"));
  blocks.push(paragraph(`校核管道类别：${e(source.service || "不校核")}`));
  if (checks.length)
    blocks.push(table([26, 44, 10, 20], ["条文", "校核内容", "强度", "结论"], checks.map((c) => [e(c.clause), e(c.sheetText), strengthWord(c), outcomeWord(c)])));

  blocks.push(heading("五、结论"));
  const failed = [...new Set(checks.filter((c) => c.outcome === "failed").map((c) => c.clause))];
  const warned = [...new Set(checks.filter((c) => c.outcome === "warning").map((c) => c.clause))];
  let conclusion = !checks.length ? "本计算未作设计校核。" : failed.length ? `不满足规范要求：${failed.join("、")}。` : "满足规范要求。";
  if (warned.length) conclusion += `提示（宜）未满足：${warned.join("、")}。`;
  blocks.push(paragraph(e(conclusion)));
  return blocks;
}

// The content height of an A4 page below the running header, in CSS px (96 per inch): 297 mm
// less the page's margins (12 mm each) and the header's band (14 mm).
const mm = 96 / 25.4;
const pageBody = (297 - 24 - 14) * mm;

const tableStart = (widths: number[], head: string[]) =>
  `<table class="sheettable"><colgroup>${widths.map((w) => `<col style="width:${w}%">`).join("")}</colgroup>` +
  `<thead><tr>${head.map((c) => `<th>${c}</th>`).join("")}</tr></thead><tbody>`;

// The sheet as A4 pages in `root`: the blocks are measured at the page's width, then placed
// page by page; a heading stays with what follows it, a row that does not fit starts a new
// page, where its table's heading row is repeated. The header of each page carries its number.
export function layOutSheet(root: HTMLElement, source: SheetSource, h: SheetHeading): number {
  const doc = root.ownerDocument;
  const blocks = sheetBlocks(source, h);
  const measure = doc.createElement("div");
  measure.className = "sheetmeasure";
  // Measured on the document's body: the sheet's own copy shows only in print.
  root.replaceChildren();
  doc.body.append(measure);
  // Each piece to place: its markup and height; a table's rows know their table.
  interface Piece {
    html: string;
    height: number;
    block: number;
    keepWithNext: boolean;
  }
  const pieces: Piece[] = [];
  const headHeight = new Map<number, number>();
  blocks.forEach((b, k) => {
    if (b.kind !== "table") {
      const div = doc.createElement("div");
      div.className = b.kind === "heading" ? "sheetheading" : "sheettext";
      div.innerHTML = b.html;
      measure.append(div);
      pieces.push({ html: div.outerHTML, height: div.getBoundingClientRect().height, block: -1, keepWithNext: b.kind === "heading" });
      return;
    }
    measure.insertAdjacentHTML("beforeend", tableStart(b.widths, b.head) + b.rows.map((r) => `<tr>${r.map((c) => `<td>${c}</td>`).join("")}</tr>`).join("") + "</tbody></table>");
    const t = measure.lastElementChild as HTMLTableElement;
    headHeight.set(k, t.tHead!.getBoundingClientRect().height);
    [...t.tBodies[0].rows].forEach((row) => pieces.push({ html: row.outerHTML, height: row.getBoundingClientRect().height, block: k, keepWithNext: false }));
  });
  measure.remove();

  const pages: string[] = [];
  let html = "";
  let used = 0;
  let open = -1; // the table whose rows are being placed on this page
  const close = () => {
    if (open >= 0) html += "</tbody></table>";
    open = -1;
  };
  const newPage = () => {
    close();
    pages.push(html);
    html = "";
    used = 0;
  };
  const cost = (p: Piece) => p.height + (p.block >= 0 && p.block !== open ? headHeight.get(p.block)! : 0);
  pieces.forEach((p, k) => {
    // A heading with the start of what follows it.
    let need = cost(p);
    for (let j = k; pieces[j]?.keepWithNext && pieces[j + 1]; ++j) need += cost(pieces[j + 1]);
    if (used > 0 && used + need > pageBody) newPage();
    if (p.block !== open) close();
    if (p.block >= 0 && p.block !== open) {
      const b = blocks[p.block] as Extract<Block, { kind: "table" }>;
      html += tableStart(b.widths, b.head);
      used += headHeight.get(p.block)!;
      open = p.block;
    }
    html += p.html;
    used += p.height;
  });
  newPage();

  const e = escapeHtml;
  root.innerHTML = pages
    .map(
      (body, n) =>
        `<section class="sheetpage"><header class="sheetheader"><span>工程名称：${e(h.project)}</span>` +
        `<span>计算书编号：${e(h.number)}</span><span>第 ${n + 1} 页 共 ${pages.length} 页</span></header>` +
        `<div class="sheetbody">${body}</div></section>`,
    )
    .join("");
  return pages.length;
}

// The dialog that asks the heading and prints the sheet of a page's last calculation. The
// fields keep what was typed while the page is open; nothing is stored.
export class SheetPrint {
  private readonly dialog: HTMLDialogElement;
  private source: SheetSource | null = null;

  constructor(private readonly doc: Document) {
    this.dialog = doc.getElementById("SheetDialog") as HTMLDialogElement;
    this.dialog.addEventListener("close", () => {
      if (this.dialog.returnValue === "ok" && this.source) this.print(this.source);
    });
  }

  ask(source: SheetSource): void {
    this.source = source;
    this.dialog.returnValue = "";
    this.dialog.showModal();
    (this.doc.getElementById(`SheetField-${headingFields[0][0]}`) as HTMLInputElement).focus();
  }

  heading(): SheetHeading {
    const h = {} as SheetHeading;
    for (const [key] of headingFields) h[key] = (this.doc.getElementById(`SheetField-${key}`) as HTMLInputElement).value.trim();
    return h;
  }

  // The sheet alone, under the page's body, for the print stylesheet; its number of pages.
  prepare(source: SheetSource): number {
    this.doc.getElementById("SheetPrintCopy")?.remove();
    const copy = this.doc.createElement("div");
    copy.id = "SheetPrintCopy";
    this.doc.body.append(copy);
    this.doc.documentElement.classList.add("sheet-print");
    return layOutSheet(copy, source, this.heading());
  }

  private print(source: SheetSource): void {
    this.prepare(source);
    const view = this.doc.defaultView;
    view?.addEventListener(
      "afterprint",
      () => {
        this.doc.documentElement.classList.remove("sheet-print");
        this.doc.getElementById("SheetPrintCopy")?.remove();
      },
      { once: true },
    );
    view?.print();
  }
}
