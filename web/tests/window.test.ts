// SPDX-License-Identifier: MIT
// Where the page must do as the window does beyond its fields: Enter on the tab control, the
// arrow keys of the pattern list, the window's height and its tab bar, the copy of the last
// calculation with its stale notice, the page menu from the keyboard, and on a phone the
// decimal keys, the arrows' size, the status bar's texts and the results in view after OK.
import type { Browser, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import { launch, openPage, takeBox, values } from "./browser";

let browser: Browser;
beforeAll(async () => {
  browser = await launch();
});
afterAll(async () => {
  await browser?.close();
});

const phone = { viewport: { width: 390, height: 844 } };

async function withPage(run: (page: Page) => Promise<void>, options = {}): Promise<void> {
  const page = await openPage(browser, options);
  try {
    await run(page);
  } finally {
    await page.context().close();
  }
}

const focused = (page: Page) => page.evaluate(() => document.activeElement?.id ?? "");
const lastCopy = (page: Page) =>
  page.evaluate(() => (window as unknown as { varnholt: { app: { lastCopy: string } } }).varnholt.app.lastCopy);
const menuOpen = (page: Page) => page.evaluate(() => !document.getElementById("CopyMenu")!.hidden);

async function steelExample(page: Page): Promise<void> {
  await page.fill("#Edit1_13", "10");
  await page.selectOption("#ComboBox1_1", "100");
  await page.fill("#Edit1_3", "1000");
  await page.click("#BitBtn1");
  expect(await takeBox(page)).toBeNull();
}

describe("the keyboard", () => {
  test("Enter on the tab control runs the shown page's OK; on the settings tab it does nothing", () =>
    withPage(async (page) => {
      await page.click("#TabSheet2-tab");
      await page.fill("#Edit1_1", "36");
      await page.selectOption("#ComboBox2_1", "100");
      await page.focus("#TabSheet2-tab");
      await page.keyboard.press("Enter");
      expect(await takeBox(page)).toBeNull();
      expect((await values(page, ["Edit2_4"])).Edit2_4).not.toBe("");
      // Without a flow the page's first notice shows: it was the OK that ran.
      await page.click("#Button1");
      await page.focus("#TabSheet2-tab");
      await page.keyboard.press("Enter");
      expect(await takeBox(page)).toBe("请输入流量");
      await page.click("#TabSheet8-tab");
      await page.keyboard.press("Enter");
      expect(await takeBox(page)).toBeNull();
      expect(await focused(page)).toBe("TabSheet8-tab");
    }));

  // [what comes before the keys, the keys, the pattern shown after them]
  const steps: [string, (page: Page) => Promise<void>, string[], string][] = [
    ["from the default", async () => {}, ["ArrowDown"], "0.#####"],
    ["up twice and down once", async () => {}, ["ArrowUp", "ArrowUp", "ArrowDown"], "0.###"],
    ["Page Down and Page Up step one entry", async () => {}, ["PageDown", "PageDown", "PageUp"], "0.#####"],
    ["down at the last entry stays", async (page) => {
      for (let k = 0; k < 6; ++k) await page.keyboard.press("ArrowDown");
    }, ["ArrowDown"], "0.##########"],
    ["a typed entry, committed by Enter, is the one stepped from", async (page) => {
      await page.fill("#ComboBox7_1", "0.0");
      await page.keyboard.press("Enter");
    }, ["ArrowDown"], "0.00"],
    ["a typed pattern of no entry steps from the last entry current", async (page) => {
      await page.fill("#ComboBox7_1", "0.0E+00");
      await page.keyboard.press("Enter");
    }, ["ArrowUp"], "0.###"],
    ["up at the first entry stays", async (page) => {
      await page.fill("#ComboBox7_1", "0");
      await page.keyboard.press("Enter");
    }, ["ArrowUp"], "0"],
    ["Default Value sets the text, not the entry stepped from", async (page) => {
      await page.keyboard.press("ArrowDown");
      await page.click("#Button7_1");
      await page.focus("#ComboBox7_1");
    }, ["ArrowDown"], "0.######"],
  ];
  test.each(steps)("the arrow keys step the pattern list: %s", (_name, before, keys, shown) =>
    withPage(async (page) => {
      await page.click("#TabSheet8-tab");
      await page.focus("#ComboBox7_1");
      await before(page);
      for (const key of keys) await page.keyboard.press(key);
      expect((await values(page, ["ComboBox7_1"])).ComboBox7_1).toBe(shown);
    }));

  test("the stepped pattern is the one in force", () =>
    withPage(async (page) => {
      await page.click("#TabSheet8-tab");
      await page.focus("#ComboBox7_1");
      for (let k = 0; k < 20; ++k) await page.keyboard.press("ArrowUp");
      await page.keyboard.press("ArrowDown");
      await page.keyboard.press("ArrowDown");
      await page.fill("#Edit1_13", "1");
      await page.click("#Button2");
      expect(await values(page, ["Edit1_1", "Edit1_12", "Edit1_13"])).toEqual({ Edit1_1: "3.60", Edit1_12: "0.00", Edit1_13: "1.00" });
    }));
});

describe("the window's frame on a desktop", () => {
  test("the client area is 536 by 348: the pages end at 329, the status bar is 19 high", () =>
    withPage(async (page) => {
      const box = await page.evaluate(() => {
        const rect = (sel: string) => document.querySelector(sel)!.getBoundingClientRect();
        const client = rect(".client");
        const status = rect("#StatusBar1");
        const panels = ["StatusPanel1", "StatusPanel2", "StatusPanel3"].map((id) => rect(`#${id}`).height);
        return { width: client.width, height: status.bottom - client.top, pages: status.top - client.top, status: status.height, panels };
      });
      expect(box).toEqual({ width: 536, height: 348, pages: 329, status: 19, panels: [19, 19, 19] });
    }));

  test("the page tabs, the window's eight and any after them, stand whole inside the 536-pixel window", () =>
    withPage(async (page) => {
      const outside = await page.evaluate(() => {
        const window = document.getElementById("Form1")!.getBoundingClientRect();
        const bar = document.getElementById("PageControl1")!;
        const tabs = Array.from(bar.querySelectorAll<HTMLElement>('[role="tab"]'));
        const out = tabs.filter((t) => {
          const r = t.getBoundingClientRect();
          return r.left < window.left || r.right > window.right || t.scrollWidth > t.clientWidth;
        });
        return { out: out.map((t) => t.id), eight: tabs.length >= 8, overflow: bar.scrollWidth - bar.clientWidth };
      });
      expect(outside).toEqual({ out: [], eight: true, overflow: 0 });
    }));
});

describe("the copy of a page", () => {
  const recorded = [
    "钢管",
    "流量 m3/h\t36",
    "流量 m3/s\t0.01",
    "流量 l/s\t10",
    "管道公称直径(mm)\t100",
    "管道长度(m)\t1000",
    "局部阻力为沿程阻力的倍数\t0.3",
    "钢管、铸铁管公式\t舍维列夫",
    "中、大管径钢管壁厚(mm)\t10",
    "精度\t0.####",
    "水力坡降(i)\t0.0269",
    "平均流速(m/s)\t1.1549",
    "沿程损失(m)\t26.945",
    "局部阻力损失(m)\t8.0835",
    "水力损失(m)\t35.0285",
  ];
  const stale = [recorded[0], "结果已过期，请重新计算", ...recorded.slice(1)];

  // [what changes after the steel example, the copy then]
  const changes: [string, (page: Page) => Promise<void>, string[]][] = [
    ["nothing", async () => {}, recorded],
    ["the length", async (page) => page.fill("#Edit1_3", "500"), stale],
    ["the length, and back to what was calculated", async (page) => {
      await page.fill("#Edit1_3", "500");
      await page.fill("#Edit1_3", "1000");
    }, recorded],
    ["the size", async (page) => void (await page.selectOption("#ComboBox1_1", "150")), stale],
    ["a flow field", async (page) => page.fill("#Edit1_13", "12"), stale],
    ["the formula on the settings page", async (page) => {
      await page.click("#TabSheet8-tab");
      await page.check("#RadioButton7_2");
      await page.click("#TabSheet1-tab");
    }, stale],
    ["the pattern", async (page) => {
      await page.click("#TabSheet8-tab");
      await page.fill("#ComboBox7_1", "0.00");
    }, stale],
    ["a result typed over", async (page) => page.fill("#Edit1_5", "1"), recorded],
  ];
  test.each(changes)("after the steel example, a change of %s", (_name, change, copied) =>
    withPage(async (page) => {
      await steelExample(page);
      await change(page);
      await page.click("#TabSheet1-tab");
      await page.click("#Panel1_1", { button: "right", position: { x: 100, y: 150 } });
      await page.click("#CopyCalculation");
      expect((await lastCopy(page)).split("\n")).toEqual([...copied, ""]);
    }));

  test("a calculation that stopped at a box is the last one; a tab in a text is copied as a space", () =>
    withPage(async (page) => {
      await steelExample(page);
      await page.evaluate(() => ((document.getElementById("Edit1_3") as HTMLInputElement).value = "\t1000"));
      await page.click("#BitBtn1");
      expect(await takeBox(page)).toBe("'\t1000' is not a valid floating point value.");
      await page.click("#Panel1_1", { button: "right", position: { x: 100, y: 150 } });
      await page.click("#CopyCalculation");
      const lines = (await lastCopy(page)).split("\n");
      expect(lines[1]).toBe("流量 m3/h\t36");
      expect(lines[5]).toBe("管道长度(m)\t 1000");
      expect(lines).not.toContain("结果已过期，请重新计算");
    }));
});

describe("the page menu from the keyboard", () => {
  // [the key, the control it is pressed on, the page shown, whether the page menu opens]
  const keys: [string, string, string, boolean][] = [
    ["Shift+F10", "Edit1_3", "TabSheet1", true],
    ["ContextMenu", "ComboBox1_1", "TabSheet1", true],
    ["ContextMenu", "BitBtn1", "TabSheet1", true],
    ["Shift+F10", "RadioButton5_2", "TabSheet5", true],
    // The flow panel and the tabs are no part of a page; the settings page has no calculation.
    ["Shift+F10", "Edit1_1", "TabSheet1", false],
    ["ContextMenu", "TabSheet1-tab", "TabSheet1", false],
    ["Shift+F10", "Edit7_1", "TabSheet8", false],
  ];
  test.each(keys)("%s on %s of %s", (key, control, sheet, opens) =>
    withPage(async (page) => {
      await page.click(`#${sheet}-tab`);
      await page.focus(`#${control}`);
      await page.keyboard.press(key);
      expect(await menuOpen(page)).toBe(opens);
      if (!opens) return;
      expect(await focused(page)).toBe("CopyCalculation");
      // Below the control, at its left edge.
      const [menu, below] = await page.evaluate((id) => {
        const m = document.getElementById("CopyMenu")!.getBoundingClientRect();
        const c = document.getElementById(id)!.getBoundingClientRect();
        return [[Math.round(m.left), Math.round(m.top)], [Math.round(c.left), Math.round(c.bottom)]];
      }, control);
      expect(menu).toEqual(below);
      await page.keyboard.press("Escape");
      expect(await menuOpen(page)).toBe(false);
      expect(await focused(page)).toBe(control);
    }));

  test("Enter on the menu's item copies the page and gives the focus back", () =>
    withPage(async (page) => {
      await steelExample(page);
      await page.focus("#Edit1_3");
      await page.keyboard.press("Shift+F10");
      await page.keyboard.press("Enter");
      expect(await menuOpen(page)).toBe(false);
      expect(await focused(page)).toBe("Edit1_3");
      expect((await lastCopy(page)).split("\n").slice(0, 2)).toEqual(["钢管", "流量 m3/h\t36"]);
    }));
});

describe("on a phone", () => {
  test("the number fields offer the decimal keys; the pattern field, which takes # and E, does not", () =>
    withPage(async (page) => {
      const modes = await page.evaluate(() =>
        // The window's edit fields and its editable pick list.
        Object.fromEntries(Array.from(document.querySelectorAll<HTMLInputElement>("#Form1 input.edit"), (e) => [e.id, e.inputMode])),
      );
      const { ComboBox7_1: pattern, ...numbers } = modes;
      expect(pattern).toBe("");
      expect(Object.keys(numbers)).toEqual(expect.arrayContaining(["Edit1_1", "Edit1_3", "Edit5_4", "Edit7_1", "Edit7_2"]));
      expect(Object.entries(numbers).filter(([, mode]) => mode !== "decimal")).toEqual([]);
    }, phone));

  test("the wall thickness arrows are targets of at least 24 by 24 pixels, and step the wall", () =>
    withPage(async (page) => {
      await page.click("#TabSheet8-tab");
      const sizes = await page.evaluate(() =>
        Array.from(document.querySelectorAll("#UpDown1 button"), (b) => {
          const r = b.getBoundingClientRect();
          return r.width >= 24 && r.height >= 24;
        }),
      );
      expect(sizes).toEqual([true, true]);
      await page.click("#UpDown1 .up");
      await page.click("#UpDown1 .down");
      await page.click("#UpDown1 .down");
      expect((await values(page, ["Edit7_2"])).Edit7_2).toBe("9");
    }, phone));

  test("the status bar's texts stand whole on one line each, inside the screen", () =>
    withPage(async (page) => {
      const wrong = await page.evaluate(() =>
        ["StatusPanel1", "StatusPanel2", "StatusPanel3"].flatMap((id) => {
          const panel = document.getElementById(id)!;
          const range = document.createRange();
          range.selectNodeContents(panel);
          const lines = new Set(Array.from(range.getClientRects(), (r) => Math.round(r.top))).size;
          const r = panel.getBoundingClientRect();
          const clipped = panel.scrollWidth > panel.clientWidth || r.left < 0 || r.right > window.innerWidth;
          return lines !== 1 || clipped ? [`${panel.textContent}: ${lines} lines${clipped ? ", clipped" : ""}`] : [];
        }),
      );
      expect(wrong).toEqual([]);
    }, phone));

  // [the page's tab, the fields typed or picked, the OK button, the results that must be seen]
  const pages: [string, [string, string][], string, string[]][] = [
    ["TabSheet1", [["Edit1_13", "10"], ["ComboBox1_1", "100"], ["Edit1_3", "1000"]], "BitBtn1", ["Edit1_4", "Edit1_8", "Edit1_5", "Edit1_6", "Edit1_7"]],
    ["TabSheet5", [["Edit5_1", "1"], ["ComboBox5_2", "1000"], ["ComboBox5_3", "0.50"]], "BitBtn5_2", ["Edit5_4", "Edit5_5", "Edit5_6", "Edit5_7", "Edit5_8"]],
  ];
  test.each(pages)("after OK on %s its results are on the screen", (sheet, typed, ok, results) =>
    withPage(async (page) => {
      await page.click(`#${sheet}-tab`);
      for (const [id, text] of typed) {
        if (id.startsWith("ComboBox")) await page.selectOption(`#${id}`, text);
        else await page.fill(`#${id}`, text);
      }
      await page.click(`#${ok}`);
      expect(await takeBox(page)).toBeNull();
      // The next frame shows what OK wrote.
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
      const off = await page.evaluate((ids) => ids.filter((id) => {
        const r = document.getElementById(id)!.getBoundingClientRect();
        return r.top < 0 || r.bottom > window.innerHeight;
      }), results);
      expect(off).toEqual([]);
      expect(Object.values(await values(page, results)).every((t) => t !== "")).toBe(true);
    }, phone));
});
