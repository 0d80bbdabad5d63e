// SPDX-License-Identifier: MIT
// The notice texts of the settings page, scrolling as the window's timer moves them.

// Every 100 ms each notice text moves up by one pixel; past -450 it starts again at 140.
export function startNotices(doc: Document, memos: HTMLElement[]): void {
  const tops = memos.map((m) => Number.parseInt(m.style.getPropertyValue("--y"), 10) || 0);
  if (doc.defaultView?.matchMedia?.("(prefers-reduced-motion: reduce)").matches) return;
  doc.defaultView!.setInterval(() => {
    memos.forEach((m, i) => {
      tops[i] -= 1;
      if (tops[i] < -450) tops[i] = 140;
      m.style.setProperty("--y", `${tops[i]}px`);
    });
  }, 100);
}
