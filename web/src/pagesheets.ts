// SPDX-License-Identifier: MIT
// The calculation sheets of the pages: the core's sheet record of each page's last finished
// calculation, and the sheet printed from it with the page's lines as the copy takes them.

import type { CheckMarks } from "./checks";
import type { CataloguePage, PageOutcome, SheetRecord } from "./core";
import type { MessageBox } from "./messagebox";
import type { PageMenu, ReportLine } from "./pagemenu";
import { SheetPrint, type SheetSource } from "./sheet";

export class PageSheets {
  private readonly records = new Map<string, SheetRecord>();
  readonly print: SheetPrint;

  // lines: the page's lines of its last calculation, without the display pattern's setting.
  constructor(
    doc: Document,
    private readonly box: MessageBox,
    private readonly marks: CheckMarks,
    private readonly menu: PageMenu,
    private readonly lines: (page: CataloguePage) => ReportLine[],
  ) {
    this.print = new SheetPrint(doc);
  }

  // Keeps the record of a calculation that finished; one that stopped leaves no sheet.
  keep(page: CataloguePage, outcome: PageOutcome): void {
    if (outcome.end === "done" && outcome.sheet) this.records.set(page.tab, outcome.sheet);
    else this.records.delete(page.tab);
  }

  // What the sheet of the page's last calculation prints; null before one has finished.
  source(page: CataloguePage): SheetSource | null {
    const record = this.records.get(page.tab);
    if (!record) return null;
    const [checks, service] = [this.marks.checksOf(page.tab), this.menu.serviceWord(page)];
    return { title: page.caption, lines: this.lines(page), record, checks, service };
  }

  // Asks the sheet's heading and prints it; a box before any calculation has finished.
  ask(page: CataloguePage): void {
    const source = this.source(page);
    if (source) this.print.ask(source);
    else this.box.show("尚无计算结果，请先计算");
  }
}
