// SPDX-License-Identifier: MIT
// axe-core finds no violation on any page, in the wide and the phone arrangement, nor with a
// message box open; results and messages are announced through the live region.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import type { Browser, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import { launch, openPage } from "./browser";

const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

let browser: Browser;
beforeAll(async () => {
  browser = await launch();
});
afterAll(async () => {
  await browser?.close();
});

interface Violation {
  id: string;
  help: string;
  nodes: { target: string[] }[];
}

async function violations(page: Page): Promise<string[]> {
  await page.addScriptTag({ content: axeSource });
  const found = await page.evaluate(async () => {
    const axe = (window as unknown as { axe: { run: (c: Document) => Promise<{ violations: unknown[] }> } }).axe;
    return (await axe.run(document)).violations;
  });
  return (found as Violation[]).map((v) => `${v.id} (${v.help}): ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
}

const sheets = ["TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4", "TabSheet5", "TabSheet6", "TabSheet7", "TabSheet8"];

describe.each([
  ["wide", { width: 800, height: 600 }],
  ["phone", { width: 390, height: 844 }],
])("axe-core, %s", (_name, viewport) => {
  test.each(sheets)("%s has no violation", async (sheet) => {
    const page = await openPage(browser, { viewport });
    try {
      await page.click(`#${sheet}-tab`);
      expect(await violations(page)).toEqual([]);
    } finally {
      await page.context().close();
    }
  });
});

test("a box open has no violation", async () => {
  const page = await openPage(browser);
  try {
    await page.fill("#Edit1_1", "abc");
    await page.click("#BitBtn1");
    expect(await violations(page)).toEqual([]);
  } finally {
    await page.context().close();
  }
});

test("OK announces the results and the boxes' texts in the live region", async () => {
  const page = await openPage(browser);
  try {
    const region = await page.evaluate(() => {
      const r = document.getElementById("Announcer")!;
      return [r.getAttribute("role"), r.getAttribute("aria-live")];
    });
    expect(region).toEqual(["status", "polite"]);
    await page.fill("#Edit1_13", "10");
    await page.selectOption("#ComboBox1_1", "100");
    await page.fill("#Edit1_3", "1000");
    await page.click("#BitBtn1");
    expect(await page.textContent("#Announcer")).toBe(
      "流量 m3/h 36，流量 m3/s 0.01，流量 l/s 10，水力坡降(i) 0.0269，沿程损失(m) 26.945，" +
        "局部阻力损失(m) 8.0835，水力损失(m) 35.0285，平均流速(m/s) 1.1549",
    );
    await page.fill("#Edit1_3", "");
    await page.click("#BitBtn1");
    expect(await page.textContent("#Announcer")).toBe("请输入管路长度");
  } finally {
    await page.context().close();
  }
});
