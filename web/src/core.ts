// SPDX-License-Identifier: MIT
// The core's page procedures as the WebAssembly module exports them (web/wasm/corebindings.cpp).

export type PageFieldName =
  | "FlowM3h"
  | "FlowM3s"
  | "FlowLs"
  | "Gradient"
  | "FrictionLoss"
  | "LocalLoss"
  | "TotalLoss"
  | "Velocity";

export type PageEvent = { kind: "write"; field: PageFieldName; text: string } | { kind: "notice"; text: string };

export interface PageOutcome {
  events: PageEvent[];
  end: "done" | "notice" | "error";
  message: string;
}

export interface PageTexts {
  flowM3h?: string;
  flowM3s?: string;
  flowLs?: string;
  size?: string;
  length?: string;
  gradient?: string;
  velocity?: string;
  fillRatio?: string;
  mode?: number;
}

export interface SettingsTexts {
  localLossRatio?: string;
  wallThickness?: string;
  formula?: "shevelev" | "hazen-williams";
  rating?: "0.63" | "1.00";
  pattern?: string;
  decimalSeparator?: string;
  thousandSeparator?: string;
}

export interface PartialModeInputs {
  flow: boolean;
  size: boolean;
  fillRatio: boolean;
  velocity: boolean;
  gradient: boolean;
}

export interface Core {
  calculate(page: string, texts: PageTexts, settings: SettingsTexts): PageOutcome;
  listEntries(page: string): string[];
  partialModeInputs(mode: number): PartialModeInputs;
}

export type CoreFactory = () => Promise<Core>;
