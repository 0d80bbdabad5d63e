// SPDX-License-Identifier: MIT
// Where the page once differed from the window: Enter on the tab control runs the shown
// page's OK, the arrow keys step the display-pattern list, the window is 536 x 348 with a
// 19-pixel status bar and its tab bar within it, the copy of a changed page says that its
// results are stale, and on a phone the fields take decimal keys, the wall's arrows are
// 24-pixel targets, the edition stays whole and the results come into view after OK.
import type { Browser, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import { launch, openPage, takeBox } from "./browser";

let browser: Browser;
beforeAll(async () => {
  browser = await launch();
});
afterAll(async () => {
  await browser?.close();
});

async function withPage(run: (page: Page) => Promise<void>, options = {}): Promise<void> {
  const page = await openPage(browser, options);
  try {
    await run(page);
  } finally {
    await page.context().close();
  }
}

const lastCopy = (page: Page) => page.evaluate(() => (window as unknown as { varnholt: { app: { lastCopy: string } } }).varnholt.app.lastCopy);

describe("on a desktop", () => {
  test("Enter on the tab control runs the shown page's calculation; on the settings tab nothing", () =>
    withPage(async (page) => {
      await page.fill("#Edit1_13", "10");
      await page.selectOption("#ComboBox1_1", "100");
      await page.fill("#Edit1_3", "1000");
      await page.focus("#TabSheet1-tab");
      await page.keyboard.press("Enter");
      expect(await takeBox(page)).toBeNull();
      expect(await page.inputValue("#Edit1_7")).toBe("35.0285");
      await page.click("#TabSheet8-tab");
      await page.focus("#TabSheet8-tab");
      await page.keyboard.press("Enter");
      expect(await takeBox(page)).toBeNull();
      expect(await page.getAttribute("#TabSheet8-tab", "aria-selected")).toBe("true");
    }));

  test("the arrow keys step the display-pattern list, and the next calculation takes the pattern", () =>
    withPage(async (page) => {
      await page.click("#TabSheet8-tab");
      const entries = await page.evaluate(() => Array.from((document.getElementById("ComboBox7_1") as HTMLInputElement).list!.options, (o) => o.value));
      const at = entries.indexOf(await page.inputValue("#ComboBox7_1"));
      expect(at).toBeGreaterThanOrEqual(0);
      await page.focus("#ComboBox7_1");
      await page.keyboard.press("ArrowDown");
      expect(await page.inputValue("#ComboBox7_1")).toBe(entries[Math.min(at + 1, entries.length - 1)]);
      await page.keyboard.press("ArrowUp");
      await page.keyboard.press("ArrowUp");
      expect(await page.inputValue("#ComboBox7_1")).toBe(entries[Math.max(at - 1, 0)]);
      for (let k = 0; k < entries.length; ++k) await page.keyboard.press("ArrowUp");
      expect(await page.inputValue("#ComboBox7_1")).toBe(entries[0]);
      await page.click("#TabSheet1-tab");
      await page.fill("#Edit1_13", "10");
      await page.selectOption("#ComboBox1_1", "100");
      await page.click("#BitBtn1");
      expect(await takeBox(page)).toBeNull();
      const pattern = entries[0];
      const decimals = pattern.includes(".") ? pattern.split(".")[1].length : 0;
      expect((await page.inputValue("#Edit1_8")).split(".")[1]?.length ?? 0).toBeLessThanOrEqual(decimals);
    }));

  test("the window is 536 x 348 with a 19-pixel status bar, and its tabs stand on its bar", () =>
    withPage(async (page) => {
      const sizes = await page.evaluate(() => {
        const box = (e: Element) => e.getBoundingClientRect();
        const client = box(document.querySelector("#Form1 .client")!);
        const status = box(document.getElementById("StatusBar1")!);
        const bar = box(document.getElementById("PageControl1")!);
        // The window's eight pages and the page's own line tab after them.
        const tabs = Array.from(document.querySelectorAll("#PageControl1 [role=tab]"), (t) => box(t));
        return {
          width: client.width,
          height: client.height + status.height,
          status: status.height,
          tabs: tabs.length,
          outside: tabs.filter((t) => t.right > bar.right + 0.5 || t.top > bar.top + 1).length,
          barInside: bar.right <= client.right + 0.5,
          barWidth: document.getElementById("PageControl1")!.scrollWidth,
        };
      });
      expect(sizes).toEqual({ width: 536, height: 348, status: 19, tabs: 9, outside: 0, barInside: true, barWidth: 536 });
    }));

  test("the copy of a page changed since its calculation says that its results are stale", () =>
    withPage(async (page) => {
      await page.fill("#Edit1_13", "10");
      await page.selectOption("#ComboBox1_1", "100");
      await page.fill("#Edit1_3", "1000");
      await page.click("#BitBtn1");
      await page.fill("#Edit1_3", "500");
      await page.click("#Panel1_1", { button: "right", position: { x: 100, y: 150 } });
      await page.click("#CopyCalculation");
      const lines = (await lastCopy(page)).split("\n");
      expect(lines.slice(0, 2)).toEqual(["钢管", "结果已过期，请重新计算"]);
      // What the calculation read and wrote, not what the field shows now.
      expect(lines).toContain("管道长度(m)\t1000");
      expect(lines).toContain("水力损失(m)\t35.0285");
      // A setting changed counts as well; the same inputs again do not.
      await page.fill("#Edit1_3", "1000");
      await page.click("#Panel1_1", { button: "right", position: { x: 100, y: 150 } });
      await page.click("#CopyCalculation");
      expect((await lastCopy(page)).split("\n")[1]).toBe("流量 m3/h\t36");
      await page.click("#TabSheet8-tab");
      await page.fill("#Edit7_1", "0.5");
      await page.click("#TabSheet1-tab");
      await page.click("#Panel1_1", { button: "right", position: { x: 100, y: 150 } });
      await page.click("#CopyCalculation");
      expect((await lastCopy(page)).split("\n")[1]).toBe("结果已过期，请重新计算");
    }));
});

describe("on a phone", () => {
  const phone = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true };

  test("the number fields take decimal keys, the wall's arrows are 24-pixel targets, the edition is whole", () =>
    withPage(async (page) => {
      const facts = await page.evaluate(() => {
        const edits = Array.from(document.querySelectorAll<HTMLInputElement>("input.edit:not([list])"));
        const edition = document.getElementById("StatusPanel3")!;
        return {
          edits: edits.length,
          decimal: edits.filter((e) => e.inputMode === "decimal").length,
          editionClipped: edition.scrollWidth > edition.clientWidth || edition.scrollHeight > edition.clientHeight,
        };
      });
      await page.click("#TabSheet8-tab");
      const arrows = await page.evaluate(() =>
        Array.from(document.querySelectorAll("#GroupBox7_3 .updown button"), (b) => {
          const r = b.getBoundingClientRect();
          return r.width >= 24 && r.height >= 24;
        }),
      );
      expect(facts.edits).toBeGreaterThan(20);
      expect(facts.decimal).toBe(facts.edits);
      expect(arrows).toEqual([true, true]);
      expect(facts.editionClipped).toBe(false);
      expect(await page.evaluate(() => document.getElementById("StatusPanel3")!.getClientRects().length)).toBe(1);
    }, phone));

  test("after OK the last result is in view", () =>
    withPage(async (page) => {
      await page.fill("#Edit1_13", "10");
      await page.selectOption("#ComboBox1_1", "100");
      await page.fill("#Edit1_3", "1000");
      await page.evaluate(() => window.scrollTo(0, 0));
      await page.click("#BitBtn1");
      expect(await takeBox(page)).toBeNull();
      // The page scrolls before its next frame.
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
      const inView = await page.evaluate(() => {
        const r = document.getElementById("Edit1_7")!.getBoundingClientRect();
        return r.top >= 0 && r.bottom <= window.innerHeight;
      });
      expect(inView).toBe(true);
    }, phone));
});
