#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The command line's files in a spreadsheet program. Workbooks read back: openpyxl for what
the file holds (numbers as numbers, their number formats, the frozen header, the column
widths, the second sheet) and LibreOffice headless for what a spreadsheet shows (every cell
as displayed, compared with the same command's --format csv). CSV files opened as Excel
zh-CN opens them: as UTF-8 after a byte-order mark, else in the Chinese code page (GB18030
here, of which that code page is a part), the Chinese header intact.

Usage: spreadsheet_check.py VARNHOLT_CALC WORKDIR"""

import csv
import io
import os
import shutil
import subprocess
import sys
import unicodedata

import openpyxl

CALC, WORK = os.path.abspath(sys.argv[1]), sys.argv[2]

BATCH = (
    "编号,管材,管径,流量,单位,管道长度(m),slope,fill,备注\r\n"
    "A1,steel,100,10,l/s,1000,,,主干\r\n"
    "A2,upvc,110,3.5,l/s,250,,,\r\n"
    "A3,concrete-partial,600,0.2,m3/s,80,0.002,0.5,\r\n"
    "A4,steel,101,10,l/s,1000,,,尺寸不在表中\r\n"
    "A5,plastic,110,1200,m3/h,10,,,\r\n"
)

LINE = (
    "segment,from,to,length,ground_from,ground_to,area,point_flow,备注\r\n"
    "S1,J1,J2,120,45.00,44.80,10.5,,起端\r\n"
    "S2,J2,J3,150,44.80,44.55,8.2,,\r\n"
    "S3,J6,J3,100,45.20,44.55,6.4,,支线\r\n"
    "S4,J3,J4,180,44.55,44.20,9.6,12,工厂\r\n"
    "S5,J4,J5,160,44.20,43.55,7.5,,\r\n"
)

# The commands, each under display patterns of every kind: optional and forced decimals,
# grouping with a negative and a zero section, an exponent, literal text, no integer place.
PATTERNS = ["0.####", "#,##0.00;(#,##0.00);'zero'", "0.000E+00", "'DN'0.0", "#.##", "00.0###",
            "0.0' m3/s'"]
# The literal text of a pattern: a cell that is a plain decimal without it is a number.
LITERALS = {"'DN'0.0": "DN", "0.0' m3/s'": " m3/s"}
COMMANDS = {
    "pipe": ["pipe", "steel", "--size", "100", "--flow", "10", "--unit", "l/s", "--length", "1000"],
    "partial": ["pipe", "concrete-partial", "--size", "600", "--fill", "0.5", "--slope", "0.002"],
    "table": ["table", "upvc", "--flows", "0:3000:250", "--unit", "m3/h", "--sizes",
              "50,110,315", "--length", "100"],
    "slopes": ["table", "concrete-full", "--slopes", "0.001:0.004:0.001", "--sizes", "600,1000"],
    "size": ["size", "upvc", "--flow", "5", "--unit", "l/s", "--vmin", "0.6", "--vmax", "1.5"],
    "sewer": ["size", "concrete-partial", "--flow", "0.03", "--slope", "0.003"],
    "fill": ["fill", "--size", "800", "--slope", "0.002", "--flow", "0.4"],
    "batch": ["batch", "segments.csv"],
    "line": ["line", "sewers.csv", "--specific-flow", "2.5"],
}


def run(args, **kw):
    return subprocess.run([CALC] + args, cwd=WORK, capture_output=True, **kw)


def width(text):
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)


def unquoted(number_format, value):
    """The section of a number format that a value takes (the first for positive numbers,
    the second for negative ones, the third for zero), without its quoted text."""
    parts = number_format.split('"')
    sections = "".join(parts[0::2]).split(";")
    k = 0 if value > 0 or len(sections) == 1 else 1 if value < 0 or len(sections) == 2 else 2
    return sections[k]


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def main():
    os.makedirs(WORK, exist_ok=True)
    with open(os.path.join(WORK, "segments.csv"), "w", encoding="utf-8", newline="") as f:
        f.write(BATCH)
    with open(os.path.join(WORK, "sewers.csv"), "w", encoding="utf-8", newline="") as f:
        f.write(LINE)
    cases = {}
    literal_of = {}
    for name, args in COMMANDS.items():
        # The sewer line writes its own decimals (no --pattern).
        patterns = {"fill": PATTERNS[:3], "line": [None]}.get(name, PATTERNS)
        for k, pattern in enumerate(patterns):
            case = f"{name}{k}"
            literal_of[case] = LITERALS.get(pattern, "")
            full = args + (["--pattern", pattern] if pattern else [])
            book = run(full + ["--format", "xlsx", "-o", case + ".xlsx"])
            text = run(full + ["--format", "csv", "--header", "captions"])
            if book.returncode != text.returncode:
                fail(f"{case}: status {book.returncode} for xlsx, {text.returncode} for csv: "
                     + book.stderr.decode())
            if not os.path.exists(os.path.join(WORK, case + ".xlsx")):
                fail(f"{case}: no workbook written: " + book.stderr.decode())
            rows = list(csv.reader(io.StringIO(text.stdout.decode("utf-8"), newline="")))
            cases[case] = (full, rows)

    numbers = 0
    for case, (args, rows) in cases.items():
        book = openpyxl.load_workbook(os.path.join(WORK, case + ".xlsx"))
        results, details = book.worksheets
        if results.freeze_panes != "A2":
            fail(f"{case}: header not frozen ({results.freeze_panes})")
        held = [[c.value for c in r] for r in results.iter_rows()]
        # What CSV writes after the rows as "key,value" lines (the sewer line's n and outlet)
        # stands on the second sheet.
        after = rows[len(held):]
        rows = rows[: len(held)]
        on_details = {(r[0].value, str(r[2].value)) for r in details.iter_rows()}
        for line in after:
            if len(line) != 2 or (line[0], line[1]) not in on_details:
                fail(f"{case}: {line} after the rows of CSV is not on the second sheet")
        if len(held) != len(rows):
            fail(f"{case}: {len(held)} rows in the sheet, {len(rows)} in CSV")
        cases[case] = (args, rows)
        for r, (sheet_row, csv_row) in enumerate(zip(results.iter_rows(), rows)):
            for c, text in enumerate(csv_row):
                cell = sheet_row[c] if c < len(sheet_row) else None
                value = None if cell is None else cell.value
                if text == "":
                    if value not in (None, ""):
                        fail(f"{case} {cell.coordinate}: {value!r} for an empty cell")
                    continue
                if isinstance(value, (int, float)):
                    numbers += 1
                    if cell.number_format == "General":
                        fail(f"{case} {cell.coordinate}: a number without its format")
                    try:
                        # The value shown: the text without the pattern's literal text.
                        plain = float(text.replace(literal_of[case], "", 1)
                                      if literal_of[case] else text)
                    except ValueError:
                        plain = None
                    if plain is not None and abs(plain - value) > 1e-12 * max(1, abs(plain)):
                        fail(f"{case} {cell.coordinate}: {value} for {text}")
                    # Excel writes the point of "0.##" even without decimals ("1."), which
                    # LibreOffice does not: a format has a point only where the text has one.
                    if ("." in unquoted(cell.number_format, value)) != ("." in text):
                        fail(f"{case} {cell.coordinate}: format {cell.number_format} for {text}")
                elif value != text:
                    fail(f"{case} {cell.coordinate}: {value!r} for {text!r}")
                elif r > 0 and (text.replace(".", "", 1).isdigit() or (
                        literal_of[case] and text.replace(literal_of[case], "", 1)
                        .replace(".", "", 1).isdigit())):
                    fail(f"{case} {cell.coordinate}: the number {text} written as text")
        for c in range(len(rows[0])):
            letter = openpyxl.utils.get_column_letter(c + 1)
            longest = max(width(row[c]) for row in rows if c < len(row))
            got = results.column_dimensions[letter].width
            if got < min(longest, 80):
                fail(f"{case}: column {letter} is {got} wide for {longest} characters")
        groups = {row[0].value for row in details.iter_rows()}
        for group in ("command", "settings"):
            if group not in groups:
                fail(f"{case}: the second sheet lacks {group}: {groups}")
        if not args[0] == "fill" and not {"method", "checks"} <= groups:
            fail(f"{case}: the second sheet lacks the method or the checks: {groups}")
        line = [row[2].value for row in details.iter_rows() if row[1].value == "line"]
        if not line or args[1] not in line[0]:
            fail(f"{case}: the second sheet does not give the command line: {line}")
        if args[0] == "pipe":
            if "inputs" not in groups:
                fail(f"{case}: the second sheet lacks the pipe's inputs")
            # Every check of the calculation with its outcome (a pressure pipe without a
            # velocity range has none).
            outcomes = [row[1].value for row in details.iter_rows()
                        if row[0].value == "checks" and str(row[2].value).startswith("GB ")]
            if (args[1] == "concrete-partial" and not outcomes) or not set(outcomes) <= {
                    "passed", "failed", "warning"}:
                fail(f"{case}: the second sheet does not list the checks: {outcomes}")
    if numbers == 0:
        fail("no cell was written as a number")

    # What a spreadsheet shows: LibreOffice's CSV of each first sheet, cells as displayed.
    soffice = shutil.which("soffice") or shutil.which("libreoffice")
    if not soffice:
        fail("LibreOffice (soffice) is not installed")
    profile = "file://" + os.path.abspath(os.path.join(WORK, "lo-profile"))
    shown = os.path.join(WORK, "shown")
    subprocess.run([soffice, "-env:UserInstallation=" + profile, "--headless", "--convert-to",
                    "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true",
                    "--outdir", shown] + [os.path.join(WORK, c + ".xlsx") for c in cases],
                   check=True, capture_output=True, timeout=300)
    for case, (args, rows) in cases.items():
        with open(os.path.join(shown, case + ".csv"), encoding="utf-8", newline="") as f:
            displayed = list(csv.reader(f))
        for r, (got, want) in enumerate(zip(displayed, rows)):
            got = got + [""] * (len(want) - len(got))
            if got[: len(want)] != want:
                diff = [(i, g, w) for i, (g, w) in enumerate(zip(got, want)) if g != w]
                fail(f"{case} row {r + 1} ({' '.join(args)}): shown {diff}")
        if len(displayed) != len(rows):
            fail(f"{case}: {len(displayed)} rows shown, {len(rows)} in CSV")

    # CSV as Excel zh-CN opens it: LibreOffice's CSV filter with the character set that a
    # byte-order mark or its absence picks (76: UTF-8, 85: GB18030).
    opened = os.path.join(WORK, "opened")
    files = {"bom": ["--bom"], "gb18030": ["--output-encoding", "gb18030"], "plain": []}
    for name, more in files.items():
        with open(os.path.join(WORK, name + ".csv"), "wb") as f:
            f.write(run(["batch", "segments.csv", "--header", "captions"] + more).stdout)
    for name in files:
        with open(os.path.join(WORK, name + ".csv"), "rb") as f:
            charset = 76 if f.read(3) == b"\xef\xbb\xbf" else 85
        subprocess.run([soffice, "-env:UserInstallation=" + profile, "--headless",
                        f"--infilter=CSV:44,34,{charset},1", "--convert-to",
                        "csv:Text - txt - csv (StarCalc):44,34,76,1", "--outdir", opened,
                        os.path.join(WORK, name + ".csv")],
                       check=True, capture_output=True, timeout=120)
    for name, intact in (("bom", True), ("gb18030", True), ("plain", False)):
        with open(os.path.join(opened, name + ".csv"), encoding="utf-8", errors="replace") as f:
            header = next(csv.reader(f))
        if (header[1:3] == ["编号", "管材"] and header[-1] == "备注") != intact:
            fail(f"{name}.csv opens with the header {header}")
    print(f"{len(cases)} workbooks, {numbers} number cells: as --format csv shows them; "
          "the CSV header intact with a byte-order mark and in GB18030")


main()
