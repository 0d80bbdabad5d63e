// SPDX-License-Identifier: MIT
// Which control of the form is which input and result of each calculator page's procedure.

import type { PageFieldName } from "./core";

export interface CalculatorPage {
  sheet: string; // the tab sheet
  procedure: string; // the core's page name
  ok: string;
  size: string; // the size list
  length: string;
  usesFlowPanel: boolean;
  gradientInput?: string; // full flow: the gradient field, read when no flow is given
  partial?: { flow: string; velocity: string; gradient: string; fillRatio: string; modes: string[] };
  fields: Partial<Record<PageFieldName, string>>; // where each written field goes
  // The page's captioned values top to bottom: inputs, results, or (partial flow) decided by
  // the mode, which enables its inputs; "mode" is the group of the mode buttons.
  rows: { id: string; kind: "input" | "result" | "bymode" | "mode" }[];
  settings: string[]; // the settings that its calculation reads, by the ids of their values
}

export const flowPanel = { m3h: "Edit1_1", m3s: "Edit1_12", ls: "Edit1_13" };
export const flowPanelControls = [
  "Label1_1",
  "Label1_11",
  "Label1_12",
  "Label1_13",
  "Button1",
  "Button2",
  "Edit1_1",
  "Edit1_12",
  "Edit1_13",
];

function pressure(
  sheet: string,
  procedure: string,
  ok: string,
  size: string,
  length: string,
  results: [string, string, string, string, string],
  settings: string[],
): CalculatorPage {
  const [gradient, velocity, friction, local, total] = results;
  return {
    sheet,
    procedure,
    ok,
    size,
    length,
    usesFlowPanel: true,
    fields: {
      FlowM3h: flowPanel.m3h,
      FlowM3s: flowPanel.m3s,
      FlowLs: flowPanel.ls,
      Gradient: gradient,
      Velocity: velocity,
      FrictionLoss: friction,
      LocalLoss: local,
      TotalLoss: total,
    },
    rows: [
      { id: size, kind: "input" },
      { id: length, kind: "input" },
      ...results.map((id) => ({ id, kind: "result" as const })),
    ],
    settings,
  };
}

const ratio = "Edit7_1";
const formula = "GroupBox7_2";
const wall = "Edit7_2";
const precision = "ComboBox7_1";
const rating = "GroupBox7_5";

export const calculatorPages: CalculatorPage[] = [
  pressure("TabSheet1", "steel", "BitBtn1", "ComboBox1_1", "Edit1_3", ["Edit1_4", "Edit1_8", "Edit1_5", "Edit1_6", "Edit1_7"], [ratio, formula, wall, precision]),
  pressure("TabSheet2", "cast-iron", "BitBtn2", "ComboBox2_1", "Edit2_3", ["Edit2_4", "Edit2_8", "Edit2_5", "Edit2_6", "Edit2_7"], [ratio, formula, precision]),
  pressure("TabSheet3", "asbestos-cement", "BitBtn3", "ComboBox3_1", "Edit3_3", ["Edit3_4", "Edit3_8", "Edit3_5", "Edit3_6", "Edit3_7"], [ratio, precision]),
  {
    ...pressure("TabSheet4", "concrete-full", "BitBtn4", "ComboBox4_1", "Edit4_2", ["Edit4_3", "Edit4_4", "Edit4_5", "Edit4_6", "Edit4_7"], [ratio, precision]),
    gradientInput: "Edit4_3",
  },
  {
    sheet: "TabSheet5",
    procedure: "concrete-partial",
    ok: "BitBtn5_2",
    size: "ComboBox5_2",
    length: "Edit5_9",
    usesFlowPanel: false,
    partial: {
      flow: "Edit5_1",
      velocity: "Edit5_4",
      gradient: "Edit5_5",
      fillRatio: "ComboBox5_3",
      modes: ["RadioButton5_1", "RadioButton5_2", "RadioButton5_3", "RadioButton5_4", "RadioButton5_5"],
    },
    fields: {
      FlowM3s: "Edit5_1",
      Velocity: "Edit5_4",
      Gradient: "Edit5_5",
      FrictionLoss: "Edit5_6",
      LocalLoss: "Edit5_7",
      TotalLoss: "Edit5_8",
    },
    rows: [
      { id: "Panel5_1", kind: "mode" },
      { id: "Edit5_1", kind: "bymode" },
      { id: "ComboBox5_2", kind: "bymode" },
      { id: "ComboBox5_3", kind: "bymode" },
      { id: "Edit5_4", kind: "bymode" },
      { id: "Edit5_5", kind: "bymode" },
      { id: "Edit5_9", kind: "input" },
      { id: "Edit5_6", kind: "result" },
      { id: "Edit5_7", kind: "result" },
      { id: "Edit5_8", kind: "result" },
    ],
    settings: [ratio, precision],
  },
  pressure("TabSheet6", "plastic", "BitBtn5", "ComboBox6_1", "Edit6_3", ["Edit6_4", "Edit6_8", "Edit6_5", "Edit6_6", "Edit6_7"], [ratio, precision]),
  pressure("TabSheet7", "upvc", "BitBtn6", "ComboBox8_1", "Edit8_1", ["Edit8_2", "Edit8_6", "Edit8_3", "Edit8_4", "Edit8_5"], [ratio, rating, precision]),
];
