// SPDX-License-Identifier: MIT
// The window's message boxes: a modal dialog with the application title as caption, the text
// on one line and one OK button; the error box adds a stop icon. Boxes shown one after
// another queue up, as the window's modal boxes follow each other.

import { sheetDialogMarkup } from "./sheet";

export const boxMarkup =
  `<dialog id="MessageBox" class="messagebox" aria-labelledby="MessageBoxTitle" aria-describedby="MessageBoxText">` +
  `<form method="dialog"><div class="boxtitle" id="MessageBoxTitle">Varnholt</div>` +
  `<div class="boxbody"><span class="stopicon" aria-hidden="true"></span><p id="MessageBoxText"></p></div>` +
  `<div class="boxbuttons"><button type="submit" class="button" id="MessageBoxOk">OK</button></div></form></dialog>` +
  `<div id="Announcer" class="announcer" role="status" aria-live="polite"></div>` +
  `<div id="CopyMenu" class="menu" role="menu" hidden><button type="button" role="menuitem" id="CopyCalculation">复制计算结果</button>` +
  `<button type="button" role="menuitem" id="PrintSheet">打印计算书…</button></div>` +
  sheetDialogMarkup;

export class MessageBox {
  private readonly dialog: HTMLDialogElement;
  private readonly text: HTMLElement;
  private readonly queue: { text: string; error: boolean }[] = [];
  private returnFocus: HTMLElement | null = null;

  constructor(private readonly doc: Document) {
    this.dialog = doc.getElementById("MessageBox") as HTMLDialogElement;
    this.text = doc.getElementById("MessageBoxText")!;
    this.dialog.addEventListener("close", () => this.next());
  }

  show(text: string, error = false): void {
    this.queue.push({ text, error });
    if (!this.dialog.open) {
      this.returnFocus = this.doc.activeElement as HTMLElement | null;
      this.next();
    }
  }

  private next(): void {
    const box = this.queue.shift();
    if (!box) {
      this.returnFocus?.focus();
      return;
    }
    this.text.textContent = box.text;
    this.dialog.classList.toggle("error", box.error);
    this.dialog.showModal();
    (this.doc.getElementById("MessageBoxOk") as HTMLButtonElement).focus();
  }
}
