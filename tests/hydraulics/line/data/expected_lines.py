#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The expected calculation tables of the two example lines in docs/, computed here from the
formulas alone, in plain Python floats, without any of the program's code:

- the circular segment: area A = r^2 (theta - sin theta) / 2, wetted perimeter r theta for the
  central angle theta = 2 acos(1 - 2 h/D), with math.pi;
- Manning's formula v = R^(2/3) i^(1/2) / n, n = 0.014 partly full (sewage) and 0.013 full
  (storm), Q = v A;
- the depth carrying a flow by bisection on h/D between 0 and the peak of the flow curve;
- Kz interpolated linearly in the average flow between the rows 5 L/s 2.7, 15 2.4, 40 2.1,
  70 2.0, 100 1.9, 200 1.8, 500 1.6, 1000 1.5;
- the storm intensity q = F A1 (1 + C lg P) / (t + b)^n with t = t1 + sum L / (60 v) along the
  longest upstream path, v flowing full;
- the design rules as the README's "Sewer lines" states them: slopes on a grid of 0.0001,
  the ground's fall rounded up to it; the smallest size (not smaller than the largest
  incoming) whose flattest passing slope is no steeper than the ground's fall or the slope at
  which the size keeps clean at its fill limit (or full); the limits of GB 50014-2021 5.2.4
  (h/D 0.55 to DN 300, 0.65 to 450, 0.70 to 900, 0.75 above), 5.2.7 (0.6 m/s sewage, 0.75
  m/s storm, only a warning at the minimum size) and 5.2.10 (DN 300, i 0.003 at DN 300), the
  advisory 5.2.5 (5 m/s) holding no slope back; crowns level at the nodes, never above the
  lowest incoming invert, the start at the minimum cover 0.7 m.

Run from the source folder: python3 tests/hydraulics/line/data/expected_lines.py, which
rewrites sewage_expected.csv and storm_expected.csv beside it.
"""

import csv
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", "..", ".."))

PARTIAL_SIZES = [150, 200, 250, 300, 350, 400, 450, 500, 550, 600, 650, 700, 750, 800, 850,
                 880, 900, 950, 1000, 1050, 1100, 1200, 1250, 1350, 1400, 1500, 1600, 1640,
                 1750, 1800, 1900, 2000, 2100, 2200, 2300, 2400, 2500, 2600, 2700, 2800, 2900,
                 3000]
FULL_SIZES = [200, 250, 300, 350, 400, 450, 500, 600, 700, 800, 900, 1000, 1100, 1200, 1250,
              1300, 1350, 1400, 1500, 1600, 1640, 1800, 2000, 2100, 2200, 2300, 2400, 2500,
              2600, 2700, 2800, 2900, 3000]
KZ = [(5, 2.7), (15, 2.4), (40, 2.1), (70, 2.0), (100, 1.9), (200, 1.8), (500, 1.6),
      (1000, 1.5)]
STEPS = 10000
STEEPEST = 1000
MIN_COVER = 0.7


def max_fill(dn):
    if 200 <= dn <= 300:
        return 0.55
    if 350 <= dn <= 450:
        return 0.65
    if 500 <= dn <= 900:
        return 0.70
    if dn >= 1000:
        return 0.75
    return None


def section(d, ratio):
    theta = 2 * math.acos(1 - 2 * ratio)
    r = d / 2
    area = r * r * (theta - math.sin(theta)) / 2
    perimeter = r * theta
    return area, area / perimeter


def partial_flow(d, ratio, i, n=0.014):
    area, radius = section(d, ratio)
    return area * radius ** (2 / 3) * math.sqrt(i) / n


def peak_ratio():
    lo, hi = 0.9, 0.99
    for _ in range(200):
        m1 = lo + (hi - lo) / 3
        m2 = hi - (hi - lo) / 3
        if partial_flow(1, m1, 1) < partial_flow(1, m2, 1):
            lo = m1
        else:
            hi = m2
    return (lo + hi) / 2


PEAK = peak_ratio()


def fill_for(d, i, q):
    lo, hi = 0.0, PEAK
    for _ in range(200):
        mid = (lo + hi) / 2
        if partial_flow(d, mid, i) < q:
            lo = mid
        else:
            hi = mid
    return hi


def full_pipe(d, i, n=0.013):
    v = (d / 4) ** (2 / 3) * math.sqrt(i) / n
    return v, math.pi * d * d / 4 * v


def kz_of(average):
    if average <= KZ[0][0]:
        return KZ[0][1]
    for (q0, k0), (q1, k1) in zip(KZ, KZ[1:]):
        if average <= q1:
            return k0 + (average - q0) / (q1 - q0) * (k1 - k0)
    return KZ[-1][1]


class Rules:
    def __init__(self, storm):
        self.storm = storm
        self.vmin = 0.75 if storm else 0.6

    def hydraulics(self, dn, i, q):
        """(carried, fill, velocity) of the design flow q m3/s."""
        d = dn / 1000
        if self.storm:
            v, cap = full_pipe(d, i)
            return q <= cap, 1.0, v
        if q > partial_flow(d, PEAK, i):
            return False, 0.0, 0.0
        fill = fill_for(d, i, q)
        area, _ = section(d, fill)
        return True, fill, q / area

    def lower_ok(self, dn, i, q):
        carried, fill, v = self.hydraulics(dn, i, q)
        if not carried:
            return False
        limit = max_fill(dn)
        if not self.storm and limit is not None and fill > limit:
            return False
        # At the minimum size DN 300 a low velocity is only a warning (5.2.7 item 4).
        return (v >= self.vmin or dn == 300) and dn >= 300 and (dn != 300 or i >= 0.003)

    def upper_ok(self, dn, i, q):
        # The maximum velocity of 5.2.5 is advisory (宜): a warning, it holds no slope back.
        return True

    def clean_ok(self, dn, i):
        d = dn / 1000
        if self.storm:
            v = full_pipe(d, i)[0]
        else:
            limit = max_fill(dn) or 0.5
            area, radius = section(d, limit)
            v = radius ** (2 / 3) * math.sqrt(i) / 0.014
        return (v >= self.vmin or dn == 300) and (dn != 300 or i >= 0.003)


def first_step(ok):
    for k in range(1, STEEPEST + 1):
        if ok(k):
            return k
    return None


def choose(rules, sizes, q, smallest, ground):
    for steeper in (False, True):
        for dn in sizes:
            if dn < smallest:
                continue
            passing = first_step(lambda k: rules.lower_ok(dn, k / STEPS, q))
            if passing is None:
                continue
            clean = first_step(lambda k: rules.clean_ok(dn, k / STEPS)) or STEEPEST
            if not steeper and passing > max(ground, clean):
                continue
            step = max(passing, ground)
            while step >= passing and not rules.upper_ok(dn, step / STEPS, q):
                step -= 1
            if step < passing:
                continue
            return dn, step / STEPS
    raise RuntimeError("no size passes")


def read_line(name):
    with open(os.path.join(ROOT, "docs", name), encoding="utf-8") as f:
        return list(csv.DictReader(f))


def design(rows, storm, specific_flow=0.0, rain=None, period=1.0, t1=10.0):
    rules = Rules(storm)
    sizes = FULL_SIZES if storm else PARTIAL_SIZES
    leaving = {r["from"]: r for r in rows}
    incoming = {r["segment"]: [u for u in rows if u["to"] == r["from"]] for r in rows}
    done = {}
    out = []
    pending = list(rows)
    while pending:
        for r in pending:
            if all(u["segment"] in done for u in incoming[r["segment"]]):
                break
        pending.remove(r)
        ups = [done[u["segment"]] for u in incoming[r["segment"]]]
        own_area = float(r.get("area") or 0)
        area = own_area + sum(u["area"] for u in ups)
        point = float(r.get("point_flow") or 0) + sum(u["point"] for u in ups)
        own_flow = float(r.get("flow") or 0)
        average = own_flow + own_area * specific_flow + sum(u["average"] for u in ups)
        psi_area = (own_area * float(r["runoff"]) if storm else 0) + sum(u["psi_area"] for u in ups)
        time = max([u["time"] + u["flow_time"] for u in ups], default=0.0)
        length = float(r["length"])
        g0, g1 = float(r["ground_from"]), float(r["ground_to"])
        row = {"segment": r["segment"], "from": r["from"], "to": r["to"], "length": length,
               "area": area, "average": average, "point": point, "psi_area": psi_area,
               "time": time, "ground_from": g0, "ground_to": g1}
        if storm:
            a1, c, b, n, factor = rain
            q_int = factor * a1 * (1 + c * math.log10(period)) / (t1 + time + b) ** n
            row["intensity"] = q_int
            flow = q_int * psi_area + point
        else:
            kz = kz_of(average)
            row["kz"] = kz
            flow = kz * average + point
        row["flow"] = flow
        fall_of_ground = (g0 - g1) / length
        ground = max(0, min(STEEPEST, math.ceil(fall_of_ground * STEPS - 1e-9)))
        smallest = max([u["size"] for u in ups], default=0)
        dn, i = choose(rules, sizes, flow / 1000, smallest, ground)
        carried, fill, v = rules.hydraulics(dn, i, flow / 1000)
        d = dn / 1000
        h = fill * d
        row.update(size=dn, slope=i, velocity=v, fill=fill, water_depth=h, fall=i * length)
        row["flow_time"] = length / (60 * v) if storm else 0.0
        cover_invert = g0 - MIN_COVER - d
        if not ups:
            inv0 = cover_invert
        else:
            crown = min(u["invert_to"] + u["size"] / 1000 for u in ups) - d
            inv0 = min(crown, min(u["invert_to"] for u in ups), cover_invert)
        inv1 = inv0 - i * length
        row.update(invert_from=inv0, invert_to=inv1, water_from=inv0 + h, water_to=inv1 + h,
                   depth_from=g0 - inv0, depth_to=g1 - inv1, cover_from=g0 - inv0 - d,
                   cover_to=g1 - inv1 - d)
        done[r["segment"]] = row
        out.append(row)
    return out


COLUMNS = [("segment", None), ("from", None), ("to", None), ("length", "{:g}"),
           ("area", "{:.2f}"), ("flow", "{:.2f}"), ("size", "{:d}"), ("slope", "{:.4f}"),
           ("velocity", "{:.2f}"), ("fill", "{:.3f}"), ("water_depth", "{:.3f}"),
           ("fall", "{:.3f}"), ("water_from", "{:.3f}"), ("water_to", "{:.3f}"),
           ("invert_from", "{:.3f}"), ("invert_to", "{:.3f}"), ("depth_from", "{:.3f}"),
           ("depth_to", "{:.3f}"), ("cover_from", "{:.3f}"), ("cover_to", "{:.3f}")]


def write(name, rows, extra, how):
    columns = COLUMNS[:6] + extra + COLUMNS[6:]
    with open(os.path.join(HERE, name), "w", encoding="utf-8", newline="") as f:
        for line in how:
            f.write("# " + line + "\n")
        w = csv.writer(f, lineterminator="\n")
        w.writerow([key for key, _ in columns])
        for r in rows:
            w.writerow([r[key] if fmt is None else fmt.format(r[key]) for key, fmt in columns])


if __name__ == "__main__":
    sewage = design(read_line("sewer-line-sewage.csv"), storm=False)
    write("sewage_expected.csv", sewage, [("kz", "{:.2f}")],
          ["docs/sewer-line-sewage.csv, --service sewage (each segment's own average flow in",
           "its flow column, 2.5 L/(s hm2) of its area): computed by expected_lines.py from the",
           "formulas alone (see its docstring), not by the program."])
    storm = design(read_line("sewer-line-storm.csv"), storm=True,
                   rain=(2001, 0.811, 8, 0.711, 1), period=3, t1=10)
    write("storm_expected.csv", storm, [("time", "{:.2f}"), ("intensity", "{:.2f}")],
          ["docs/sewer-line-storm.csv, --service storm --rain 2001,0.811,8,0.711,1",
           "--return-period 3 --t1 10 (Beijing's formula q = 2001 (1 + 0.811 lg P) / (t + 8)^0.711):",
           "computed by expected_lines.py from the formulas alone (see its docstring), not by the",
           "program."])
