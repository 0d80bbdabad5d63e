// SPDX-License-Identifier: MIT
import type { LineCore } from "./linetab";

// The core as the WebAssembly module exports it (web/wasm/corebindings.cpp): the page
// catalogue, and the page procedures that take a page's texts and give its outcome.

// A field's key is the command line's column key: "flow_m3h", "size", "gradient", "fill", ...
export interface CatalogueField {
  key: string;
  control: string; // the objectName of an edit field, a pick list or a group of options
  captionControl: string | null;
  caption: string;
  use: "read" | "write" | "readwrite" | "bymode";
  options: string[]; // the options of a mode group, mode 1 first
}

export interface CataloguePage {
  name: string; // on the command line
  caption: string; // the tab's caption
  tab: string;
  okButton: string;
  usesFlowPanel: boolean;
  sizes: string[];
  fields: CatalogueField[]; // top to bottom, the page's Tab order
  okTabPlace: number;
  settings: string[]; // the settings that its calculation reads
  service: ServiceChoice | ""; // the service its design checks assume by default; "": none
}

// The service that a gravity page's design checks assume, or none.
export type ServiceChoice = "sewage" | "storm" | "combined" | "none";

// One design check of a result, as the command line's JSON gives it.
export interface DesignCheck {
  clause: string; // "GB 50014-2021 5.2.4"
  quantity: "h/D" | "v" | "i" | "DN" | "Q";
  relation: "<=" | ">=";
  limit: number;
  value: number;
  passed: boolean;
  strength: "required" | "advisory";
  outcome: "passed" | "warning" | "failed";
  confirmation: "standard" | "secondary" | "unconfirmed";
  text: string; // "GB 50014-2021 5.2.4: h/D 0.85 > 0.55 (unconfirmed)"
  sheetText: string; // what it found in the sheet's Chinese notation, no clause: "h/D 0.85 > 0.55（未确认）"
}

// What the calculation sheet prints of the core's record beyond the fields: the formula with
// the meaning and unit of each symbol, and the section's geometry as steps (quantity, the
// expression with its numbers, the value, the unit), computed by the core.
export interface SheetRecord {
  formula: { name: string; equation: string; symbols: { symbol: string; meaning: string; unit: string }[] } | null;
  steps: { quantity: string; expression: string; value: string; unit: string }[];
}

export interface FlowUnit {
  name: string;
  key: string;
  control: string;
  unitControl: string;
  caption: string;
}

export interface Setting {
  id: string; // localLossRatio, formula, wallThickness, precision, upvcRating
  captionControl: string;
  control: string;
  options: string[];
}

export interface Catalogue {
  pages: CataloguePage[];
  flowPanel: { caption: string; clearButton: string; convertButton: string; units: FlowUnit[] };
  settingsPage: {
    tab: string;
    defaultButton: string;
    notices: string[];
    settings: Setting[];
    formulas: { name: string; control: string }[];
    ratings: { name: string; control: string }[];
  };
  fillRatios: string[];
}

export type PageEvent = { kind: "write"; key: string; text: string } | { kind: "notice"; text: string };

export interface PageOutcome {
  events: PageEvent[];
  end: "done" | "notice" | "error";
  message: string;
  checks?: DesignCheck[]; // the design checks of a page's calculation (not of a conversion)
  sheet?: SheetRecord; // of a page's calculation
}

// The texts of a page's fields and of the flow panel by key, and the checked mode.
export type PageTexts = Record<string, string | number>;

export interface SettingsTexts {
  localLossRatio: string;
  wallThickness: string;
  formula: string; // the command line's name of the checked formula
  rating: string;
  pattern: string;
  decimalSeparator: string;
  thousandSeparator: string;
}

// The core also computes sewer lines (web/src/linetab.ts).
export interface Core extends LineCore {
  catalogue(): Catalogue;
  calculate(page: string, texts: PageTexts, settings: SettingsTexts, design?: { service?: ServiceChoice }): PageOutcome;
  convert(texts: PageTexts, settings: SettingsTexts): PageOutcome;
  modeReads(mode: number, key: string): boolean;
}

export type CoreFactory = () => Promise<Core>;
