#!/usr/bin/env python3
"""test_readme_fight.py -- the README's "First fight", played with the player's keys only.

A fresh install (default region, hornet against the agamemnon): Ships and
regions -> Combat setup, the jackal chosen for the other ship in the open
dialog, "is enemy" ticked, the window closed; Tab puts the key list away.
Then, as the README says:
  - h targets the jackal: Error.out names ship 1 as the target and where it
    lies in the ship's own axes; when it is off the screen the yellow arrow at
    the frame edge points that way (else its yellow square is on that side);
  - the keypad (with Shift for fine aiming) turns the nose until the
    target's square is inside the frame, and space fires the laser until the
    white hit mark shows at the target and the HULL bar in its target box is
    shorter than at the start;
  - the jackal shoots back: the red flash at the frame edge is on the side
    Error.out gives for the shooter, and the player's own HULL bar at the
    bottom of the HUD is shorter than at the start.
Screenshots are kept under $ORBRIX_ARTIFACTS/readme_fight.
"""
import math
import os
import sys
import time

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orbrix_e2e import Grabber, Pilot, check, choose_enemy, crossing_lines, finish, frame_corners, light_px, log_lines, \
    pulse, require_display, white_diagonals, \
    WIN_ALERT, WIN_FLIGHT  # noqa: E402

ART = os.path.join(os.environ.get("ORBRIX_ARTIFACTS", os.path.join(os.getcwd(), "e2e-artifacts")), "readme_fight")
W, H = 1024, 768
CX, CY = W / 2, H / 2
FRAME = 10                      # the HUD frame's inset from the window edge
FIGHT_SECONDS = 240
TRACE = os.environ.get("ORBRIX_E2E_TRACE") == "1"   # the pilot's every look, for tuning
OWN_BAR = (480, 630, H - 32)    # the player's hull bar: x from, x to, an image row through it


def yellow(a):
    r, g, b = a[..., 0], a[..., 1], a[..., 2]
    return (r > 200) & (g > 200) & (b < 90)


def bar_fill(a):
    """Pixels of a hull bar's fill: green, or red once at a quarter or less."""
    r, g, b = a[..., 0], a[..., 1], a[..., 2]
    green = (g > 150) & (r < 90) & (b < 90)
    red = (r > 200) & (g > 20) & (g < 110) & (b > 20) & (b < 110)
    return green | red


def longest_run(row):
    best = run = 0
    for v in row:
        run = run + 1 if v else 0
        best = max(best, run)
    return best


def own_bar(a):
    x1, x2, y = OWN_BAR
    return max(longest_run(bar_fill(a[y + k, x1 - 2:x2 + 2])) for k in (-2, 0, 2))


def hollow_frames(m, through):
    """Centres of 10 x 10 outlines in a mask with an empty middle (filled
    shapes do not count); their sides may run through the lines in `through`."""
    out = []
    for x, y in frame_corners(m, through):
        cx, cy = int(x), int(y)
        if 0 <= cx < W and 0 <= cy < H and not m[cy - 1:cy + 2, cx - 1:cx + 2].any():
            out.append((float(cx), float(cy)))
    return out


def marker(a):
    """The target's yellow square when it is inside the frame, else None. It
    is drawn at alpha 0.6, so only its hue is sure."""
    r, g, b = a[..., 0], a[..., 1], a[..., 2]
    dim_yellow = (r > 110) & (g > 110) & (b < 70) & (abs(r - g) < 45)
    for c in hollow_frames(dim_yellow, crossing_lines(a)):
        if FRAME + 15 < c[0] < W - FRAME - 15 and FRAME + 15 < c[1] < H - FRAME - 15:
            return c
    return None


def arrow(a):
    """Centre of the yellow edge arrow (a filled triangle near the frame edge, drawn in a little past an
    instrument there), or None. Only its solid middle counts: the strokes of the target box's yellow
    letters beside it are too thin to keep a yellow pixel on every side."""
    m = yellow(a)
    solid = m.copy()
    solid[1:-1, 1:-1] &= m[:-2, 1:-1] & m[2:, 1:-1] & m[1:-1, :-2] & m[1:-1, 2:]
    solid[0, :] = solid[-1, :] = False
    solid[:, 0] = solid[:, -1] = False
    band = np.zeros_like(m)
    d = 110
    band[:d, :] = band[-d:, :] = True
    band[:, :d] = band[:, -d:] = True
    ys, xs = np.nonzero(solid & band)
    if len(xs) < 40:
        return None
    return float(xs.mean()), float(ys.mean())


def same_way(p, want_x, want_y, tol_deg=40):
    """Whether image point p lies from the centre the way (want_x right, want_y up) points."""
    gx, gy = p[0] - CX, CY - p[1]
    a = math.degrees(math.atan2(gy, gx) - math.atan2(want_y, want_x))
    a = (a + 180) % 360 - 180
    return abs(a) < tol_deg


def hit_mark(a, at, reach=70):
    """The laser hit mark round an image point."""
    return white_diagonals(a, at, reach, 8)


def red_edge(a):
    """Light red pixels of the hit flash in each 12-unit band along the frame: left, right, top, bottom."""
    r, g, b = a[..., 0], a[..., 1], a[..., 2]
    m = (r > 150) & (g < 110) & (b < 110) & (r > g + 60)
    f, t = FRAME, FRAME + 12
    return {"left": int(m[:, f:t].sum()), "right": int(m[:, W - t:W - f].sum()),
            "top": int(m[f:t, :].sum()), "bottom": int(m[H - t:H - f, :].sum())}


def edge_side(x, y):
    """The frame side a ray from the centre along (x right, y up) meets."""
    if x == 0 and y == 0:
        return None
    kx = ((W - FRAME - 1) - CX) / abs(x) if x else 1e9
    ky = ((H - FRAME - 1) - CY) / abs(y) if y else 1e9
    if kx < ky:
        return "right" if x > 0 else "left"
    return "top" if y > 0 else "bottom"


def clear_side(x, y, z):
    """Whether a shooter at (x right, y up, z back) in ship axes has one frame
    side beyond doubt in a held picture: not within a hair of the nose or the
    tail (the whole frame flashes there) and not right at a corner."""
    if math.hypot(x, y) < 1e-3 * math.hypot(x, y, z):
        return False
    kx = ((W - FRAME - 1) - CX) / abs(x) if x else 1e9
    ky = ((H - FRAME - 1) - CY) / abs(y) if y else 1e9
    return max(kx, ky) > 1.1 * min(kx, ky)


HELD = "sign held: "


def find_the_jackal(game):
    """h, as the README says: the log names ship 1 and where it lies; the
    screen shows the way."""
    game.g.key("h")
    deadline = time.time() + 20
    while time.time() < deadline and not log_lines(game.g, "enemy at "):
        time.sleep(0.3)
    targets = log_lines(game.g, "target: ")
    check(bool(targets) and targets[-1] == "target: ship 1 of 2", "h targets the jackal (ship 1)")
    picks = log_lines(game.g, "enemy at ")
    check(bool(picks), "Error.out says where the enemy lies")
    if not picks:
        return
    x, y, z = (float(v) for v in picks[-1].split()[2:5])
    a = np.asarray(game.g.screenshot()).astype(np.int16)
    Image.fromarray(a.astype(np.uint8)).save(os.path.join(ART, "after_h.png"))
    ahead = z < 0 and abs(x / z) < 0.9 and abs(y / z) < 0.65
    if ahead:
        m = marker(a)
        check(m is not None and same_way(m, x, y, 60), "the jackal is ahead: its square is on its side (%s)" % (m,))
    else:
        p = arrow(a)
        check(p is not None and same_way(p, x, y),
              "the edge arrow at %s points the way the jackal lies (%.0f right, %.0f up)" % (p, x, y))


def fight(game):
    """The README's fight. The game runs with its short-lived signs held: as a
    hit starts the red edge flash, or a laser hit the white hit mark, it
    pauses itself and says so; the picture is then taken at leisure and p
    lets the fight go on. So every flash and every hit mark is judged, none
    is caught or missed by the timing of a screenshot."""
    grab = Grabber(game)
    deadline = time.time() + FIGHT_SECONDS
    bar0 = own_bar(grab())
    targ_bar0 = None
    seen_inside = hit_seen = targ_bar_shorter = False
    flashes = []          # each judged flash: (wanted side, side shown)
    signs = 0
    shots = 0
    deaths = game.g.error_log().count("Your ship destroyed!")
    last_m = (CX, CY)
    looks = 0
    own_min = bar0

    def done():
        return hit_seen and targ_bar_shorter and flashes and own_min < bar0 - 2

    while time.time() < deadline and game.g.running() and not done():
        held = log_lines(game.g, HELD)
        if len(held) > signs:
            # A sign has just started and the game holds it: judge it, go on.
            signs = len(held)
            game.g.wait_paused(True)
            a = grab()
            own_min = min(own_min, own_bar(a))
            sign = held[-1][len(HELD):]
            if sign.startswith("hit taken"):
                x, y, z = (float(v) for v in sign.split()[6:9])
                if clear_side(x, y, z):
                    edges = red_edge(a)
                    want, got = edge_side(x, y), max(edges, key=edges.get)
                    if not flashes or want != got:
                        Image.fromarray(a.astype(np.uint8)).save(os.path.join(ART, "hit_flash_%d.png" % len(flashes)))
                    flashes.append((want, got if edges[got] > 300 else None))
            elif sign == "hit mark" and not hit_seen:
                # Held, the mark is wherever the beam struck: look over the
                # whole view (the square is red while on target, so it cannot
                # say where).
                if hit_mark(a, (CX, CY), reach=max(W, H)):
                    hit_seen = True
                    Image.fromarray(a.astype(np.uint8)).save(os.path.join(ART, "laser_hit_mark.png"))
            game.g.key("p")
            game.g.wait_paused(False)
            continue
        if game.g.error_log().count("Your ship destroyed!") > deaths:
            # Lost: the alert's button starts the engagement again, the
            # jackal targeted from the start.
            deaths = game.g.error_log().count("Your ship destroyed!")
            game.g.wait_top_window(WIN_ALERT, 30)
            game.g.key("Return")
            game.g.wait_top_window(WIN_FLIGHT, 30)
            targ_bar0 = None
            continue
        a = grab()
        m = marker(a)
        if m is None and arrow(a) is None:
            # No arrow: the target is on the screen, its square red while ON TARGET.
            m = last_m
        elif m is not None:
            last_m = m
        looks += 1
        if TRACE:
            print("%d marker %s arrow %s own bar %d" % (looks, m, arrow(a), own_bar(a)), flush=True)
            if looks % 5 == 0:
                Image.fromarray(a.astype(np.uint8)).save(os.path.join(ART, "trace_%04d.png" % looks))
        own_min = min(own_min, own_bar(a))
        if m is None:
            p = arrow(a)
            if p is None:
                game.g.wait_frames(1)
                continue
            dx, dy = p[0] - CX, p[1] - CY
            k = 300.0 / max(abs(dx), abs(dy), 1.0)
            dx, dy = dx * k, dy * k
        else:
            if not seen_inside:
                seen_inside = True
                Image.fromarray(a.astype(np.uint8)).save(os.path.join(ART, "marker_inside.png"))
            dx, dy = m[0] - CX, m[1] - CY
            # The target box beside the square: its HULL bar is the longest fill run near it.
            rows = a[max(0, int(m[1]) - 40):int(m[1]) + 40, max(0, int(m[0]) - 340):int(m[0]) + 340]
            run = max([longest_run(r) for r in bar_fill(rows)] or [0])
            if run > 20:
                if targ_bar0 is None:
                    targ_bar0 = run
                elif run < targ_bar0 - 2:
                    targ_bar_shorter = True
        fine = abs(dx) < 60 and abs(dy) < 60
        keys = []
        if abs(dx) >= 3:
            keys.append(("KP_9" if dx > 0 else "KP_7", min(0.3, 0.05 + abs(dx) / 300.0)))
        if abs(dy) >= 3:
            keys.append(("KP_2" if dy < 0 else "KP_8", min(0.3, 0.05 + abs(dy) / 300.0)))
        if fine and keys:
            game.g.key_down("shift")
        pulse(game, keys)
        if fine and keys:
            game.g.key_up("shift")
        if m is not None and fine:
            # Fire: letting go of any key stops the laser, so each look fires
            # anew, for a few frames or until the game holds a sign.
            game.g.key_down("space")
            for _ in range(6):
                if len(log_lines(game.g, HELD)) > signs or not game.g.running():
                    break
                game.g.wait_frames(1)
            game.g.key_up("space")
            shots += 1
    grab.close()
    print("marker inside: %s, bursts %d, signs held %d, hit mark: %s, target bar %s -> shorter %s, flashes %s"
          % (seen_inside, shots, signs, hit_seen, targ_bar0, targ_bar_shorter, flashes), flush=True)
    check(seen_inside, "turning with the keypad brings the jackal's square inside the frame")
    check(hit_seen, "the laser hits: a white hit mark at the target")
    check(targ_bar_shorter, "the HULL bar in the target box is shorter than at the start")
    check(bool(flashes), "the jackal hits the hornet: the game holds the red edge flash of a hit")
    check(bool(flashes) and all(want == got for want, got in flashes),
          "every hit on the hornet flashes the frame edge on the shooter's side (wanted, shown: %s)" % flashes)
    check(own_min < bar0 - 2,
          "the hornet's own HULL bar is shorter after the hits (%d of %d)" % (own_min, bar0))


def run():
    os.makedirs(ART, exist_ok=True)
    game = Pilot(ART, env={"ORBRIX_HOLD_SIGNS": "1"})
    try:
        flight, _ = game.wait_for("the flight starts with the HUD", lambda a: light_px(a) > 2000, timeout=90,
                                  name="start")
        if not choose_enemy(game, flight, scatter_steps=0):
            return
        game.g.key("Tab")   # the key list away, as the README says
        game.g.wait_frames(2)
        find_the_jackal(game)
        fight(game)
        check(game.g.running(), "the game is still running after the fight")
    finally:
        game.close()


if __name__ == "__main__":
    require_display()
    run()
    finish(ART)
