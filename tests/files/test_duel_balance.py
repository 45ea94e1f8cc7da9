#!/usr/bin/env python3
"""test_duel_balance.py -- the shipped designs keep the balance they were tuned to.

Runs the duel bench (fixed seeds, so the figures repeat exactly) and holds every
pairing to its band: against each enemy fighter the scripted hornet wins 30 to
70 % of its duels and a duel lasts 30 to 180 s on average; against the capital
ship an idle hornet lives at least 20 s. A design edit that breaks a band fails
here with the bench's own line.
"""
import re
import subprocess
import sys
import unittest

BENCH = sys.argv[1] if len(sys.argv) > 1 else "bench_duel"
LINE = re.compile(r"^PAIR hornet vs (\w+): player wins (\d+)/50, mean duel (\d+\.\d) s, "
                  r"idle player survives (\d+\.\d) s$")
FIGHTERS = ("jackal", "mantis")
CAPITAL = ("agamemnon",)


class DuelBalance(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        out = subprocess.run([BENCH], check=True, capture_output=True, text=True, timeout=500).stdout
        cls.lines = out.splitlines()
        cls.pairs = {}
        for line in cls.lines:
            m = LINE.match(line)
            if m:
                cls.pairs[m.group(1)] = (int(m.group(2)), float(m.group(3)), float(m.group(4)), line)

    def test_every_line_has_the_agreed_form(self):
        self.assertTrue(self.lines)
        for line in self.lines:
            self.assertRegex(line, LINE)
        self.assertEqual(sorted(self.pairs), sorted(FIGHTERS + CAPITAL))

    def test_fighter_duels_are_even_and_last(self):
        for name in FIGHTERS:
            wins, mean_duel, _, line = self.pairs[name]
            self.assertGreaterEqual(wins, 15, line)
            self.assertLessEqual(wins, 35, line)
            self.assertGreaterEqual(mean_duel, 30.0, line)
            self.assertLessEqual(mean_duel, 180.0, line)

    def test_capital_ship_gives_an_idle_hornet_time(self):
        for name in CAPITAL:
            _, _, idle, line = self.pairs[name]
            self.assertGreaterEqual(idle, 20.0, line)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
