#!/usr/bin/env python3
"""test_brake.py -- on the comet course the hornet runs up to top speed, then '.' and '0' (full reverse) brake it.

The game writes the player's speed to its log once a second of game time
when the harness asks for the frame log; the run reads it there.
"""
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orbrix_e2e import Pilot, RANDOM_REGION_Y, RECIPE_Y, SHIPS_MENU_X, check, finish, require_display  # noqa: E402

ART = os.path.join(os.environ.get("ORBRIX_ARTIFACTS", os.path.join(os.getcwd(), "e2e-artifacts")), "brake")
SPEED = re.compile(r"speed (\d+) m/s, throttle ([-0-9.e]+)( reverse)?, game time ([-0-9.e]+)")
COMET_COURSE = 307
# The hornet's speed hold aims at this speed at full throttle; "top speed"
# is anything above 90 % of it.
TOP_SPEED = 900


def speeds(game):
    """(speed, reverse, game time) of every speed line so far."""
    return [(int(m.group(1)), bool(m.group(3)), float(m.group(4))) for m in SPEED.finditer(game.g.error_log())]


def wait_speed(game, cond, timeout):
    """Frames until the last logged speed line satisfies cond; answers that line or None."""
    deadline = time.time() + timeout
    while time.time() < deadline and game.alive():
        s = speeds(game)
        if s and cond(s[-1]):
            return s[-1]
        game.frames(5)
    return None


def run():
    os.makedirs(ART, exist_ok=True)
    g = Pilot(ART)
    try:
        g.menu_at(SHIPS_MENU_X, RANDOM_REGION_Y, RECIPE_Y[COMET_COURSE])
        g.frames(5)
        g.key("0")
        top = wait_speed(g, lambda s: s[0] >= TOP_SPEED and not s[1], 420)
        g.shot("top_speed")
        check(top is not None, "full throttle on the comet course reaches top speed (%s)" % (speeds(g)[-3:],))
        if top is None:
            return
        g.key("period")
        g.frames(3)
        g.key("0")
        g.frames(3)
        braking = wait_speed(g, lambda s: s[1] and s[2] >= top[2] + 3, 120)
        check(braking is not None, "'.' then '0' put the engines in reverse (%s)" % (speeds(g)[-3:],))
        if braking is None:
            return
        # Five more seconds of game time at full reverse: the speed falls
        # every second (held at top speed it stayed at 995 m/s for 16 s).
        later = wait_speed(g, lambda s: s[1] and s[2] >= braking[2] + 5, 120)
        g.shot("braking")
        run_of = [s for s in speeds(g) if s[1] and braking[2] <= s[2] <= (later or braking)[2]]
        falls = all(b[0] < a[0] for a, b in zip(run_of, run_of[1:]))
        check(later is not None and len(run_of) >= 5 and falls and later[0] <= braking[0] - 10,
              "full reverse brakes from top speed, every second: %s" % [s[0] for s in run_of])
        if later is not None:
            print("braking: %.1f m/s per second of game time" % ((braking[0] - later[0]) / (later[2] - braking[2])))
    finally:
        g.close()


if __name__ == "__main__":
    require_display()
    run()
    finish(ART)
