#!/usr/bin/env python3
"""test_duel_balance.py -- the shipped designs keep the balance they were tuned to, at every difficulty.

Runs the duel bench (fixed seeds, so the figures repeat exactly): at Ace, the
game at full strength, 50 duels a pairing; at Cadet and Pilot 20. Every
pairing is held to its band:
  - Ace: against each enemy fighter the scripted hornet wins 30 to 70 % of
    its duels and a duel lasts 30 to 180 s on average;
  - Pilot: the hornet wins 55 to 95 % against each fighter;
  - Cadet: it wins at least 85 % against each fighter, and an idle hornet
    lives at least a minute, time for a beginner to find the enemy;
  - the easier the level, the more the hornet wins and the longer an idle
    one lives against each fighter;
  - against the capital ship an idle hornet lives at least 20 s at any level.
A design or rule edit that breaks a band fails here with the bench's own line.
"""
import re
import subprocess
import sys
import unittest

BENCH = sys.argv[1] if len(sys.argv) > 1 else "bench_duel"
LINE = re.compile(r"^PAIR hornet vs (\w+) at (Cadet|Pilot|Ace): player wins (\d+)/(\d+), mean duel (\d+\.\d) s, "
                  r"idle player survives (\d+\.\d) s$")
FIGHTERS = ("jackal", "mantis")
CAPITAL = ("agamemnon",)
LEVELS = ("Cadet", "Pilot", "Ace")   # easiest first
RUNS = (["-n", "50", "-l", "Ace"], ["-n", "20", "-l", "Cadet", "-l", "Pilot"])


class DuelBalance(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.lines = []
        for args in RUNS:
            out = subprocess.run([BENCH] + args, check=True, capture_output=True, text=True, timeout=500).stdout
            cls.lines += out.splitlines()
        cls.pairs = {}
        for line in cls.lines:
            m = LINE.match(line)
            if m:
                wins, duels = int(m.group(3)), int(m.group(4))
                cls.pairs[(m.group(1), m.group(2))] = (wins / duels, float(m.group(5)), float(m.group(6)), line)

    def test_every_line_has_the_agreed_form(self):
        self.assertTrue(self.lines)
        for line in self.lines:
            self.assertRegex(line, LINE)
        self.assertEqual(sorted(self.pairs), sorted((d, l) for d in FIGHTERS + CAPITAL for l in LEVELS))

    def test_fighter_duels_at_ace_are_even_and_last(self):
        for name in FIGHTERS:
            won, mean_duel, _, line = self.pairs[(name, "Ace")]
            self.assertGreaterEqual(won, 0.30, line)
            self.assertLessEqual(won, 0.70, line)
            self.assertGreaterEqual(mean_duel, 30.0, line)
            self.assertLessEqual(mean_duel, 180.0, line)

    def test_a_cadet_wins_and_has_time_and_a_pilot_has_a_fight(self):
        for name in FIGHTERS:
            won, _, idle, line = self.pairs[(name, "Cadet")]
            self.assertGreaterEqual(won, 0.85, line)
            self.assertGreaterEqual(idle, 60.0, line)
            won, _, _, line = self.pairs[(name, "Pilot")]
            self.assertGreaterEqual(won, 0.55, line)
            self.assertLessEqual(won, 0.95, line)

    def test_the_easier_the_level_the_gentler_the_enemy(self):
        for name in FIGHTERS:
            for easier, harder in zip(LEVELS, LEVELS[1:]):
                a, b = self.pairs[(name, easier)], self.pairs[(name, harder)]
                self.assertGreaterEqual(a[0], b[0], "%s\n%s" % (a[3], b[3]))
                self.assertGreaterEqual(a[2], b[2], "%s\n%s" % (a[3], b[3]))

    def test_capital_ship_gives_an_idle_hornet_time(self):
        for name in CAPITAL:
            for level in LEVELS:
                _, _, idle, line = self.pairs[(name, level)]
                self.assertGreaterEqual(idle, 20.0, line)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
