#!/usr/bin/env python3
"""make_regions.py -- writes the game's region files (.reg) into "Orbrix Resources/regions".

Usage: make_regions.py [OUT_DIR]

Every region is laid out from the start point (the origin) towards -z, the
direction a ship faces at heading 0. Random placement uses a fixed seed, so
the files come out the same on every run. Keywords are those the game reads:
HOOP and TARGET (x y z the psi phi size), ASTEROID and COMET (x y z size),
FIELD (x y z size count), PLANET (x y z size); one region writes its keywords
in lower case, which the game accepts as well.
"""
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "Orbrix Resources", "regions")


class Region:
    def __init__(self, about, lower=False):
        self.lines = ["I", "1 version  " + about]
        self.lower = lower

    def _kw(self, k):
        return k.lower() if self.lower else k

    @staticmethod
    def _n(v):
        s = "%.1f" % (v + 0.0)
        if s == "-0.0":
            s = "0.0"
        return s[:-2] if s.endswith(".0") else s

    def gate(self, kind, x, y, z, the, psi, phi, size):
        self.lines.append(" ".join([self._kw(kind)] + [self._n(v) for v in (x, y, z, the, psi, phi, size)]))

    def rock(self, kind, x, y, z, size, count=None):
        vals = [x, y, z, size] + ([count] if count is not None else [])
        self.lines.append(" ".join([self._kw(kind)] + [self._n(v) for v in vals]))

    def write(self, name):
        self.lines.append(self._kw("END"))
        with open(os.path.join(OUT, name), "w", newline="\n") as f:
            f.write("\n".join(self.lines) + "\n")


def course(n, spacing, turn_deg, climb_deg, start_z=-400.0):
    """Points and headings of a gently curving course ahead of the start."""
    x, y, z, psi, the = 0.0, 0.0, start_z, 0.0, 0.0
    out = []
    for g in range(n):
        out.append((x, y, z, the, psi))
        psi += turn_deg * math.sin(g * 0.35)
        the = climb_deg * math.sin(g * 0.22)
        x += spacing * math.cos(math.radians(the)) * math.sin(math.radians(psi))
        y += spacing * math.sin(math.radians(the))
        z -= spacing * math.cos(math.radians(the)) * math.cos(math.radians(psi))
    return out


def away_from(points, x, y, z, clear):
    return all(math.dist((x, y, z), p[:3]) > clear for p in points)


def default_region(rnd):
    r = Region("-- the starting region: a gentle course of hoops with practice targets and rocks nearby")
    pts = course(24, 450.0, 6.0, 8.0)
    for g, (x, y, z, the, psi) in enumerate(pts):
        r.gate("HOOP", x, y, z, the, psi, 0, 100)
        if g % 4 == 2:
            side = 1 if (g // 4) % 2 else -1
            r.gate("TARGET", x + side * 220, y + 60, z, 0, psi, 0, 20)
    placed = 0
    while placed < 40:
        x, y, z = rnd.uniform(-1800, 1800), rnd.uniform(-900, 900), rnd.uniform(-9000, -300)
        if not away_from(pts, x, y, z, 300) or math.dist((x, y, z), (0, 0, 0)) < 400:
            continue
        r.rock("ASTEROID", x, y, z, rnd.uniform(15, 70))
        placed += 1
    r.rock("ASTEROID", -2500, 600, -4000, 600)
    r.write("default.reg")


def comet_region(rnd):
    r = Region("-- comet run: a line of hoops out to a comet and its cloud of fragments")
    cx, cy, cz = 1800.0, 400.0, -30000.0
    n = 28
    for g in range(n):
        f = (g + 1) / (n + 1)
        r.gate("HOOP", cx * f * f, cy * f, cz * f, 0, math.degrees(math.atan2(cx * 2 * f, -cz)), 0, 120)
    r.gate("TARGET", cx, cy + 900, cz + 600, 0, 0, 0, 60)
    r.gate("TARGET", cx - 900, cy, cz + 900, 0, 0, 0, 60)
    r.rock("COMET", cx, cy, cz, 350)
    for _ in range(12):
        r.rock("ASTEROID", rnd.uniform(-3000, 3000), rnd.uniform(-1500, 1500), rnd.uniform(-25000, -2000),
               rnd.uniform(40, 150))
    r.write("comet_run.reg")


def belt_region(rnd):
    r = Region("-- asteroid belt: three rock fields with a slalom of hoops and targets between them")
    r.rock("FIELD", -1500, 0, -6000, 1500, 500)
    r.rock("FIELD", 1800, 300, -11000, 1800, 600)
    r.rock("FIELD", -600, -400, -16000, 1200, 400)
    for g, (x, y, z, the, psi) in enumerate(course(40, 420.0, 9.0, 5.0)):
        # the slalom leads between the fields, not through their cores
        x += 1400 * math.sin(g * 0.3)
        r.gate("HOOP", x, y, z, the, psi + 25 * math.cos(g * 0.3), 0, 110)
        if g % 5 == 4:
            r.gate("TARGET", x, y + 150, z - 100, 0, psi, 0, 25)
    r.rock("ASTEROID", 0, -800, -3000, 300)
    r.write("asteroid_belt.reg")


def planet_region(rnd):
    r = Region("-- planet approach: hoops down towards a small moon-sized planet, with a ring of rocks",
               lower=True)
    radius = 400000.0
    pz = -(radius + 60000.0)
    r.rock("PLANET", 0, 0, pz, radius)
    for g in range(30):
        z = -1500.0 - g * 1800.0
        r.gate("HOOP", 200 * math.sin(g * 0.4), -20.0 * g, z, -2, 0, 0, 150)
        if g % 6 == 3:
            r.gate("TARGET", -400, -20.0 * g + 100, z, 0, 0, 0, 30)
    for k in range(6):
        a = math.radians(60 * k + 15)
        r.rock("FIELD", 9000 * math.sin(a), 2500 * math.cos(a), -30000 + 9000 * math.cos(a), 1200, 60)
    for _ in range(10):
        r.rock("ASTEROID", rnd.uniform(-4000, 4000), rnd.uniform(-2000, 2000), rnd.uniform(-50000, -3000),
               rnd.uniform(30, 120))
    r.write("planet_approach.reg")


def main():
    os.makedirs(OUT, exist_ok=True)
    rnd = random.Random(1969)
    default_region(rnd)
    comet_region(rnd)
    belt_region(rnd)
    planet_region(rnd)
    return 0


if __name__ == "__main__":
    sys.exit(main())
