#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the command-line corpus of tests/corpus: command lines (commands.txt, one shell-quoted
argument list of varnholt-calc a line, run from that folder) and the batch files they read,
from a fixed seed. It covers every material and every listed size with random flows, lengths
and settings, the partial-flow modes 1 to 3, table, size, fill and batch, under a dozen
display patterns; then fill with a second depth near the crown, every friction method and the
local loss from zeta, sewer sizing for every service, the design checks, sewer lines of every
service and batch files named by absolute paths. The size lists are read from a built varnholt-calc.

    scripts/make_corpus.py [build/varnholt-calc]

Then scripts/run_corpus.sh writes the outputs; tests/corpus/expected.txt holds those of an
x86-64 build, and scripts/cross-check.sh compares other CPUs' against them byte for byte.
"""
import csv
import io
import math
import random
import shlex
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "tests" / "corpus"
PROGRAM = sys.argv[1] if len(sys.argv) > 1 else str(ROOT / "build" / "varnholt-calc")

PRESSURE = ["steel", "cast-iron", "asbestos-cement", "plastic", "upvc"]
MATERIALS = PRESSURE + ["concrete-full", "concrete-partial"]
PATTERNS = [
    "0.####", "0.00", "0", "#,##0.000", "0.000000", "0.0000000000", "0.00000000000000",
    "0.000000000000000000", "0.00E+00", "0.00000000000000000E+0", "",
    "#,##0.00;(#,##0.00);'zero'",
]
FILLS = ["%.2f" % (k / 100) for k in range(10, 101, 5)]

rng = random.Random(20261222)


def sizes(material):
    text = subprocess.run(
        [PROGRAM, "table", material, "--flows", "1:1:1", "--sizes", "all", "--format", "csv",
         "--standard", "none"]
        + (["--fills", "0.50"] if material == "concrete-partial" else []),
        check=True, capture_output=True, text=True).stdout
    return sorted({row["size"] for row in csv.DictReader(io.StringIO(text))}, key=float)


def decimal(low, high, places):
    return "%.*f" % (places, rng.uniform(low, high))


def flow_and_unit(material):
    if material == "concrete-partial":
        return decimal(0.001, 3.0, rng.randint(3, 6)), "m3/s"
    unit = rng.choice(["m3/h", "m3/s", "l/s"])
    scale = {"m3/h": 400.0, "m3/s": 0.1, "l/s": 100.0}[unit]
    return decimal(scale / 1000, scale, rng.randint(1, 6)), unit


def settings(material):
    out = []
    if material in ("steel", "cast-iron") and rng.random() < 0.5:
        out += ["--formula", rng.choice(["shevelev", "hazen-williams"])]
    if material == "steel" and rng.random() < 0.4:
        out += ["--wall", rng.choice(["6", "8", "10", "12.5"])]
    if material == "upvc" and rng.random() < 0.5:
        out += ["--rating", rng.choice(["0.63", "1.00"])]
    if rng.random() < 0.3:
        out += ["--local-ratio", decimal(0, 1, 2)]
    return out


def full_flow(size, slope):
    """The full-pipe flow of a partly-full concrete size at a slope, from the program."""
    text = subprocess.run(
        [PROGRAM, "pipe", "concrete-partial", "--size", size, "--fill", "1.00", "--slope", slope,
         "--format", "csv", "--pattern", "0.0000000000", "--standard", "none"],
        check=True, capture_output=True, text=True).stdout
    return float(next(csv.DictReader(io.StringIO(text)))["flow_m3s"])


def add_checked_paths(lists, add, add_line):
    """The paths that a rounding of doubles in wider registers would change, and the design
    checks: written after the lines above from a generator of their own, so that those lines
    and the batch files stay as they were."""
    extra = random.Random(20270103)

    def pick(low, high, places):
        return "%.*f" % (places, extra.uniform(low, high))

    fine = ["0.00000000000000000E+0", "0.000000000000000000", "0.0000000000", "0.####"]

    # fill between the full-pipe flow and the peak: the second depth near the crown.
    for n in range(40):
        size = extra.choice(lists["concrete-partial"])
        slope = pick(0.0003, 0.02, extra.randint(4, 8))
        full = full_flow(size, slope)
        flow = "%.*g" % (extra.randint(4, 9), full * extra.uniform(1.0005, 1.07))
        if float(flow) <= full:
            flow = "%.9g" % (full * 1.001)
        add("fill", "--size", size, "--slope", slope, "--flow", flow, "--pattern",
            fine[n % len(fine)])

    # Every friction method and the local loss from a sum of zeta, on every pipe that flows
    # full, one calculation and one table each.
    full_pipes = PRESSURE + ["concrete-full"]
    methods = [
        lambda: ["--method", "colebrook", "--roughness", pick(0, 2, extra.randint(1, 4))]
        + (["--temperature", pick(0, 40, 1)] if extra.random() < 0.6 else []),
        lambda: ["--method", "hazen-williams", "--c", str(extra.choice([90, 100, 110, 120, 130,
                                                                          140, 150]))],
        lambda: ["--method", "chezy-manning", "--n", pick(0.011, 0.016, 3)],
        lambda: ["--method", "chezy-manning", "--n", pick(0.011, 0.02, 3), "--exponent",
                 "pavlovsky"],
        lambda: ["--method", "handbook"],
    ]
    def full_flow_and_unit():
        unit = extra.choice(["m3/h", "m3/s", "l/s"])
        scale = {"m3/h": 400.0, "m3/s": 0.1, "l/s": 100.0}[unit]
        value = extra.uniform(scale / 500, scale)
        places = max(0, extra.randint(2, 7) - 1 - math.floor(math.log10(value)))
        return "%.*f" % (places, value), unit

    for material in full_pipes:
        for k, method in enumerate(methods):
            arguments = method()
            # Pavlovsky's exponent holds from R = D/4 = 0.1 m up: a size of 500 or more.
            large = [d for d in lists[material] if float(d) >= 500]
            size = extra.choice(large if "pavlovsky" in arguments and large else lists[material])
            flow, unit = full_flow_and_unit() if material != "concrete-full" else (
                pick(0.01, 3, extra.randint(2, 5)), "m3/s")
            zeta = ["--zeta", pick(0, 20, extra.randint(0, 3))] if (k + len(material)) % 2 else []
            add("pipe", material, "--size", size, "--flow", flow, "--unit", unit, "--length",
                pick(1, 3000, 1), *arguments, *zeta, "--pattern", fine[k % len(fine)])
            add("table", material, "--flows", "%s:%.4f:%s" % (flow, float(flow) * 3, flow),
                "--unit", unit, "--sizes", "all", *method(), *zeta, "--pattern",
                fine[(k + 1) % len(fine)], "--format", extra.choice(["text", "csv", "json"]))

    # Sewer sizing under every service, and the design checks of single calculations.
    for service in ["sewage", "storm", "combined", "inlet"]:
        for n in range(4):
            add("size", "concrete-partial", "--flow", pick(0.005, 4, extra.randint(3, 6)),
                "--slope", pick(0.0003, 0.015, extra.randint(4, 6)), "--service", service,
                "--pattern", fine[n % len(fine)], "--format", ["text", "csv", "json"][n % 3])
        add("pipe", "concrete-partial", "--size", extra.choice(lists["concrete-partial"]),
            "--fill", extra.choice(FILLS), "--slope", pick(0.0003, 0.015, 5), "--service",
            service, "--format", "json")
        add("pipe", "concrete-full", "--size", extra.choice(lists["concrete-full"]), "--slope",
            pick(0.0003, 0.015, 5), "--service", service)
    for material in PRESSURE:
        flow, unit = flow_and_unit(material)
        low = pick(0.3, 1.0, 2)
        add("pipe", material, "--size", extra.choice(lists[material]), "--flow", flow, "--unit",
            unit, "--vmin", low, "--vmax", pick(1.0, 3.0, 2), "--format", "json")
        add("table", material, "--flows", "%s:%.4f:%s" % (flow, float(flow) * 4, flow), "--unit",
            unit, "--sizes", "all", "--vmin", low, "--vmax", pick(1.5, 2.5, 1))
        add("pipe", material, "--size", extra.choice(lists[material]), "--flow", flow, "--unit",
            unit, "--standard", "none", "--format", "csv")
        add("size", material, "--flow", flow, "--unit", unit, "--service", "pressure-sewer")

    # The sewer line: chains of segments with a branch, each service, from files of their own.
    for k in range(12):
        service = ["sewage", "storm", "combined"][k % 3]
        name = "line-%02d.csv" % k
        runoff = service != "sewage"
        columns = ["segment", "from", "to", "length", "ground_from", "ground_to", "area",
                   "runoff" if runoff else "point_flow"]
        nodes = extra.randint(4, 9)
        ground = [round(extra.uniform(40, 60), 2)]
        for _ in range(nodes):
            ground.append(round(ground[-1] - extra.uniform(0.05, 0.9), 2))
        rows = []
        for j in range(nodes):
            extra_value = ("%.2f" % extra.uniform(0.4, 0.9) if runoff
                           else ("%d" % extra.randint(1, 30) if extra.random() < 0.2 else ""))
            rows.append(["S%d" % (j + 1), "J%d" % (j + 1), "J%d" % (j + 2),
                         "%d" % extra.randint(60, 300), "%.2f" % ground[j], "%.2f" % ground[j + 1],
                         pick(0.5, 12, 2), extra_value])
        # A branch into a node of the main line.
        join = extra.randint(2, nodes)
        rows.append(["B1", "K1", "J%d" % join, "%d" % extra.randint(60, 200),
                     "%.2f" % (ground[join - 1] + extra.uniform(0.1, 1.0)), "%.2f" % ground[join - 1],
                     pick(0.5, 8, 2), "%.2f" % extra.uniform(0.4, 0.9) if runoff else ""])
        with open(OUT / name, "w", newline="") as f:
            writer = csv.writer(f, lineterminator="\n")
            writer.writerow(columns)
            writer.writerows(rows)
        args = ["line", name, "--service", service, "--format", ["text", "csv", "json"][k % 3]]
        if service != "storm":
            args += ["--specific-flow", pick(0.5, 4, 2)]
        if service != "sewage":
            # A storm formula in L/(s hm2) (F = 1): A1 1000 to 3000, as cities publish them.
            args += ["--rain", "%s,%s,%s,%s,1" % (pick(1000, 3000, 0), pick(0.5, 1.0, 3),
                                                  pick(5, 15, 0), pick(0.6, 0.9, 3)),
                     "--return-period", str(extra.choice([1, 2, 3, 5]))]
        if k % 4 == 1:
            args += ["--connection", "water"]
        add(*args)

    # Batch files named by absolute paths: the run's folder is the corpus folder, and the
    # line is expanded by the shell that runs it (scripts/run_corpus.sh), so no machine's
    # path is written here.
    for k in (0, 5, 11):
        add_line('batch "$PWD/batch-%02d.csv" --pattern %s' % (k, shlex.quote(PATTERNS[k])))


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    lists = {m: sizes(m) for m in MATERIALS}
    lines = []

    def add(*args):
        lines.append(" ".join(shlex.quote(a) for a in args))

    # The cases that first showed the byte-order, x87 and 64-bit long double faults.
    add("pipe", "steel", "--size", "100", "--flow", "12345678", "--unit", "l/s")
    add("fill", "--size", "700", "--slope", "0.0010", "--flow", "0.0348")
    add("pipe", "cast-iron", "--size", "900", "--flow", "0.7137")
    add("pipe", "steel", "--size", "50", "--flow", "0.27835", "--unit", "m3/s", "--pattern", "")

    # Every material and size against random flows, under every pattern.
    for pattern in PATTERNS:
        for material in MATERIALS:
            length = decimal(1, 2000, rng.randint(0, 2))
            if material == "concrete-partial":
                start = decimal(0.01, 0.5, 3)
                add("table", material, "--flows", "%s:%.3f:0.25" % (start, float(start) + 0.5),
                    "--fills", "all", "--sizes", "all", "--length", length, "--pattern", pattern,
                    *settings(material))
                continue
            flow, unit = flow_and_unit(material)
            step = decimal(float(flow) / 7, float(flow) / 2, 3)
            if float(step) <= 0:
                step = "0.001"
            add("table", material, "--flows", "%s:%.6f:%s" % (flow, float(flow) * 2, step), "--unit",
                unit, "--sizes", "all", "--length", length, "--pattern", pattern,
                *settings(material))
        add("table", "concrete-full", "--slopes", "0.0005:0.0105:0.0025", "--sizes", "all",
            "--length", decimal(1, 500, 1), "--pattern", pattern)

    # Single calculations: pressure pipes and the three partial-flow modes, in every format.
    for n in range(120):
        material = rng.choice(MATERIALS)
        size = rng.choice(lists[material])
        pattern = rng.choice(PATTERNS)
        fmt = ["--format", rng.choice(["text", "csv", "json"])]
        length = decimal(1, 3000, rng.randint(0, 3))
        if material == "concrete-partial":
            mode = str(n % 3 + 1)
            args = ["--mode", mode, "--fill", rng.choice(FILLS)]
            if mode == "1":
                args += ["--flow", decimal(0.001, 2, 4)]
            elif mode == "2":
                args += ["--slope", decimal(0.0001, 0.02, 5)]
            else:
                args += ["--velocity", decimal(0.1, 5, 3)]
        elif material == "concrete-full":
            args = (["--slope", decimal(0.0001, 0.02, 5)] if n % 2
                    else ["--flow", decimal(0.001, 5, 4), "--unit", "m3/s"])
        else:
            flow, unit = flow_and_unit(material)
            args = ["--flow", flow, "--unit", unit]
        add(*fmt, "pipe", material, "--size", size, *args, "--length", length, "--pattern",
            pattern, *settings(material))

    # Sizing and fill depths, the refusals above the peak included.
    for material in PRESSURE + ["concrete-full"]:
        for pattern in rng.sample(PATTERNS, 2):
            flow, unit = flow_and_unit(material)
            add("size", material, "--flow", flow, "--unit", unit, "--vmin", decimal(0.3, 0.8, 1),
                "--vmax", decimal(1.0, 3.0, 1), "--pattern", pattern)
    for n in range(48):
        size = rng.choice(lists["concrete-partial"])
        slope = decimal(0.0002, 0.02, rng.randint(4, 6))
        flow = decimal(0.0005, 6 if n % 4 == 0 else 1.5, rng.randint(3, 6))
        add("fill", "--size", size, "--slope", slope, "--flow", flow, "--pattern",
            PATTERNS[n % len(PATTERNS)])

    # Batch files: random rows of every material with per-row settings, one per pattern.
    columns = ["material", "size", "flow", "unit", "length", "slope", "fill", "velocity", "mode",
               "formula", "wall", "local_ratio", "rating", "pattern"]
    for k, pattern in enumerate(PATTERNS):
        name = "batch-%02d.csv" % k
        with open(OUT / name, "w", newline="") as f:
            writer = csv.writer(f, lineterminator="\n")
            writer.writerow(columns)
            for _ in range(150):
                material = rng.choice(MATERIALS)
                row = dict.fromkeys(columns, "")
                row.update(material=material, size=rng.choice(lists[material]),
                           length=decimal(1, 2000, 1))
                if material == "concrete-partial":
                    mode = rng.choice(["1", "2", "3"])
                    row.update(mode=mode, fill=rng.choice(FILLS), unit="m3/s", flow="0")
                    if mode == "1":
                        row["flow"] = decimal(0.001, 2, 4)
                    elif mode == "2":
                        row["slope"] = decimal(0.0001, 0.02, 5)
                    else:
                        row["velocity"] = decimal(0.1, 5, 3)
                else:
                    row["flow"], row["unit"] = flow_and_unit(material)
                if material in ("steel", "cast-iron") and rng.random() < 0.3:
                    row["formula"] = "hazen-williams"
                if material == "steel" and rng.random() < 0.3:
                    row["wall"] = rng.choice(["6", "8", "12.5"])
                if material == "upvc" and rng.random() < 0.5:
                    row["rating"] = "1.00"
                if rng.random() < 0.2:
                    row["local_ratio"] = decimal(0, 1, 2)
                if rng.random() < 0.2:
                    row["pattern"] = rng.choice(PATTERNS)
                writer.writerow([row[c] for c in columns])
        add("batch", name, "--pattern", pattern)

    add_checked_paths(lists, add, lines.append)

    (OUT / "commands.txt").write_text("\n".join(lines) + "\n")
    print("%d command lines" % len(lines))


main()
