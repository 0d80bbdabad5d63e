// SPDX-License-Identifier: MIT
// The separators of numbers that the browser's language gives the page.

// The user's separators, as the window takes them from the regional settings.
export interface NumberLocale {
  decimalSeparator: string;
  thousandSeparator: string;
}

export function localeOf(language: string): NumberLocale {
  const parts = new Intl.NumberFormat(language, { useGrouping: true }).formatToParts(1234567.5);
  const decimal = parts.find((p) => p.type === "decimal")?.value ?? ".";
  const group = parts.find((p) => p.type === "group")?.value ?? ",";
  return { decimalSeparator: decimal, thousandSeparator: group };
}

// The program's own number texts (the fill-ratio entries, the default local-loss ratio) are
// written with a point and shown with the user's separator, so that they read back.
export function localNumberText(pointText: string, locale: NumberLocale): string {
  return pointText.split(".").join(locale.decimalSeparator);
}
