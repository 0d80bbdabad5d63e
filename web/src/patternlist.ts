// SPDX-License-Identifier: MIT
// The display pattern's list as the window's editable pick list keeps it: a current entry,
// which a pick from the list sets, and a typed text that matches an entry sets once it is
// committed (Enter, or leaving the field). Up and Page Up pick the entry before the current
// one, Down and Page Down the one after; they stop at the ends. Default Value sets the text
// alone, as the window's does.
export function wirePatternList(field: HTMLInputElement): void {
  // The entry of the list that its arrow keys step from.
  let index = -1;
  const entries = () => Array.from(field.list?.options ?? [], (o) => o.value);
  index = entries().indexOf(field.value);
  const commit = () => {
    const list = entries();
    if (field.value !== "" && list[index] !== field.value) {
      const at = list.indexOf(field.value);
      if (at >= 0) index = at;
    }
  };
  field.addEventListener("input", (e) => {
    // A pick from the list's drop-down replaces the text in one step.
    if ((e as InputEvent).inputType === "insertReplacementText") commit();
  });
  field.addEventListener("change", commit);
  field.addEventListener("keydown", (e) => {
    if (e.key === "Enter") commit();
    const by = { ArrowUp: -1, PageUp: -1, ArrowDown: 1, PageDown: 1 }[e.key];
    if (!by || e.altKey || e.ctrlKey || e.metaKey || e.shiftKey) return;
    e.preventDefault();
    const list = entries();
    const to = index + by;
    if (to < 0 || to >= list.length) return;
    index = to;
    field.value = list[to];
    field.select();
  });
}
