#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Drives the window from the keyboard while Orca listens, and checks Orca's debug log: part of
# scripts/orca_check.sh, which starts the X server, the buses, the speech server and Orca.
#
#   orca_drive.py ORCA_LOG WINDOW_ID [--words-only] [--bus BUS_LOG]
#
# On every calculator page it types one calculation's inputs and presses Enter: after Enter
# it expects a sentence "结果：" with each result's caption and value, the values as the
# window shows them (read back through the accessibility tree). Then it Tabs once round the
# page from the page tabs: each field, as it gets the focus, must be heard with its caption
# and its whole value (never a character short); the settings page's fields too. Then, in
# the flow field holding "36.5", it moves by word (Ctrl+Left, Ctrl+Right) and asks Orca for
# the current line, the current word and where the focus is: Orca must say "36.5" after each
# word move and the current word, and the line and "where am I" must hold it; the word and
# line at the caret must be the whole value, and the field must answer every kind of text
# query at every offset, its end included, within a few seconds (a reader's query that never
# returns freezes the window).
# --words-only does the last part alone; --bus names dbus-monitor's record of the
# accessibility bus, and the text calls Orca made after each of those keys are printed.
import re
import subprocess
import sys
import time

import pyatspi

# An utterance in Orca's debug log; one spoken in a voice of its own carries a list of it.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'\s*\[?\{'established")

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


def is_page_tabs(node):
    """Whether node is the tabs of the calculator pages (the settings page holds a tab list of
    its own, of its notes)."""
    return node is not None and node.getRoleName() == "page tab list" and any(
        tab is not None and tab.name == PAGES[0][1]
        for tab in (node.getChildAtIndex(i) for i in range(node.childCount)))


def to_tab_bar():
    for _ in range(40):
        if is_page_tabs(focused()):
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

# In the flow field holding "36.5" with the caret at its end: the keys, and what Orca must say
# after each. The word moves hold Ctrl down until Orca has taken the caret's move, as a hand
# does: were Ctrl let go first (xdotool's "ctrl+Right"), Orca would take the move for one by
# character and read the character at the new offset (at the end: "blank"). KP_Up is Orca's
# "current line" (flat review: the line of the screen that holds the field), KP_Begin its
# "current word", KP_Enter "where am I".
WORD_AND_LINE = [
    (["keydown", "ctrl", "key", "Left", "sleep", "0.4", "keyup", "ctrl"], "the word back", "36.5"),
    (["keydown", "ctrl", "key", "Right", "sleep", "0.4", "keyup", "ctrl"], "the word on", "36.5"),
    (["key", "KP_Up"], "the current line", None),
    (["key", "KP_Begin"], "the current word", "36.5"),
    (["key", "KP_Enter"], "where am I", None),
]


def holds(said, value):
    """Whether `value` is spoken whole: not as a part of a longer number or word."""
    return re.search(r"(?<![\w.])" + re.escape(value) + r"(?!\w|\.\w)", said) is not None


def text_queries(text, missing):
    """Every kind of text query at every offset of the field answers within a few seconds."""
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


def word_and_line(missing, bus_log):
    """Word and line movement in the flow field, what Orca says after each, and the field's
    text queries at every offset."""
    to_tab_bar()
    for _ in range(6):
        key("shift+Tab")
    key("End")
    type_text(".5")
    value = FLOW_M3H + ".5"
    steps = []
    for keys, what, expected in WORD_AND_LINE:
        started, at = now(), time.time()
        subprocess.run(["xdotool", *keys], check=True)
        time.sleep(1.2)
        steps.append((what, expected, started, now(), at, time.time()))
    for _ in range(3):  # Orca writes its log when it has more to write
        key("shift")
    text = focused().queryText()
    if text.getText(0, text.characterCount) != value:
        missing.append(f"word and line: the flow field holds {text.getText(0, -1)!r}")
    print(f"== the flow field: {text.getText(0, -1)!r}, caret at {text.caretOffset}")
    for name, boundary in BOUNDARIES:
        piece = text.getTextAtOffset(text.caretOffset, boundary)
        print(f"   {name} at the caret: {piece}")
        if boundary != pyatspi.TEXT_BOUNDARY_CHAR and piece[0] != value:
            missing.append(f"word and line: the {name} at the caret is {piece[0]!r}")
    text_queries(text, missing)
    time.sleep(2)  # Orca's log is written in blocks
    print("== word and line movement")
    for what, expected, started, ended, at, until in steps:
        said = [u for u in speech_between(started, ended)
                if not u.startswith(("left control", "right control"))]
        print(f"   {what}: {said}")
        if bus_log:
            for call in bus_calls(bus_log, at, until):
                print("      " + call)
        if expected is not None and expected not in said:
            missing.append(f"word and line: after {what} Orca said {said}, not {expected!r}")
        if expected is None and not holds(" ".join(said), value):
            missing.append(f"word and line: after {what} Orca said {said}, without {value!r}")


def bus_calls(bus_log, start, end):
    """The text calls (and text events) on the accessibility bus between two times, each with
    its answer, from dbus-monitor's record."""
    blocks, block = [], None
    with open(bus_log, encoding="utf-8", errors="replace") as log:
        for line in log:
            if re.match(r"(method call|method return|error|signal) ", line):
                block = [line.strip()]
                blocks.append(block)
            elif block is not None:
                block.append(line.strip())
    answers = {}
    for block in blocks:
        if block[0].startswith(("method return", "error")):
            serial = re.search(r"reply_serial=(\d+)", block[0]).group(1)
            to = re.search(r"destination=(\S+)", block[0]).group(1)
            answers[(to, serial)] = " ".join(block[1:]) or block[0].split(" ", 1)[0]
    calls = []
    for block in blocks:
        head = block[0]
        stamp = float(re.search(r"time=([0-9.]+)", head).group(1))
        if not start <= stamp <= end or not head.startswith(("signal", "method call")):
            continue
        member = re.search(r"member=(\w+)", head).group(1)
        text_event = head.startswith("signal") and member.startswith("Text")
        text_property = member == "Get" and '"org.a11y.atspi.Text"' in " ".join(block[1:2])
        if not (text_event or text_property or "interface=org.a11y.atspi.Text;" in head):
            continue
        arguments = " ".join(block[1:])[:120]
        if head.startswith("signal"):
            calls.append(f"event {member} {arguments}")
        elif head.startswith("method call"):
            key = (re.search(r"sender=(\S+)", head).group(1),
                   re.search(r"serial=(\d+)", head).group(1))
            calls.append(f"{member}({arguments}) -> {answers.get(key, 'no answer')}")
    # Each call once, in the order first made, with how often it was made.
    return [call + (f"  (x{calls.count(call)})" if calls.count(call) > 1 else "")
            for call in dict.fromkeys(calls)]


def listen_round():
    """From the page tabs once round the shown page with Tab: the fields that got the focus,
    each with what it shows and the time from its Tab to the next one."""
    to_tab_bar()
    stops = []
    for _ in range(30):
        started = now()
        if stops and stops[-1][3] is None:
            stops[-1][3] = started
        key("Tab")
        node = focused()
        if node is None or is_page_tabs(node):
            break
        if node.getRoleName() in ("text", "combo box"):
            stops.append([clean(node.name), text_of(node), started, None])
    if stops and stops[-1][3] is None:
        stops[-1][3] = now()
    return stops


def check_round(caption, stops, missing):
    """Each field is heard with its caption and its whole value as it gets the focus."""
    for name, value, started, ended in stops:
        said = " ".join(speech_between(started, ended))
        # A field's caption may be heard in parts: its panel's name, then its own ("流量 panel.
        # m3/h text.").
        if not all(part in said for part in name.split()):
            missing.append(f"{caption}: the caption {name} of a field")
        # Of a text of several lines Orca reads the line at the caret: the first, after Tab.
        value = value.split("\n")[0]
        if value and not holds(said, value):
            missing.append(f"{caption}: the field {name} holding {value!r} was read as {said!r}"
                           f" (from {started} to {ended})")


def calculate(caption, keys, missing):
    """From the page's tab, types one calculation's inputs and presses Enter: Orca must tell
    the results with their captions and values as the window shows them."""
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
    after = {n.name: text_of(n) for n in walk(page) if n.getRoleName() == "text"}
    results = {clean(name): value for name, value in after.items()
               if value and value != before.get(name)}
    if not results:
        missing.append(f"{caption}: the calculation wrote no results")
    return calculating, calculated, results


def check_results(caption, calculating, calculated, results, missing):
    after_ok = " ".join(speech_between(calculating, calculated))
    if "结果：" not in after_ok:
        missing.append(f"{caption}: no results after OK")
    for name, value in results.items():
        if f"{name} {value}" not in after_ok:
            missing.append(f"{caption}: the result {name} {value} after OK")


def main():
    words_only = "--words-only" in sys.argv[3:]
    bus_log = sys.argv[sys.argv.index("--bus") + 1] if "--bus" in sys.argv else None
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
    for index, caption, keys in ([] if words_only else PAGES):
        for _ in range(index - shown):
            key("Right")
        shown = index
        start = now()
        calculation = calculate(caption, keys, missing)
        stops = listen_round()
        heard.append((caption, start, now(), calculation, stops))
    if not words_only:
        # The settings page: its values (the local loss factor, the wall thickness, the
        # precision) are set while the window is built.
        key("Right")
        start = now()
        heard.append(("工具", start, start, None, listen_round()))
        heard[-1] = heard[-1][:2] + (now(),) + heard[-1][3:]
        key("Left")  # back to a page with the flow panel

    word_and_line(missing, bus_log)
    time.sleep(2)  # Orca's log is written in blocks
    for caption, start, end, calculation, stops in heard:
        print(f"== {caption}")
        for utterance in speech_between(start, end):
            print("   " + utterance)
        if calculation is not None:
            check_results(caption, *calculation, missing)
        check_round(caption, stops, missing)

    for line in missing:
        print("MISSING " + line)
    print("all heard" if not missing else f"{len(missing)} missing")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
