// SPDX-License-Identifier: MIT
// The page behaves as the window: the keyboard alone calculates, Tab walks the window's chain,
// missing and bad input show the window's boxes, Enter runs the shown page's OK, the flow
// panel rests while the partial-flow page is shown, the settings restore their defaults, a
// comma-decimal language reads and writes commas, and a page's calculation copies as text.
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

async function withPage(run: (page: Page) => Promise<void>, options = {}): Promise<void> {
  const page = await openPage(browser, options);
  try {
    await run(page);
  } finally {
    await page.context().close();
  }
}

const focused = (page: Page) => page.evaluate(() => document.activeElement?.id ?? "");

// The worked example of the steel page: 10 l/s, DN 100, 1000 m.
const steelExample = {
  Edit1_1: "36",
  Edit1_12: "0.01",
  Edit1_13: "10",
  Edit1_4: "0.0269",
  Edit1_5: "26.945",
  Edit1_6: "8.0835",
  Edit1_7: "35.0285",
  Edit1_8: "1.1549",
};

describe("keyboard", () => {
  test("a calculation by the keyboard alone, from the tab control where the page starts", () =>
    withPage(async (page) => {
      expect(await focused(page)).toBe("TabSheet1-tab");
      const tabTo = async (id: string) => {
        for (let k = 0; k < 20 && (await focused(page)) !== id; ++k) await page.keyboard.press("Tab");
        expect(await focused(page)).toBe(id);
      };
      await tabTo("Edit1_13");
      await page.keyboard.type("10");
      for (let k = 0; k < 20 && (await focused(page)) !== "ComboBox1_1"; ++k) await page.keyboard.press("Shift+Tab");
      await page.keyboard.type("100");
      await page.keyboard.press("Tab");
      // Entering a field by the keyboard selects its text: typing replaces the "1".
      await page.keyboard.type("1000");
      await page.keyboard.press("Enter");
      expect(await takeBox(page)).toBeNull();
      expect(await values(page, Object.keys(steelExample))).toEqual(steelExample);
    }));

  // The window's chain: the page tabs, the shown page's controls, the flow panel and Close;
  // disabled controls and the unchecked buttons of a group are no stops.
  const chains: [string, string[]][] = [
    [
      "TabSheet1",
      ["TabSheet1-tab", "ComboBox1_1", "Edit1_3", "BitBtn1", "Edit1_4", "Edit1_8", "Edit1_5", "Edit1_6", "Edit1_7",
        "Edit1_1", "Edit1_12", "Edit1_13", "Button1", "Button2", "BitBtn0"],
    ],
    [
      "TabSheet4",
      ["TabSheet4-tab", "ComboBox4_1", "Edit4_2", "BitBtn4", "Edit4_3", "Edit4_4", "Edit4_5", "Edit4_6", "Edit4_7",
        "Edit1_1", "Edit1_12", "Edit1_13", "Button1", "Button2", "BitBtn0"],
    ],
    [
      "TabSheet5",
      ["TabSheet5-tab", "RadioButton5_1", "Edit5_1", "ComboBox5_2", "ComboBox5_3", "Edit5_9", "Edit5_6", "Edit5_7",
        "Edit5_8", "BitBtn5_2", "BitBtn0"],
    ],
    [
      "TabSheet8",
      ["TabSheet8-tab", "Edit7_1", "RadioButton7_1", "Edit7_2", "ComboBox7_1", "Button7_1", "TabSheet_c1-tab", "Memo1",
        "Edit1_1", "Edit1_12", "Edit1_13", "Button1", "Button2", "BitBtn0"],
    ],
  ];
  test.each(chains)("Tab walks the chain of %s, and Shift+Tab walks it back", (sheet, chain) =>
    withPage(async (page) => {
      await page.click(`#${sheet}-tab`);
      const forward = [await focused(page)];
      for (let k = 1; k < chain.length; ++k) {
        await page.keyboard.press("Tab");
        forward.push(await focused(page));
      }
      expect(forward).toEqual(chain);
      const back = [await focused(page)];
      for (let k = 1; k < chain.length; ++k) {
        await page.keyboard.press("Shift+Tab");
        back.push(await focused(page));
      }
      expect(back).toEqual([...chain].reverse());
    }));

  test("Enter in a flow field runs the shown page's OK; on the settings page it does nothing", () =>
    withPage(async (page) => {
      await page.click("#TabSheet2-tab");
      await page.selectOption("#ComboBox2_1", "100");
      await page.fill("#Edit1_1", "36");
      await page.press("#Edit1_1", "Enter");
      expect(await takeBox(page)).toBeNull();
      expect((await values(page, ["Edit2_4"])).Edit2_4).not.toBe("");
      expect((await values(page, ["Edit1_4"])).Edit1_4).toBe("");

      await page.click("#TabSheet8-tab");
      await page.fill("#Edit1_1", "");
      await page.press("#Edit7_1", "Enter");
      expect(await takeBox(page)).toBeNull();
      // Enter on a button presses that button only: here the clear button.
      await page.fill("#Edit1_13", "5");
      await page.click("#TabSheet1-tab");
      await page.focus("#Button1");
      await page.keyboard.press("Enter");
      expect(await takeBox(page)).toBeNull();
      expect(await values(page, ["Edit1_13", "Edit1_4"])).toEqual({ Edit1_13: "", Edit1_4: "" });
    }));

  test("the OK button of the box takes the focus; Enter closes the box and the focus goes back", () =>
    withPage(async (page) => {
      await page.focus("#Edit1_3");
      await page.keyboard.press("Enter");
      expect(await focused(page)).toBe("MessageBoxOk");
      await page.keyboard.press("Enter");
      expect(await page.evaluate(() => (document.getElementById("MessageBox") as HTMLDialogElement).open)).toBe(false);
      expect(await focused(page)).toBe("Edit1_3");
    }));
});

describe("messages", () => {
  // [what is typed or picked, the OK button, the box, whether it is the error box]
  const cases: [string, [string, string][], string, string, boolean][] = [
    ["steel at start", [], "BitBtn1", "请输入流量", false],
    ["steel without a size", [["Edit1_1", "36"]], "BitBtn1", "请选择公称直径", false],
    ["UPVC without a size", [["Edit1_1", "36"]], "BitBtn6", "请选择UPVC管外径", false],
    ["steel without a length", [["Edit1_1", "36"], ["ComboBox1_1", "100"], ["Edit1_3", ""]], "BitBtn1", "请输入管路长度", false],
    ["letters in the m3/h field", [["Edit1_1", "abc"]], "BitBtn1", "'abc' is not a valid floating point value.", true],
    ["a blank in the m3/h field", [["Edit1_1", " "], ["Edit1_13", "5"]], "BitBtn1", "' ' is not a valid floating point value.", true],
    ["an empty local-loss ratio", [["Edit1_1", "36"], ["ComboBox1_1", "100"], ["Edit7_1", ""]], "BitBtn1", "'' is not a valid floating point value.", true],
    ["a pattern over 224 characters", [["Edit1_1", "36"], ["ComboBox1_1", "100"], ["ComboBox7_1", "0".repeat(225)]], "BitBtn1", "Format string too long.", true],
    ["partial flow at start", [], "BitBtn5_2", "请输入流量!", false],
    ["partial flow, no length", [["Edit5_9", ""]], "BitBtn5_2", "请输入管路长度!", false],
  ];
  test.each(cases)("%s", (_name, typed, ok, box, error) =>
    withPage(async (page) => {
      const sheet = await page.evaluate((id) => document.getElementById(id)!.closest('[role="tabpanel"]')!.id, ok);
      await page.click(`#${sheet}-tab`);
      await page.evaluate((list) => {
        for (const [id, text] of list) (document.getElementById(id) as HTMLInputElement).value = text;
      }, typed);
      const before = await page.evaluate(() => Array.from(document.querySelectorAll("input[type=text]"), (e) => (e as HTMLInputElement).value));
      await page.click(`#${ok}`);
      expect(await page.evaluate(() => document.getElementById("MessageBox")!.classList.contains("error"))).toBe(error);
      expect(await page.textContent("#MessageBoxTitle")).toBe("Varnholt");
      expect(await takeBox(page)).toBe(box);
      // The box stops the calculation before anything is written.
      const after = await page.evaluate(() => Array.from(document.querySelectorAll("input[type=text]"), (e) => (e as HTMLInputElement).value));
      expect(after).toEqual(before);
    }));

  test("modes 4 and 5 of the partial-flow page answer with their message and write nothing", () =>
    withPage(async (page) => {
      await page.click("#TabSheet5-tab");
      for (const mode of ["RadioButton5_4", "RadioButton5_5"]) {
        await page.check(`#${mode}`);
        await page.click("#BitBtn5_2");
        expect(await takeBox(page)).toBe("You Can't do it now!");
      }
    }));
});

describe("flow panel and pages", () => {
  test("the partial-flow page rests the flow panel but Close, and its modes switch their fields", () =>
    withPage(async (page) => {
      const panel = ["Edit1_1", "Edit1_12", "Edit1_13", "Button1", "Button2"];
      const disabled = (ids: string[]) =>
        page.evaluate((list) => list.map((id) => (document.getElementById(id) as HTMLInputElement).disabled), ids);
      await page.fill("#Edit1_1", "36");
      await page.click("#TabSheet5-tab");
      expect(await disabled([...panel, "BitBtn0"])).toEqual([true, true, true, true, true, false]);
      const switched = ["Edit5_1", "ComboBox5_2", "ComboBox5_3", "Edit5_4", "Edit5_5"];
      expect(await disabled(switched)).toEqual([false, false, false, true, true]);
      await page.check("#RadioButton5_2");
      expect(await disabled(switched)).toEqual([true, false, false, true, false]);
      await page.check("#RadioButton5_5");
      expect(await disabled(switched)).toEqual([true, false, true, false, false]);
      await page.click("#TabSheet6-tab");
      expect(await disabled(panel)).toEqual([false, false, false, false, false]);
      expect((await values(page, ["Edit1_1"])).Edit1_1).toBe("36");
    }));

  test("convert writes the flow back by the pattern, and the next calculation reads it as shown", () =>
    withPage(async (page) => {
      await page.click("#TabSheet8-tab");
      await page.fill("#ComboBox7_1", "0");
      await page.fill("#Edit1_13", "1");
      await page.click("#Button2");
      expect(await values(page, ["Edit1_1", "Edit1_12", "Edit1_13"])).toEqual({ Edit1_1: "4", Edit1_12: "0", Edit1_13: "1" });
      await page.click("#TabSheet1-tab");
      await page.selectOption("#ComboBox1_1", "100");
      await page.click("#BitBtn1");
      // 4 m3/h, not the 1 l/s typed: 1.1111 l/s.
      expect(await values(page, ["Edit1_13"])).toEqual({ Edit1_13: "1" });
      await page.click("#TabSheet8-tab");
      await page.fill("#ComboBox7_1", "0.####");
      await page.click("#Button2");
      expect(await values(page, ["Edit1_1", "Edit1_12", "Edit1_13"])).toEqual({ Edit1_1: "4", Edit1_12: "0.0011", Edit1_13: "1.1111" });
      await page.click("#Button1");
      expect(await values(page, ["Edit1_1", "Edit1_12", "Edit1_13"])).toEqual({ Edit1_1: "", Edit1_12: "", Edit1_13: "" });
    }));

  test("Default Value restores every setting, and the arrows step the wall between 4 and 14", () =>
    withPage(async (page) => {
      await page.click("#TabSheet8-tab");
      const settings = async () => ({
        ...(await values(page, ["Edit7_1", "Edit7_2", "ComboBox7_1"])),
        ...(await page.evaluate(() =>
          Object.fromEntries(["RadioButton7_1", "RadioButton7_2"].map((id) => [id, (document.getElementById(id) as HTMLInputElement).checked])),
        )),
      });
      const defaults = await settings();
      expect(defaults).toEqual({ Edit7_1: "0.3", Edit7_2: "10", ComboBox7_1: "0.####", RadioButton7_1: true, RadioButton7_2: false });
      for (let k = 0; k < 6; ++k) await page.click("#UpDown1 .up");
      expect((await values(page, ["Edit7_2"])).Edit7_2).toBe("14");
      await page.focus("#Edit7_2");
      for (let k = 0; k < 12; ++k) await page.keyboard.press("ArrowDown");
      expect((await values(page, ["Edit7_2"])).Edit7_2).toBe("4");
      await page.check("#RadioButton7_2");
      await page.fill("#Edit7_1", "0.5");
      await page.fill("#ComboBox7_1", "0.00");
      await page.click("#Button7_1");
      expect(await settings()).toEqual(defaults);
    }));

  test("a right click on a page's background copies its calculation as the window does", () =>
    withPage(async (page) => {
      await page.fill("#Edit1_13", "10");
      await page.selectOption("#ComboBox1_1", "100");
      await page.fill("#Edit1_3", "1000");
      await page.click("#BitBtn1");
      await page.click("#Panel1_1", { button: "right", position: { x: 100, y: 150 } });
      await page.click("#CopyCalculation");
      const copied = await page.evaluate(() => (window as unknown as { varnholt: { app: { lastCopy: string } } }).varnholt.app.lastCopy);
      expect(copied).toBe(
        [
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
        ].join("\n") + "\n",
      );
    }));

  test("on the partial-flow page the mode decides what is copied as input and as result", () =>
    withPage(async (page) => {
      await page.click("#TabSheet5-tab");
      await page.check("#RadioButton5_3");
      await page.selectOption("#ComboBox5_2", "500");
      await page.selectOption("#ComboBox5_3", "0.50");
      await page.fill("#Edit5_4", " 1.5");
      await page.click("#GroupBox1", { button: "right" });
      await page.click("#CopyCalculation");
      const copied = await page.evaluate(() => (window as unknown as { varnholt: { app: { lastCopy: string } } }).varnholt.app.lastCopy);
      expect(copied).toBe(
        [
          "钢筋混凝土圆管（非满流n=0.014）",
          "计算类型\tDN+h/D+v   ==>  Q+i",
          "管径 DN(mm)\t500",
          "充满度 (h/D)\t0.50",
          "流速 v(m/s)\t 1.5",
          "管路长度 (m)\t1",
          "局部阻力为沿程阻力的倍数\t0.3",
          "精度\t0.####",
          "流量 Q(m3/s)\t",
          "水力坡降 (i)\t",
          "沿程损失(m)\t",
          "局部阻力损失(m)\t",
          "水力损失(m)\t",
        ].join("\n") + "\n",
      );
    }));
});

describe("the notice texts and Close", () => {
  // Every 100 ms each text moves up a pixel; past -450 it starts again at 140. Memo1 starts
  // at 120, Memo2 at 102.
  test("the notice texts scroll up a pixel a tick and start again at 140 past -450", async () => {
    const page = await openPage(browser, {}, (context) => context.clock.install());
    try {
      await page.clock.pauseAt(Date.now() + 1000);
      const tops = async () =>
        (await page.evaluate(() => ["Memo1", "Memo2"].map((id) => document.getElementById(id)!.style.getPropertyValue("--y")))).map(
          (t) => Number.parseInt(t, 10),
        );
      const [one, two] = await tops();
      expect(one - two).toBe(120 - 102);
      // Memo2 reaches -450, then starts again at 140 on the next tick.
      await page.clock.runFor((two + 450) * 100);
      expect(await tops()).toEqual([one - (two + 450), -450]);
      await page.clock.runFor(100);
      expect(await tops()).toEqual([one - (two + 451), 140]);
      await page.clock.runFor(18 * 100);
      expect(await tops()).toEqual([140, 122]);
    } finally {
      await page.context().close();
    }
  });

  test("C on the tab control or a button closes, as Alt+C does; in a field C is a letter", () =>
    withPage(async (page) => {
      await page.evaluate(() => {
        (window as unknown as { closes: number }).closes = 0;
        window.close = () => void ++(window as unknown as { closes: number }).closes;
      });
      const closes = () => page.evaluate(() => (window as unknown as { closes: number }).closes);
      await page.focus("#Edit1_1");
      await page.keyboard.type("c");
      expect(await closes()).toBe(0);
      expect((await values(page, ["Edit1_1"])).Edit1_1).toBe("c");
      await page.focus("#TabSheet1-tab");
      await page.keyboard.press("c");
      expect(await closes()).toBe(1);
      await page.focus("#Edit1_3");
      await page.keyboard.press("Alt+c");
      expect(await closes()).toBe(2);
    }));
});

describe("a comma-decimal language", () => {
  const german = { locale: "de-DE" };

  test("the program's own numbers show a comma, typed numbers are read and written with one", () =>
    withPage(async (page) => {
      expect((await values(page, ["Edit7_1"])).Edit7_1).toBe("0,3");
      const fills = await page.evaluate(() => Array.from((document.getElementById("ComboBox5_3") as HTMLSelectElement).options, (o) => o.text));
      expect(fills.slice(1, 3)).toEqual(["0,10", "0,15"]);
      await page.fill("#Edit1_13", "12,5");
      await page.selectOption("#ComboBox1_1", "100");
      await page.fill("#Edit1_3", "1000");
      await page.click("#BitBtn1");
      expect(await takeBox(page)).toBeNull();
      expect(await values(page, ["Edit1_1", "Edit1_12", "Edit1_13"])).toEqual({ Edit1_1: "45", Edit1_12: "0,0125", Edit1_13: "12,5" });
      // A point is no decimal separator here.
      await page.click("#Button1");
      await page.fill("#Edit1_13", "12.5");
      await page.click("#BitBtn1");
      expect(await takeBox(page)).toBe("'12.5' is not a valid floating point value.");
    }, german));

  test("every result is the point-decimal one with a comma", async () => {
    const run = async (options: object, flow: string, fill: string) => {
      let shown: Record<string, string> = {};
      await withPage(async (page) => {
        await page.fill("#Edit1_13", flow);
        await page.selectOption("#ComboBox1_1", "300");
        await page.fill("#Edit1_3", "1000");
        await page.click("#BitBtn1");
        await page.click("#TabSheet5-tab");
        await page.fill("#Edit5_1", flow);
        await page.selectOption("#ComboBox5_2", "1000");
        await page.selectOption("#ComboBox5_3", fill);
        await page.click("#BitBtn5_2");
        expect(await takeBox(page)).toBeNull();
        shown = await values(page, ["Edit1_1", "Edit1_12", "Edit1_4", "Edit1_5", "Edit1_6", "Edit1_7", "Edit1_8", "Edit5_4", "Edit5_5", "Edit5_6", "Edit5_7", "Edit5_8"]);
      }, options);
      return shown;
    };
    const point = await run({}, "0.35", "0.50");
    const comma = await run(german, "0,35", "0,50");
    expect(Object.values(point).every((t) => t !== "")).toBe(true);
    expect(comma).toEqual(Object.fromEntries(Object.entries(point).map(([k, t]) => [k, t.replace(".", ",")])));
  });
});
