#!/usr/bin/env python3
"""test_replay.py -- fly a few seconds, replay them from the menu: the banner shows, the replayed speeds are the live ones, a fast wind back and forth comes back to the same end, Escape flies live again.

The game logs the player's speed once a second of game time in flight and,
in a replay, where the replay stands with the ship's speed (and when it
reaches either end); the run holds the two against each other at the same
game times.
"""
import os
import re
import sys
import time

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orbrix_e2e import Pilot, SHIPS_MENU_X, check, diff_px, finish, live_speeds, region, replay_lines, \
    require_display  # noqa: E402

ART = os.path.join(os.environ.get("ORBRIX_ARTIFACTS", os.path.join(os.getcwd(), "e2e-artifacts")), "replay")
REPLAY_Y = 76          # "Replay the last engagement", under "Restart the engagement"
FLY_SECONDS = 8        # game time flown live before the replay
# The banner: "REPLAY" and its time line, upper left.
BANNER = (190, 700, 390, 746)
# The picture between the banner and the overlay's buttons (which stand above
# the hull bar): the world and the instruments; the word PAUSED of a paused
# flight is blanked.
SCENE = (0, 100, 1024, 690)
PAUSED_WORD = (440, 530, 590, 555)
# The stars twinkle by design, a pixel here and there: up to this many
# pixels may differ between two pictures of the same moment. A state one
# step apart moves the rocks, the boxes and the figures: thousands.
TWINKLE = 2500
STARTED = re.compile(r"^replay started, ([-0-9.e]+) s recorded$", re.M)


def yellow(pic):
    """Pixels of the banner's yellow (red and green high, blue low)."""
    b = region(pic, *BANNER)
    return int(((b[:, :, 0] > 180) & (b[:, :, 1] > 180) & (b[:, :, 2] < 90)).sum())


def wait_log(game, probe, timeout):
    """Frames until probe(log) answers something; answers it or None."""
    deadline = time.time() + timeout
    while time.time() < deadline and game.alive():
        got = probe(game.g.error_log())
        if got:
            return got
        game.frames(3)
    return None


def run():
    os.makedirs(ART, exist_ok=True)
    g = Pilot(ART)
    try:
        g.key("Tab")   # the key list off, so the scene shows behind the banner
        g.key("0")     # full throttle: the speed climbs every second
        flown = wait_log(g, lambda log: [s for s in live_speeds(log) if s[1] >= FLY_SECONDS], 180)
        live_pic = g.shot("live")
        check(flown is not None, "the ship flies %d s of game time live" % FLY_SECONDS)
        if not flown:
            return
        # Paused, the picture stands at the moment the record ends.
        g.key("p")
        paused = wait_log(g, lambda log: g.g.frame_state()[2] == 1, 30)
        g.frames(3)
        live_end = g.shot("live_paused")
        check(paused, "p pauses the live flight")
        g.menu_at(SHIPS_MENU_X, REPLAY_Y)
        length = float(STARTED.findall(g.g.wait_for_log("replay started", 30))[-1])
        live = live_speeds(g.g.error_log())
        check(len(set(v for v, _ in live)) >= 3, "the live speed changed while flying: %s" % live[:10])

        # Seconds into the replay, every line of it matches the live
        # line at its game time; replaying without the recorded keys would
        # leave the ship at its starting speed.
        # (Game time runs once for each ship in play; the replay counts the
        # flight's own seconds, half of it with the one enemy here.)
        seen = wait_log(g, lambda log: [r for r in replay_lines(log) if r[0] >= 3.5], 120)
        pic = g.shot("replay")
        lines = replay_lines(g.g.error_log())
        check(seen is not None, "the replay runs past 3.5 s and says so: %s" % [r[:2] for r in lines[:12]])
        compared = []
        for t, speed, ship, gt in lines:
            near = [v for v, lt in live if abs(lt - gt) < 0.05]
            if near and speed == 1.0:
                compared.append((gt, ship, near[0]))
        good = [c for c in compared if abs(c[1] - c[2]) <= max(2, 0.02 * c[2])]
        check(len(compared) >= 3 and len(good) == len(compared) and max(c[2] for c in compared) > 0,
              "the replayed ship speed equals the live one at the same game time: %s" % compared)
        check(yellow(pic) > 150 and yellow(live_pic) < 20,
              "the banner shows REPLAY in the replay (%d yellow pixels), not in flight (%d)"
              % (yellow(pic), yellow(live_pic)))
        moved = diff_px(region(pic, *BANNER).astype(np.int16), region(live_pic, *BANNER).astype(np.int16))
        check(moved > 150, "the banner's place differs from the live picture (%d pixels)" % moved)

        # The overlay's keys: stop holds the replay still, reverse goes back.
        g.key("4")
        stopped = wait_log(g, lambda log: [r for r in replay_lines(log) if r[1] == 0.0], 30)
        g.key("2")
        back = wait_log(g, lambda log: [r for r in replay_lines(log) if r[1] == -1.0 and r[0] < stopped[-1][0] - 1.0]
                        if stopped else None, 60)
        check(stopped is not None and back is not None, "key 4 stops the replay and key 2 runs it backwards")

        # Fast forward to the end, fast reverse to the start, fast forward
        # again: the ship arrives at the end as it did the first time (its
        # speed and the game's clock), since a seek back starts from a
        # snapshot and flies the recorded steps again.
        def at(end):
            return lambda log: [r for r in replay_lines(log) if abs(r[0] - end) < 1e-6]

        def scene_diff(a, b):
            a, b = a.copy(), b.copy()
            for pic in (a, b):
                x1, y1, x2, y2 = PAUSED_WORD
                pic[768 - y2:768 - y1, x1:x2] = 0
            return diff_px(region(a, *SCENE).astype(np.int16), region(b, *SCENE).astype(np.int16))

        g.key("7")
        ended = wait_log(g, at(length), 60)
        g.frames(3)
        replay_end = g.shot("replay_end")
        live_diff = scene_diff(replay_end, live_end)
        check(ended is not None and live_diff < TWINKLE,
              "fast forward reaches the end of the record (%.2f s) and shows the live picture of that moment "
              "(%d pixels differ)" % (length, live_diff))
        g.key("1")
        started = wait_log(g, at(0.0), 60)
        g.key("7")
        again = wait_log(g, lambda log: at(length)(log)[1:], 60)
        g.frames(3)
        again_diff = scene_diff(g.shot("replay_end_again"), replay_end)
        check(started is not None and again is not None and ended is not None
              and again[0][2:] == ended[0][2:] and again[0][2] > 0 and again_diff < TWINKLE,
              "fast reverse goes back to the start and fast forward to the same end: %s then %s, %d pixels differ"
              % (ended and ended[0], again and again[0], again_diff))

        g.key("Escape")
        g.g.wait_for_log("replay left, live engagement restarted", 30)
        before = len(live_speeds(g.g.error_log()))
        again = wait_log(g, lambda log: len(live_speeds(log)) >= before + 2, 60)
        after_pic = g.shot("live_again")
        check(again is not None, "after Escape the live flight goes on and logs its speed")
        check(yellow(after_pic) < 20, "the banner is gone in live flight (%d yellow pixels)" % yellow(after_pic))
    finally:
        g.close()


if __name__ == "__main__":
    require_display()
    run()
    finish(ART)
