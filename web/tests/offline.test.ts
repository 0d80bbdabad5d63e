// SPDX-License-Identifier: MIT
// The single file computes offline: opened from disk with the network off and every request
// to anywhere else refused, it asks for nothing and runs the steel page's worked example.
import type { Browser } from "playwright-core";
import { afterAll, beforeAll, expect, test } from "vitest";
import { launch, openPage, takeBox, values } from "./browser";

let browser: Browser;
beforeAll(async () => {
  browser = await launch();
});
afterAll(async () => {
  await browser?.close();
});

test("from file:// with the network blocked, the steel worked example", async () => {
  const refused: string[] = [];
  const page = await openPage(browser, { offline: true }, (context) =>
    context.route(/^(?!file:|data:)/, (route) => {
      refused.push(route.request().url());
      return route.abort();
    }),
  );
  try {
    expect(page.url()).toMatch(/^file:/);
    await page.fill("#Edit1_13", "10");
    await page.selectOption("#ComboBox1_1", "100");
    await page.fill("#Edit1_3", "1000");
    await page.click("#BitBtn1");
    expect(await takeBox(page)).toBeNull();
    expect(await values(page, ["Edit1_1", "Edit1_12", "Edit1_13", "Edit1_4", "Edit1_5", "Edit1_6", "Edit1_7", "Edit1_8"])).toEqual({
      Edit1_1: "36",
      Edit1_12: "0.01",
      Edit1_13: "10",
      Edit1_4: "0.0269",
      Edit1_5: "26.945",
      Edit1_6: "8.0835",
      Edit1_7: "35.0285",
      Edit1_8: "1.1549",
    });
    // The captions are drawn in the page's own font, which it carries.
    expect(await page.evaluate(() => document.fonts.check('11px "Varnholt UI Sans"', "钢管"))).toBe(true);
    expect(await page.evaluate(() => Array.from(document.fonts).some((f) => f.family.includes("Varnholt UI Sans") && f.status === "loaded"))).toBe(true);
    expect(refused).toEqual([]);
  } finally {
    await page.context().close();
  }
});
