#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Drives the window from the keyboard while Orca listens, and checks Orca's debug log: part of
# scripts/orca_check.sh, which starts the X server, the buses, the speech server and Orca.
#
#   orca_drive.py ORCA_LOG WINDOW_ID
#
# On every calculator page it types one calculation's inputs, presses Enter and then Tabs
# through the page's fields; it expects to hear each field's caption as the field gets the
# focus, and after Enter a sentence "结果：" with each result's caption and value, the values
# as the window shows them (read back through the accessibility tree). Then, in the flow
# field holding "36.5", it moves by word (Ctrl+Left, Ctrl+Right) and by line (Up, Down) and
# asks Orca for the current line and word: Orca must speak after the moves, the word and
# line at the caret must be the whole value, and the field must answer every kind of text
# query at every offset, its end included, within a few seconds (a reader's query that
# never returns freezes the window).
import re
import subprocess
import sys
import time

import pyatspi

SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'\s*\{'established")

log_path, window_id = sys.argv[1], sys.argv[2]

# page tab, its caption, the keys from the page's first control: ("type", text) types into
# the focused control, "Tab" moves on, "Enter" calculates.
PAGES = [
    (0, "钢管", [("type", "100"), "Tab", ("type", "1000"), "Enter"]),
    (1, "铸铁管", [("type", "100"), "Tab", ("type", "1000"), "Enter"]),
    (2, "石棉水泥管", [("type", "100"), "Tab", ("type", "1000"), "Enter"]),
    (3, "钢筋混凝土圆管（满流n=0.013）", [("type", "300"), "Tab", ("type", "1000"), "Enter"]),
    (4, "钢筋混凝土圆管（非满流n=0.014）",
     ["Tab", ("type", "1"), "Tab", ("type", "1000"), "Tab", ("type", "0.50"), "Tab",
      ("type", "100"), "Enter"]),
    (5, "塑料给水管", [("type", "110"), "Tab", ("type", "1000"), "Enter"]),
    (6, "UPVC管", [("type", "110"), "Tab", ("type", "1000"), "Enter"]),
]
FLOW_M3H = "36"


def key(*names):
    subprocess.run(["xdotool", "key", "--window", window_id, *names], check=True)
    time.sleep(0.6)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "12", text], check=True)
    time.sleep(0.6)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "Varnholt":
            return app
    raise SystemExit("the window is not on the accessibility bus")


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def focused():
    """The control with the focus. The shown page's tab and a pick list's current item always
    read as focused, and the tab widget as well as its tab list when the tabs have it."""
    for node in walk(application()):
        state = node.getState()
        if state.contains(pyatspi.STATE_FOCUSED) and state.contains(pyatspi.STATE_SHOWING) \
                and node.getRoleName() not in ("page tab", "filler", "list", "list item"):
            return node
    return None


def page_of(node):
    """The grouping named by its page that holds node, or None."""
    while node is not None:
        if node.getRoleName() == "panel" and node.parent is not None \
                and node.parent.getRoleName() == "layered pane":
            return node
        node = node.parent
    return None


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return ""


def to_tab_bar():
    for _ in range(40):
        node = focused()
        if node is not None and node.getRoleName() == "page tab list":
            return
        key("Tab")
    raise SystemExit("Tab never reached the page tabs")


def now():
    return time.strftime("%H:%M:%S") + ".%06d" % (time.time() % 1 * 1e6)


def speech_between(start, end):
    """What Orca said between two times of now(), from its debug log's time stamps."""
    said = []
    with open(log_path, encoding="utf-8", errors="replace") as log:
        for line in log:
            match = SPOKEN.search(line)
            if match and start <= line[:15] <= end:
                said.append(match.group(1))
    return said


def clean(caption):
    return caption.strip().rstrip("：:").strip()


BOUNDARIES = [
    ("character", pyatspi.TEXT_BOUNDARY_CHAR),
    ("word start", pyatspi.TEXT_BOUNDARY_WORD_START),
    ("word end", pyatspi.TEXT_BOUNDARY_WORD_END),
    ("sentence start", pyatspi.TEXT_BOUNDARY_SENTENCE_START),
    ("line start", pyatspi.TEXT_BOUNDARY_LINE_START),
    ("line end", pyatspi.TEXT_BOUNDARY_LINE_END),
]


def word_and_line(missing):
    """Word and line movement in the flow field, and its text queries at every offset."""
    to_tab_bar()
    for _ in range(6):
        key("shift+Tab")
    key("End")
    type_text(".5")
    start = now()
    # By word and by line, then Orca's own commands: the current line (keypad 8) and word
    # (keypad 5).
    for step in ("ctrl+Left", "ctrl+Right", "Up", "Down", "KP_Up", "KP_Begin"):
        key(step)
    end = now()
    node = focused()
    text = node.queryText()
    value = text.getText(0, text.characterCount)
    if value != FLOW_M3H + ".5":
        missing.append(f"word and line: the flow field holds {value!r}")
    caret = text.caretOffset
    print(f"== the flow field: {value!r}, caret at {caret}")
    for name, boundary in BOUNDARIES:
        piece = text.getTextAtOffset(caret, boundary)
        print(f"   {name} at the caret: {piece}")
        if boundary != pyatspi.TEXT_BOUNDARY_CHAR and piece[0] != value:
            missing.append(f"word and line: the {name} at the caret is {piece[0]!r}")
    for offset in range(text.characterCount + 1):
        for name, boundary in BOUNDARIES:
            asked = time.time()
            try:
                text.getTextAtOffset(offset, boundary)
            except Exception as error:  # a query that timed out on the bus
                missing.append(f"word and line: {name} at {offset}: {error}")
                return
            if time.time() - asked > 3:
                missing.append(f"word and line: {name} at {offset} took {time.time() - asked:.1f} s")
    time.sleep(2)
    said = speech_between(start, end)
    print("== word and line movement")
    for utterance in said:
        print("   " + utterance)
    # Orca speaks after every move (a frozen window says nothing). What it says is its own:
    # Ctrl+Left stops before the "5", where the field's caret goes, and Orca 43 reads the
    # line of a field through a call that Qt 6.4's bridge does not answer ("blank").
    if len(said) < 3:
        missing.append(f"word and line: Orca said only {said}")


def main():
    missing = []
    time.sleep(2)
    to_tab_bar()
    # The flow panel's m3/h field, five stops before the page tabs.
    for _ in range(6):
        key("shift+Tab")
    type_text(FLOW_M3H)
    to_tab_bar()

    shown = 0
    heard = []
    for index, caption, keys in PAGES:
        for _ in range(index - shown):
            key("Right")
        shown = index
        start = now()
        key("Tab")
        for step in keys:
            if step == "Enter":
                page = page_of(focused())
                before = {n.name: text_of(n) for n in walk(page) if n.getRoleName() == "text"}
                calculating = now()
                key("Return")
                time.sleep(1.5)
                calculated = now()
            elif step == "Tab":
                key("Tab")
            else:
                type_text(step[1])
        page = page_of(focused())
        # The fields of the page, and what they show now.
        fields = [n for n in walk(page) if n.getRoleName() in ("text", "combo box")
                  and n.getState().contains(pyatspi.STATE_SENSITIVE)]
        # Through the rest of the page, the OK button and its results, and round to the tabs.
        for _ in range(12):
            key("Tab")
            node = focused()
            if node is None or page_of(node) is None:
                break
        heard.append((caption, start, calculating, calculated, now(),
                      [clean(field.name) for field in fields]))
        # The results: the fields that the calculation wrote.
        after = {n.name: text_of(n) for n in walk(page) if n.getRoleName() == "text"}
        results = {clean(name): value for name, value in after.items()
                   if value and value != before.get(name)}
        heard[-1] += (results,)
        if not results:
            missing.append(f"{caption}: the calculation wrote no results")
        to_tab_bar()

    word_and_line(missing)
    time.sleep(2)  # Orca's log is written in blocks
    for caption, start, calculating, calculated, end, names, results in heard:
        print(f"== {caption}")
        for utterance in speech_between(start, end):
            print("   " + utterance)
        said = " ".join(speech_between(start, end))
        for name in names:
            if name not in said:
                missing.append(f"{caption}: the caption {name} of a field")
        after_ok = " ".join(speech_between(calculating, calculated))
        if "结果：" not in after_ok:
            missing.append(f"{caption}: no results after OK")
        for name, value in results.items():
            if f"{name} {value}" not in after_ok:
                missing.append(f"{caption}: the result {name} {value} after OK")

    for line in missing:
        print("MISSING " + line)
    print("all heard" if not missing else f"{len(missing)} missing")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
