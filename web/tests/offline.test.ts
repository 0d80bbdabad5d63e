// SPDX-License-Identifier: MIT
// The single file computes offline: opened from disk with the network off and every request
// to anywhere else refused, it asks for nothing and runs the steel page's worked example.
import { readFileSync } from "node:fs";
import { createServer } from "node:http";
import type { AddressInfo } from "node:net";
import type { Browser, Page } from "playwright-core";
import { afterAll, beforeAll, expect, test } from "vitest";
import { launch, openPage, pageFile, takeBox, values } from "./browser";

let browser: Browser;
beforeAll(async () => {
  browser = await launch();
});
afterAll(async () => {
  await browser?.close();
});

const example = {
  Edit1_1: "36",
  Edit1_12: "0.01",
  Edit1_13: "10",
  Edit1_4: "0.0269",
  Edit1_5: "26.945",
  Edit1_6: "8.0835",
  Edit1_7: "35.0285",
  Edit1_8: "1.1549",
};

async function runExample(page: Page): Promise<Record<string, string>> {
  await page.fill("#Edit1_13", "10");
  await page.selectOption("#ComboBox1_1", "100");
  await page.fill("#Edit1_3", "1000");
  await page.click("#BitBtn1");
  expect(await takeBox(page)).toBeNull();
  return values(page, Object.keys(example));
}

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
    expect(await runExample(page)).toEqual(example);
    // The captions are drawn in the page's own font, which it carries.
    expect(await page.evaluate(() => document.fonts.check('11px "Varnholt UI Sans"', "钢管"))).toBe(true);
    expect(await page.evaluate(() => Array.from(document.fonts).some((f) => f.family.includes("Varnholt UI Sans") && f.status === "loaded"))).toBe(true);
    expect(refused).toEqual([]);
  } finally {
    await page.context().close();
  }
});

// Served, the same file computes, and its manifest lets a browser install it: the only thing
// in the way is the test's private profile.
test("served over HTTP, with a manifest that makes it installable", async () => {
  const body = readFileSync(pageFile);
  const server = createServer((_req, res) => {
    res.writeHead(200, { "content-type": "text/html; charset=utf-8" });
    res.end(body);
  });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const port = (server.address() as AddressInfo).port;
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${port}/varnholt.html`);
    await page.waitForSelector("html[data-ready]");
    expect(await runExample(page)).toEqual(example);
    const cdp = await context.newCDPSession(page);
    const manifest = await cdp.send("Page.getAppManifest");
    expect(manifest.errors).toEqual([]);
    expect(JSON.parse(manifest.data ?? "{}")).toMatchObject({ name: "Varnholt", display: "standalone" });
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    expect(installabilityErrors.map((e) => e.errorId)).toEqual(["in-incognito"]);
  } finally {
    await context.close();
    server.close();
  }
});
