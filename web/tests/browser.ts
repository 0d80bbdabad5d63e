// SPDX-License-Identifier: MIT
// The browser of the tests: Debian's Chromium through playwright-core, headless, and the page
// built by scripts/web.
import { execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { chromium, type Browser, type BrowserContext, type BrowserContextOptions, type Page } from "playwright-core";

export const root = resolve(dirname(fileURLToPath(import.meta.url)), "..", "..");
export const buildDir = resolve(process.env.VARNHOLT_WEB_BUILD ?? join(root, "build", "web"));
export const pageFile = join(buildDir, "varnholt.html");
export const pageUrl = pathToFileURL(pageFile).href;

function chromiumPath(): string {
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {
      // not this name
    }
  }
  throw new Error("no chromium on PATH (Debian package chromium)");
}

export async function launch(): Promise<Browser> {
  if (!existsSync(pageFile)) throw new Error(`${pageFile} is missing: run scripts/web first`);
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    // The sandbox needs a user other than root.
    chromiumSandbox: process.getuid?.() !== 0,
    args: [
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--no-first-run",
      "--disable-gpu",
    ],
  });
}

// A fresh page with the calculator loaded and started.
export async function openPage(
  browser: Browser,
  options: BrowserContextOptions = {},
  prepare?: (context: BrowserContext) => Promise<unknown>,
): Promise<Page> {
  const context = await browser.newContext({ viewport: { width: 800, height: 600 }, locale: "zh-CN", ...options });
  await prepare?.(context);
  const page = await context.newPage();
  const errors: string[] = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto(pageUrl);
  await page.waitForSelector("html[data-ready]");
  if (errors.length) throw new Error(`page errors: ${errors.join("; ")}`);
  return page;
}

// The open message box's text, closed by its OK button; null when none is open.
export async function takeBox(page: Page): Promise<string | null> {
  const open = await page.evaluate(() => (document.getElementById("MessageBox") as HTMLDialogElement).open);
  if (!open) return null;
  const text = await page.textContent("#MessageBoxText");
  await page.click("#MessageBoxOk");
  return text;
}

export async function values(page: Page, ids: string[]): Promise<Record<string, string>> {
  return page.evaluate(
    (list) => Object.fromEntries(list.map((id) => [id, (document.getElementById(id) as HTMLInputElement).value])),
    ids,
  );
}
