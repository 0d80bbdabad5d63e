// SPDX-License-Identifier: MIT
// The window's acceptance cases replayed on the page (data/window-cases.json, see
// data/README.md): every case in a fresh page, its steps through the same control ids as on
// the window, by real input: mouse clicks at a control's centre (a radio button's mark, a
// point of the wall's arrows) on whatever a user would hit there, typing key by key after
// emptying the field with Delete, picks from the lists, keys on a control, the boxes taken
// and closed by their button as they come, the texts and states compared.
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import type { Browser, BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import { launch, pageUrl } from "./browser";

type Step = Record<string, unknown>;
interface Case {
  name: string;
  env?: Record<string, string>;
  steps: Step[];
}

const cases: Case[] = JSON.parse(readFileSync(join(dirname(fileURLToPath(import.meta.url)), "data", "window-cases.json"), "utf8"));

// Cases that the page cannot pass for a reason of the browser's own, with the reason. Tab
// pressed on the last control of the window's chain wraps to the tab control in the window;
// in a browser the focus leaves the page for the browser's own controls, which the page does
// not own. The cases hold no such step today.
const exceptions: Record<string, string> = {};

const kinds = ["tab", "type", "keys", "set", "pick", "click", "click_at", "key", "wait_ms", "expect", "expect_near", "expect_box", "expect_no_box", "expect_closed"];

interface Box {
  text: string;
  title: string;
  icon: string;
  buttons: string[];
}

class StepError extends Error {}
const fail = (message: string): never => {
  throw new StepError(message);
};

// The key names of the cases (Qt's portable texts) as the browser's.
function browserKey(name: string): string {
  const parts = name.split("+");
  const key = parts.pop()!;
  const modifiers = parts.map((m) => ({ Alt: "Alt", Shift: "Shift", Ctrl: "Control", Meta: "Meta" })[m] ?? fail(`bad step: unknown modifier ${m}`));
  const named: Record<string, string> = {
    Return: "Enter", Enter: "NumpadEnter", Escape: "Escape", Tab: "Tab", Backtab: "Shift+Tab", Space: "Space",
    Down: "ArrowDown", Up: "ArrowUp", Left: "ArrowLeft", Right: "ArrowRight", PgUp: "PageUp", PgDown: "PageDown",
    Home: "Home", End: "End", Delete: "Delete", Backspace: "Backspace", Menu: "ContextMenu",
  };
  const browser = /^[A-Za-z]$/.test(key) ? `Key${key.toUpperCase()}` : /^F\d{1,2}$/.test(key) ? key : /^\d$/.test(key) ? `Digit${key}` : named[key];
  if (!browser) fail(`bad step: unknown key ${name}`);
  return [...modifiers, browser].join("+");
}

// The browser's language for the case's locale variables: the C locale reads and writes as
// American English does (a point, grouping by commas).
function localeOf(env: Record<string, string> = {}): string {
  for (const name of Object.keys(env))
    if (!["LC_ALL", "LANG", "LC_NUMERIC"].includes(name)) fail(`the page has no counterpart of the variable ${name}`);
  const value = env.LC_ALL ?? env.LC_NUMERIC ?? env.LANG ?? "C";
  const language = value.split(".")[0];
  return language === "C" || language === "POSIX" ? "en-US" : language.replace("_", "-");
}

// What the page shows of a control, read inside the page; see the cases' format for the
// properties. Runs in the browser.
function readProperty([name, property]: [string, string]): { value?: unknown; error?: string } {
  const el = document.getElementById(name);
  if (!el) return { error: `no widget named ${name}` };
  const client = document.querySelector(".client")!;
  const status = document.getElementById("StatusBar1")!;
  const tabsOf = (bar: Element) => Array.from(bar.querySelectorAll<HTMLElement>('[role="tab"]'));
  const isBar = el.getAttribute("role") === "tablist";
  const isList = el instanceof HTMLSelectElement;
  const entries = (): string[] | null => {
    if (el instanceof HTMLSelectElement) return Array.from(el.options, (o) => o.text).slice(1); // the first is "none picked"
    if (el instanceof HTMLInputElement && el.list) return Array.from(el.list.options, (o) => o.value);
    return null;
  };
  const text = (): string | null => {
    if (name === "Form1") return el.querySelector(".titlebar h1")!.textContent;
    if (el instanceof HTMLInputElement && el.type === "radio") return el.parentElement!.querySelector("span")!.textContent;
    if (el instanceof HTMLInputElement || el instanceof HTMLTextAreaElement) return el.value;
    if (el instanceof HTMLSelectElement) return el.selectedOptions[0]?.text ?? "";
    // "&Close": the underlined letter is the button's shortcut.
    if (el instanceof HTMLButtonElement) return Array.from(el.childNodes, (n) => (n.nodeName === "U" ? "&" : "") + n.textContent).join("");
    if (isBar) return tabsOf(el).find((t) => t.getAttribute("aria-selected") === "true")?.textContent ?? "";
    if (el.getAttribute("role") === "tabpanel") return document.getElementById(el.getAttribute("aria-labelledby")!)!.textContent;
    if (el.classList.contains("groupbox")) return document.getElementById(`${name}-caption`)!.textContent;
    if (el === status) return ""; // it shows no message of its own
    if (el.tagName === "SPAN" && !el.querySelector("*")) return el.textContent;
    return null;
  };
  // The element that stands where the window's control does.
  const placed = el instanceof HTMLInputElement && el.type === "radio" ? el.parentElement! : el.parentElement?.classList.contains("editable") ? el.parentElement : el;
  const geometry = (key: string): number => {
    if (name === "Form1") {
      const c = client.getBoundingClientRect();
      return { x: 0, y: 0, w: c.width, h: status.getBoundingClientRect().bottom - c.top }[key]!;
    }
    // A control of a page not in front keeps its place, as the form puts it.
    if (!placed.checkVisibility()) return Number.parseInt(placed.style.getPropertyValue(`--${key}`), 10);
    return { x: placed.offsetLeft, y: placed.offsetTop, w: placed.offsetWidth, h: placed.offsetHeight }[key]!;
  };
  const indexed = /^(item|tab)(\d+)$/.exec(property);
  switch (property) {
    case "":
    case "text": {
      const t = text();
      return t === null ? { error: `${name} has no text` } : { value: t };
    }
    case "enabled":
      return { value: !(el.matches(":disabled") || el.closest(".disabled, [disabled]")) };
    case "visible":
      return { value: el.checkVisibility() };
    case "focus":
      return { value: document.activeElement === el || (isBar && el.contains(document.activeElement)) };
    case "checked":
      return el instanceof HTMLInputElement && el.type === "radio" ? { value: el.checked } : { error: `${name} cannot be checked` };
    case "readonly":
      return el instanceof HTMLInputElement || el instanceof HTMLTextAreaElement ? { value: el.readOnly } : { error: `${name} has no read-only state` };
    case "x":
    case "y":
    case "w":
    case "h":
      return { value: Math.round(geometry(property)) };
    case "count":
      if (isBar) return { value: tabsOf(el).length };
      return entries() ? { value: entries()!.length } : { error: `${name} has no count` };
    case "index":
      if (isBar) return { value: tabsOf(el).findIndex((t) => t.getAttribute("aria-selected") === "true") };
      return isList ? { value: el.selectedIndex - 1 } : { error: `${name} has no index the page shows` };
    case "current":
      return isBar ? { value: tabsOf(el).find((t) => t.getAttribute("aria-selected") === "true")?.getAttribute("aria-controls") } : { error: `${name} has no current page` };
  }
  if (indexed) {
    const n = Number(indexed[2]);
    const all = indexed[1] === "tab" && isBar ? tabsOf(el).map((t) => t.textContent ?? "") : indexed[1] === "item" ? entries() : null;
    if (!all) return { error: `bad check: ${name} has no property "${property}"` };
    return n < all.length ? { value: all[n] } : { error: `${name} has no ${indexed[1]} ${n} (count ${all.length})` };
  }
  return { error: `bad check: ${name} has no property "${property}"` };
}

// Where a mouse click on a control lands: its centre (a radio button's mark), or a point of
// it; fails as the window's driver does when it is hidden, disabled, or covered there by
// another element. Runs in the browser.
function clickPoint([name, at]: [string, [number, number] | null]): { x?: number; y?: number; error?: string } {
  const el = document.getElementById(name);
  if (!el) return { error: `no widget named ${name}` };
  if (!el.checkVisibility()) return { error: `not clickable: ${name} is not visible` };
  if (el.matches(":disabled") || el.closest(".disabled")) return { error: `not clickable: ${name} is disabled` };
  el.scrollIntoView({ block: "nearest", inline: "nearest" });
  const r = el.getBoundingClientRect();
  if (at && (at[0] < 0 || at[1] < 0 || at[0] >= r.width || at[1] >= r.height))
    return { error: `not clickable: (${at[0]}, ${at[1]}) is outside ${name} (${Math.round(r.width)} x ${Math.round(r.height)})` };
  const x = at ? r.left + at[0] : r.left + r.width / 2;
  const y = at ? r.top + at[1] : r.top + r.height / 2;
  const hit = document.elementFromPoint(x, y);
  if (!hit || !(hit === el || el.contains(hit))) return { error: `not clickable: ${name} is covered by ${hit?.id || hit?.tagName || "nothing"} at (${Math.round(x - r.left)}, ${Math.round(y - r.top)})` };
  return { x, y };
}

// A page tab is clicked on the bar, where it must stand whole inside the window.
function tabPoint(name: string): { x?: number; y?: number; error?: string } {
  const tab = document.getElementById(`${name}-tab`);
  if (!tab || tab.getAttribute("role") !== "tab") return { error: `${name} is not a page of a tab widget` };
  if ((tab as HTMLButtonElement).disabled) return { error: `not clickable: the tab of ${name} is disabled` };
  const bar = tab.closest('[role="tablist"]')!.getBoundingClientRect();
  const window = document.getElementById("Form1")!.getBoundingClientRect();
  const r = tab.getBoundingClientRect();
  const x = r.left + r.width / 2;
  const y = r.top + r.height / 2;
  const inside = (b: DOMRect) => x >= b.left && x < b.right && y >= b.top && y < b.bottom;
  if (!tab.checkVisibility() || !inside(bar) || !inside(window)) return { error: `not clickable: the tab of ${name} is not shown on the tab bar` };
  const hit = document.elementFromPoint(x, y);
  if (!hit || !(hit === tab || tab.contains(hit))) return { error: `not clickable: the tab of ${name} is covered by ${hit?.id || hit?.tagName || "nothing"}` };
  return { x, y };
}

class Replay {
  private readonly boxes: Box[] = [];

  constructor(private readonly page: Page) {}

  async run(steps: Step[]): Promise<string | null> {
    for (let i = 0; i < steps.length; ++i) {
      try {
        await this.step(steps[i], i === steps.length - 1);
      } catch (e) {
        // The page closed itself during the step: the next step tells whether it should have.
        if (!(e instanceof StepError) && this.page.isClosed()) continue;
        if (!(e instanceof StepError)) throw e;
        return `step ${i + 1} (${label(steps[i])}): ${e.message}`;
      }
    }
    return null;
  }

  private async step(s: Step, last: boolean): Promise<void> {
    const kind = kinds.find((k) => k in s) ?? fail(`bad step: ${JSON.stringify(s)}`);
    const name = typeof s[kind] === "string" ? (s[kind] as string) : "";
    const text = typeof s.text === "string" ? s.text : "";
    if (this.page.isClosed() && kind !== "expect_closed") fail("the page closed itself");
    switch (kind) {
      case "tab":
        await this.clickAt(await this.page.evaluate(tabPoint, name));
        if ((await this.page.getAttribute(`#${name}-tab`, "aria-selected")) !== "true") fail(`clicking the tab of ${name} left another page in front`);
        break;
      case "click":
        await this.clickAt(await this.page.evaluate(clickPoint, [name, null] as [string, null]));
        break;
      case "click_at":
        await this.clickAt(await this.page.evaluate(clickPoint, [name, [Number(s.x), Number(s.y)]] as [string, [number, number]]));
        break;
      case "type":
      case "keys":
        await this.type(name, text, kind === "type");
        break;
      case "set":
        await this.evaluateOrFail(([id, t]) => {
          const el = document.getElementById(id);
          if (!el) return `no widget named ${id}`;
          if (el instanceof HTMLSelectElement) {
            const at = Array.from(el.options).findIndex((o, k) => k > 0 && o.text === t);
            if (at < 0) return `${id} has no item "${t}"`;
            el.selectedIndex = at;
          } else if (el instanceof HTMLInputElement || el instanceof HTMLTextAreaElement) el.value = t;
          else return `${id} has no text to set`;
          return "";
        }, [name, text]);
        break;
      case "pick":
        await this.pick(name, text);
        break;
      case "key":
        await this.key(name, typeof s.on === "string" ? s.on : "");
        break;
      case "wait_ms":
        await this.page.clock.runFor(Number(s.wait_ms));
        break;
      case "expect":
      case "expect_near":
        await this.expect(s[kind] as Record<string, unknown>, kind === "expect_near");
        return;
      case "expect_box":
        this.expectBox(s.expect_box as Record<string, unknown>);
        return;
      case "expect_no_box":
        if (this.boxes.length) {
          const b = this.boxes[0];
          fail(`unexpected message box (1 of ${this.boxes.length}): ${b.icon} "${b.title}" "${b.text}"`);
        }
        return;
      case "expect_closed":
        if (!last) fail("bad step: expect_closed is only the last step");
        if (!this.page.isClosed()) await this.page.waitForEvent("close", { timeout: 5000 }).catch(() => fail("the window Form1 is still open after 5000 ms"));
        return;
    }
    await this.settle();
  }

  private async evaluateOrFail<A>(run: (arg: A) => string, arg: A): Promise<void> {
    const error = await this.page.evaluate(run as (a: unknown) => string, arg as unknown);
    if (error) fail(error);
  }

  private async clickAt(point: { x?: number; y?: number; error?: string }): Promise<void> {
    if (point.error) fail(point.error);
    await this.page.mouse.click(point.x!, point.y!);
  }

  // Takes the boxes that the step showed, each closed by its button as it comes, as the
  // window's driver does; the next box of a queue opens when the one before has closed.
  private async settle(): Promise<void> {
    for (;;) {
      if (this.page.isClosed()) return;
      const box = await this.page.evaluate(async () => {
        await new Promise((resolve) => setTimeout(resolve));
        const dialog = document.getElementById("MessageBox") as HTMLDialogElement;
        if (!dialog.open) return null;
        return {
          text: document.getElementById("MessageBoxText")!.textContent ?? "",
          title: document.getElementById("MessageBoxTitle")!.textContent ?? "",
          icon: dialog.classList.contains("error") ? "critical" : "none",
          buttons: Array.from(dialog.querySelectorAll("button"), (b) => b.textContent ?? ""),
        };
      });
      if (!box) return;
      this.boxes.push(box);
      await this.page.click("#MessageBoxOk", { timeout: 2000 });
    }
  }

  private async type(name: string, text: string, clearFirst: boolean): Promise<void> {
    await this.evaluateOrFail(([id, clear]) => {
      const el = document.getElementById(id);
      if (!el) return `no widget named ${id}`;
      if (!(el instanceof HTMLTextAreaElement || (el instanceof HTMLInputElement && el.type === "text"))) return `${id} is not a text field`;
      if (clear && el.readOnly) return `${id} is read-only`;
      if (!el.checkVisibility()) return `${id} is not visible`;
      if (el.disabled) return `${id} is disabled`;
      if (document.activeElement !== el) {
        el.focus();
        // The cursor stands where the field's text ends, as after its text was set.
        el.setSelectionRange(el.value.length, el.value.length);
      }
      if (clear) el.select();
      return "";
    }, [name, clearFirst] as [string, boolean]);
    if (clearFirst) {
      if ((await this.page.inputValue(`#${name}`)) !== "") await this.page.keyboard.press("Delete");
      const after = await this.page.inputValue(`#${name}`);
      if (after !== "") fail(`could not empty ${name} (it still holds "${after}")`);
    }
    // Printable ASCII as key presses, one key after another; any other character as an input
    // method's text.
    for (const run of text.match(/[ -~]+|[^ -~]/gu) ?? []) {
      if (/^[ -~]/.test(run)) await this.page.keyboard.type(run);
      else await this.page.keyboard.insertText(run);
    }
  }

  // A pick from a list: a pick list's entry chosen, or the pattern list's entry taken from its
  // drop-down, which replaces the field's text in one step.
  private async pick(name: string, text: string): Promise<void> {
    const kind = await this.page.evaluate(([id, t]) => {
      const el = document.getElementById(id);
      const entries = el instanceof HTMLSelectElement ? Array.from(el.options, (o) => o.text).slice(1) : el instanceof HTMLInputElement && el.list ? Array.from(el.list.options, (o) => o.value) : null;
      if (!entries) return { error: `${id} is not a combo box` };
      if (!entries.includes(t)) return { error: `${id} has no item "${t}" (items: ${entries.map((e) => `"${e}"`).join(" ")})` };
      return { list: el instanceof HTMLSelectElement };
    }, [name, text]);
    if (kind.error) fail(kind.error);
    await this.page.evaluate(clickPoint, [name, null] as [string, null]).then((p) => p.error && fail(p.error));
    if (kind.list) {
      await this.page.selectOption(`#${name}`, { label: text }, { timeout: 2000 });
    } else {
      await this.page.focus(`#${name}`);
      await this.page.evaluate(([id, t]) => {
        const field = document.getElementById(id) as HTMLInputElement;
        field.value = t;
        field.dispatchEvent(new InputEvent("input", { bubbles: true, inputType: "insertReplacementText", data: t }));
        field.dispatchEvent(new Event("change", { bubbles: true }));
      }, [name, text]);
    }
    const now = await this.page.evaluate((id) => {
      const el = document.getElementById(id)!;
      return el instanceof HTMLSelectElement ? (el.selectedOptions[0]?.text ?? "") : (el as HTMLInputElement).value;
    }, name);
    if (now !== text) fail(`picking "${text}" left ${name} at "${now}"`);
  }

  private async key(keyName: string, on: string): Promise<void> {
    const key = browserKey(keyName);
    if (on) {
      await this.evaluateOrFail((id) => {
        const el = document.getElementById(id);
        if (!el) return `no widget named ${id}`;
        // A tab widget takes the keys on its bar: the tab in front.
        const target = el.getAttribute("role") === "tablist" ? el.querySelector<HTMLElement>('[aria-selected="true"]')! : el;
        if (!target.checkVisibility()) return `${id} is not visible`;
        if (target.matches(":disabled")) return `${id} is disabled`;
        target.focus();
        return "";
      }, on);
    }
    await this.page.keyboard.press(key);
  }

  private async expect(checks: Record<string, unknown>, near: boolean): Promise<void> {
    const bad: string[] = [];
    const keys = Object.keys(checks).map((key) => {
      const dot = key.indexOf(".");
      return dot < 0 ? [key, ""] : [key.slice(0, dot), key.slice(dot + 1)];
    });
    // Every property of the step read at one moment.
    const read = await this.page.evaluate(
      ([source, list]) => {
        const property = new Function(`return (${source})`)() as typeof readProperty;
        return list.map((k) => property(k as [string, string]));
      },
      [readProperty.toString(), keys] as [string, string[][]],
    );
    for (const [k, [key, want]] of Object.entries(checks).entries()) {
      const got = read[k];
      if (got.error) {
        bad.push(got.error);
      } else if (!near) {
        if (got.value !== want) bad.push(`${key}: expected ${JSON.stringify(want)}, got ${JSON.stringify(got.value)}`);
      } else {
        const [value, tolerance] = want as [number, number];
        const number = typeof got.value === "number" ? got.value : Number(String(got.value).trim());
        if (!Number.isFinite(number) || String(got.value).trim() === "") bad.push(`${key}: expected a number near ${value}, got ${JSON.stringify(got.value)}`);
        else if (Math.abs(number - value) > tolerance) bad.push(`${key}: expected ${value} ± ${tolerance}, got ${JSON.stringify(got.value)}`);
      }
    }
    if (bad.length) fail(bad.join("; "));
  }

  private expectBox(want: Record<string, unknown>): void {
    const box = this.boxes.shift() ?? fail("no message box was shown");
    const bad = Object.entries(want)
      .filter(([k, v]) => JSON.stringify(box[k as keyof Box] ?? `no "${k}"`) !== JSON.stringify(v))
      .map(([k, v]) => `box ${k}: expected ${JSON.stringify(v)}, got ${JSON.stringify(box[k as keyof Box])}`);
    if (bad.length) fail(`${bad.join("; ")} (box: ${box.icon} "${box.title}" "${box.text}")`);
  }
}

function label(step: Step): string {
  const kind = kinds.find((k) => k in step);
  if (!kind) return JSON.stringify(step);
  const arg = step[kind];
  let text = typeof arg === "string" || typeof arg === "number" ? `${kind} ${arg}` : kind;
  if (typeof step.text === "string") text += ` ${JSON.stringify(step.text)}`;
  return text;
}

let browser: Browser;
beforeAll(async () => {
  browser = await launch();
});
afterAll(async () => {
  await browser?.close();
});

// A local file that opens the cases' pages.
const openerUrl = pathToFileURL(join(dirname(fileURLToPath(import.meta.url)), "data", "README.md")).href;

// A fresh page for a case, as the window's cases start a fresh program: a browser of its own
// with the case's language. A case that waits runs on the page's clock, which the wait moves
// on: the timers tick as many times as the wait takes. A page that its script may close must
// have been opened by a script, so every case's page is opened by another: the page's own
// close (the Close button, Alt+C) ends it, as it ends the window, and a case in which the
// page closes unasked fails.
async function replayCase(c: Case): Promise<string | null> {
  const context = await browser.newContext({ viewport: { width: 800, height: 600 }, locale: localeOf(c.env) });
  try {
    if (c.steps.some((s) => "wait_ms" in s)) await context.clock.install();
    const opener = await context.newPage();
    await opener.goto(openerUrl);
    const [page] = await Promise.all([opener.waitForEvent("popup"), opener.evaluate((url) => void window.open(url, "_blank"), pageUrl)]);
    const errors: string[] = [];
    page.on("pageerror", (e) => errors.push(e.message));
    await page.waitForSelector("html[data-ready]");
    const failure = await new Replay(page).run(c.steps);
    return errors.length ? `page errors: ${errors.join("; ")}` : failure;
  } finally {
    await context.close();
  }
}

describe("the window's acceptance cases on the page", () => {
  test("every excepted case is a case of the file", () => {
    const names = new Set(cases.map((c) => c.name));
    expect(Object.keys(exceptions).filter((n) => !names.has(n))).toEqual([]);
  });

  test.concurrent.for(cases.map((c) => [c.name, c] as const))("%s", async ([name, c], { expect }) => {
    const failure = await replayCase(c);
    if (name in exceptions) expect(failure, exceptions[name]).toMatch(/\(key Tab\)/);
    else expect(failure).toBeNull();
  });
});
