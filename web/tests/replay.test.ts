// SPDX-License-Identifier: MIT
// The window's acceptance cases replayed on the page through the same control ids, step by
// step as the window's case driver runs them: clicks on tabs, buttons, options and the
// up-down arrows, typing key by key, picks from the lists, keys, and the expected texts,
// states, geometry and message boxes. The cases are those of cases/window.json (or the file
// that VARNHOLT_CASES names); every one must pass but those that `excepted` names, each with
// the reason that the browser, not the page, decides it.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import type { Browser, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import { launch, openPage, root } from "./browser";

type Step = Record<string, unknown>;
interface Case {
  name: string;
  steps: Step[];
}

const casesFile = process.env.VARNHOLT_CASES ?? join(root, "web", "tests", "cases", "window.json");
const cases = JSON.parse(readFileSync(casesFile, "utf8")) as Case[];

// Tab past the last control leaves the page for the browser's own controls (the address
// bar, the next document), where the window wraps to its first control: no case of the file
// steps past its last control today.
const excepted = new Map<string, string>();

interface Box {
  text: string;
  title: string;
  icon: string;
  buttons: string[];
}

// The message boxes that a step showed, each taken and closed with its OK button, as the
// case driver answers them.
async function takeBoxes(page: Page, boxes: Box[]): Promise<void> {
  for (let k = 0; k < 20; ++k) {
    const box = await page.evaluate(() => {
      const dialog = document.getElementById("MessageBox") as HTMLDialogElement;
      if (!dialog.open) return null;
      const taken = {
        text: document.getElementById("MessageBoxText")!.textContent ?? "",
        title: document.getElementById("MessageBoxTitle")!.textContent ?? "",
        icon: dialog.classList.contains("error") ? "critical" : "none",
        buttons: Array.from(dialog.querySelectorAll("button"), (b) => b.textContent ?? ""),
      };
      (document.getElementById("MessageBoxOk") as HTMLButtonElement).click();
      return taken;
    });
    if (!box) return;
    boxes.push(box);
  }
}

// Whether a control can take the user's action: shown, enabled (its parents too).
async function usable(page: Page, id: string): Promise<string> {
  return page.evaluate((control) => {
    const e = document.getElementById(control);
    if (!e) return `no control ${control}`;
    if (!e.checkVisibility()) return `${control} is hidden`;
    if ((e as HTMLInputElement).disabled || e.closest(".disabled, [disabled]")) return `${control} is disabled`;
    return "";
  }, id);
}

const keyNames: Record<string, string> = { Return: "Enter", Enter: "NumpadEnter", Escape: "Escape", Tab: "Tab", Down: "ArrowDown", Up: "ArrowUp", Delete: "Delete", F4: "F4" };

// "Alt+C" as the browser names it: modifiers kept, a letter in lower case.
function keyOf(name: string): string {
  const parts = name.split("+");
  const key = parts.pop()!;
  const main = keyNames[key] ?? (key.length === 1 ? key.toLowerCase() : key);
  return [...parts, main].join("+");
}

// The property of a control that a case expects, read from the page as the driver reads it
// from the window.
function readProperty(page: Page, key: string): Promise<unknown> {
  return page.evaluate((key) => {
    const [id, property = "text"] = key.split(".");
    const e = document.getElementById(id);
    if (!e) return `no control ${id}`;
    const tabs = (list: HTMLElement) => Array.from(list.querySelectorAll<HTMLElement>('[role="tab"]'));
    const options = (s: HTMLElement) =>
      s instanceof HTMLSelectElement
        ? Array.from(s.options, (o) => o.text).filter((t, k) => k > 0 || t !== "")
        : s instanceof HTMLInputElement && s.list
          ? Array.from(s.list.options, (o) => o.value)
          : [];
    const box = (element: Element) => element.getBoundingClientRect();
    if (e.getAttribute("role") === "tablist") {
      const all = tabs(e);
      const current = all.findIndex((t) => t.getAttribute("aria-selected") === "true");
      if (property === "text") return all[current]?.textContent ?? "";
      if (property === "count") return all.length;
      if (property === "index") return current;
      if (property === "current") return all[current]?.getAttribute("aria-controls") ?? "";
      if (property.startsWith("tab")) return all[Number(property.slice(3))]?.textContent ?? "";
    }
    switch (property) {
      case "text": {
        if (e.classList.contains("window")) return e.querySelector(".titlebar h1")?.textContent ?? "";
        if (e.getAttribute("role") === "tabpanel") return document.getElementById(`${id}-tab`)?.textContent ?? "";
        if (e instanceof HTMLSelectElement) return e.selectedIndex >= 0 ? e.options[e.selectedIndex].text : "";
        if (e instanceof HTMLInputElement || e instanceof HTMLTextAreaElement) return e.value;
        if (e.classList.contains("groupbox")) return document.getElementById(`${id}-caption`)?.textContent ?? "";
        return e.textContent ?? "";
      }
      case "enabled":
        return !((e as HTMLInputElement).disabled || e.closest(".disabled, [disabled]") !== null);
      case "checked":
        return (e as HTMLInputElement).checked;
      case "focus":
        return document.activeElement === e || (e.getAttribute("role") === "tablist" && e.contains(document.activeElement));
      case "readonly":
        return (e as HTMLInputElement).readOnly;
      case "visible":
        return e.checkVisibility();
      case "count":
        return options(e).length;
      case "index":
        return e instanceof HTMLSelectElement ? e.selectedIndex - 1 : options(e).indexOf((e as HTMLInputElement).value);
      case "x":
      case "y":
      case "w":
      case "h": {
        if (e.classList.contains("window")) {
          const client = box(e.querySelector(".client")!);
          const status = e.querySelector(".statusbar");
          return Math.round(property === "w" ? client.width : property === "h" ? client.height + (status ? box(status).height : 0) : 0);
        }
        // A control on a page that is not in front keeps the geometry that the form gives it.
        if (!e.checkVisibility()) return Number.parseInt(e.style.getPropertyValue(`--${property}`), 10);
        // The geometry relative to the parent that the form gives the control, inside the
        // parent's border.
        const own = e.closest(".combo.editable, .radio") ?? e;
        const parent = own.parentElement!.closest(".panel, .groupbox, .sheet, .client, .statusbar")!;
        const a = box(own);
        const p = box(parent);
        const value = { x: a.left - p.left - parent.clientLeft, y: a.top - p.top - parent.clientTop, w: a.width, h: a.height }[property];
        return Math.round(value);
      }
      default:
        if (property.startsWith("item")) return options(e)[Number(property.slice(4))] ?? null;
        return `unknown property ${property}`;
    }
  }, key);
}

// Runs one step; returns what went wrong, empty when nothing did.
async function runStep(page: Page, step: Step, boxes: Box[]): Promise<string[]> {
  const text = (step.text as string | undefined) ?? "";
  if ("tab" in step) {
    const sheet = step.tab as string;
    const why = await usable(page, `${sheet}-tab`);
    if (why) return [why];
    const inside = await page.evaluate((id) => {
      const tab = document.getElementById(`${id}-tab`)!.getBoundingClientRect();
      const bar = document.getElementById("PageControl1")!.getBoundingClientRect();
      return tab.right <= bar.right + 0.5 && tab.left >= bar.left - 0.5;
    }, sheet);
    if (!inside) return [`the tab of ${sheet} is not shown on the bar`];
    await page.click(`#${sheet}-tab`);
  } else if ("type" in step || "keys" in step) {
    const id = (step.type ?? step.keys) as string;
    const why = await usable(page, id);
    if (why) return [why];
    const focused = await page.evaluate((control) => document.activeElement?.id === control, id);
    await page.focus(`#${id}`);
    if ("type" in step) {
      await page.keyboard.press("Control+A");
      await page.keyboard.press("Delete");
    } else if (!focused) {
      await page.keyboard.press("End"); // the caret at the end of the text, as after set or type
    }
    await page.keyboard.type(text);
  } else if ("set" in step) {
    await page.evaluate(
      ([id, value]) => {
        const e = document.getElementById(id) as HTMLInputElement | HTMLSelectElement | HTMLTextAreaElement;
        if (e instanceof HTMLSelectElement) e.selectedIndex = Array.from(e.options).findIndex((o) => o.text === value);
        else e.value = value;
      },
      [step.set as string, text],
    );
  } else if ("pick" in step) {
    const id = step.pick as string;
    const why = await usable(page, id);
    if (why) return [why];
    const tag = await page.evaluate((control) => document.getElementById(control)!.tagName, id);
    if (tag === "SELECT") {
      const found = await page.evaluate(
        ([control, label]) => Array.from((document.getElementById(control) as HTMLSelectElement).options).some((o) => o.text === label),
        [id, text],
      );
      if (!found) return [`${id} has no item ${text}`];
      await page.selectOption(`#${id}`, { label: text });
    } else {
      await page.fill(`#${id}`, text);
    }
  } else if ("click" in step) {
    const id = step.click as string;
    const why = await usable(page, id);
    if (why) return [why];
    await page.click(`#${id}`);
  } else if ("click_at" in step) {
    const id = step.click_at as string;
    const why = await usable(page, id);
    if (why) return [why];
    await page.click(`#${id}`, { position: { x: step.x as number, y: step.y as number } });
  } else if ("key" in step) {
    if (step.on) {
      const on = step.on as string;
      const target = on === "PageControl1" ? await page.evaluate(() => document.querySelector('#PageControl1 [aria-selected="true"]')!.id) : on;
      await page.focus(`#${target}`);
    }
    await page.keyboard.press(keyOf(step.key as string));
  } else if ("wait_ms" in step) {
    await page.waitForTimeout(step.wait_ms as number);
  } else if ("expect" in step) {
    const wrong: string[] = [];
    for (const [key, expected] of Object.entries(step.expect as Record<string, unknown>)) {
      const actual = await readProperty(page, key);
      if (actual !== expected) wrong.push(`${key}: page ${JSON.stringify(actual)}, case ${JSON.stringify(expected)}`);
    }
    return wrong;
  } else if ("expect_near" in step) {
    const wrong: string[] = [];
    for (const [key, [value, tolerance]] of Object.entries(step.expect_near as Record<string, [number, number]>)) {
      const actual = Number(await readProperty(page, key));
      if (!(Math.abs(actual - value) <= tolerance)) wrong.push(`${key}: page ${actual}, case ${value} ± ${tolerance}`);
    }
    return wrong;
  } else if ("expect_box" in step) {
    const box = boxes.shift();
    if (!box) return ["no message box was shown"];
    const expected = step.expect_box as Partial<Box>;
    const wrong: string[] = [];
    for (const [key, value] of Object.entries(expected))
      if (JSON.stringify(box[key as keyof Box]) !== JSON.stringify(value))
        wrong.push(`box ${key}: page ${JSON.stringify(box[key as keyof Box])}, case ${JSON.stringify(value)}`);
    return wrong;
  } else if ("expect_no_box" in step) {
    return boxes.length ? [`boxes waiting: ${JSON.stringify(boxes.map((b) => b.text))}`] : [];
  } else if ("expect_closed" in step) {
    const closed = await page.evaluate(() => document.documentElement.dataset.closed === "true");
    return closed ? [] : ["the window did not close"];
  } else {
    return [`unknown step ${JSON.stringify(step)}`];
  }
  await page.waitForTimeout(30);
  await takeBoxes(page, boxes);
  return [];
}

let browser: Browser;
let page: Page;
beforeAll(async () => {
  browser = await launch();
  page = await openPage(browser, { locale: "en-US" });
});
afterAll(async () => {
  await browser?.close();
});

describe("the window's acceptance cases on the page", () => {
  test.each(cases.map((c) => [c.name, c] as const))("%s", async (name, c) => {
    await page.reload();
    await page.waitForSelector("html[data-ready]");
    // The page's Close asks the browser to close its tab; the replay notes the request.
    await page.evaluate(() => {
      window.close = () => {
        document.documentElement.dataset.closed = "true";
      };
    });
    const boxes: Box[] = [];
    let failure: string[] = [];
    for (const [k, step] of c.steps.entries()) {
      failure = (await runStep(page, step, boxes)).map((w) => `step ${k + 1}: ${w}`);
      if (failure.length) break;
    }
    if (excepted.has(name)) expect(failure, `passes now: ${name}`).not.toEqual([]);
    else expect(failure).toEqual([]);
  });
});
