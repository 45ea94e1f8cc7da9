#!/usr/bin/env python3
"""test_cadet_fight.py -- a newcomer's first fight on a 1920 x 1080 screen, at Cadet, hit with the lasers.

A fresh install (no difficulty kept: Cadet) whose other ship's file holds the
jackal's design, so that the set-up needs no file dialog (the dialog has its
own script). Ships and regions -> Combat setup, "is enemy" ticked: the game
logs the engagement starting again at Cadet with the enemy within the 1 000 m
scatter; the window is closed. Then:
  - paused, the enemy is found in a screenshot (the grey ship round the
    target) and the yellow target square sits on it within a few pixels;
  - the pilot turns the nose onto it with keypad taps, steering by where
    the game says the enemy lies ("h": "enemy at x y z in ship axes");
  - space held: the game logs "on target" and a laser hit; the screen then
    shows the red ON TARGET square, the white hit cross at the enemy and its
    hull bar shorter than at the start.
A cadet's enemy starts ahead, nose on, and holds its fire for the first 8 s
of the fight; coming head on, it stays where the nose points. The region is
one hoop behind the player, so nothing else lies ahead.
Screenshots are kept under $ORBRIX_ARTIFACTS/cadet_fight.
"""
import math
import os
import re
import shutil
import sys
import time

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orbrix_e2e import OrbrixGame, RESOURCES, check, choose_menu_item, finish, grab_root, menu_bar, \
    require_display, use_screen, white_diagonals, WIN_FLIGHT, WIN_OTHERSHIPS  # noqa: E402

ART = os.path.join(os.environ.get("ORBRIX_ARTIFACTS", os.path.join(os.getcwd(), "e2e-artifacts")), "cadet_fight")
SCREEN = "1920x1080"
COMBAT_SETUP = 602
RESTART = 314   # Ships and regions -> Restart the engagement
COMBAT_X, COMBAT_Y, COMBAT_DY = 252, 247, 275   # the window, centred on the logical screen
IS_ENEMY = (440, 189 + 4)                         # the other ship's "is enemy" box, in the window
CLOSE_BOX = (12, COMBAT_DY - 10)
AIMED_DEG = 0.4          # the nose this near the enemy's bearing: the beam cuts it
STARTED = re.compile(r"^Engagement started at (\w+)(?:, enemy ship 1 at (\d+) m)?$", re.M)
ENEMY_AT = re.compile(r"^enemy at (\S+) (\S+) (\S+) in ship axes$", re.M)


def prepare(folder):
    res = os.path.join(folder, RESOURCES)
    with open(os.path.join(res, "regions", "default.reg"), "w") as f:
        f.write("I\n1 version  -- one hoop behind the player: nothing ahead but the enemy\n"
                "HOOP 0 0 3000 0 0 0 100\nEND\n")
    ships = os.path.join(res, "spaceships")
    shutil.copy(os.path.join(ships, "jackal.spa"), os.path.join(ships, "agamemnon.spa"))


def shot(game, name):
    im = game.screenshot()
    im.save(os.path.join(ART, name + ".png"))
    return np.asarray(im).astype(np.int16)


def runs(row):
    """(first, last) of each run of set pixels in a row of a mask."""
    d = np.diff(np.concatenate(([0], row.astype(np.int8), [0])))
    return zip(np.nonzero(d == 1)[0], np.nonzero(d == -1)[0] - 1)


def yellow_square(a, scale):
    """Centre of the target's yellow square, a 10-unit outline (drawn
    translucent: only its hue is sure), or None: a top and a bottom side a
    side's length apart, joined by the two upright sides. Letters are
    shorter, and neither the ship inside it nor a missing corner pixel
    matters."""
    r, g, b = a[..., 0], a[..., 1], a[..., 2]
    m = (r > 110) & (g > 110) & (b < 70) & (abs(r - g) < 45)
    h, w = m.shape
    side = int(round(10 * scale))
    for y in np.nonzero(m.sum(axis=1) >= side - 4)[0]:
        for x1, x2 in runs(m[y]):
            if x2 - x1 + 1 < side - 4 or x1 < 1 or x2 + 1 >= w:
                continue
            for y2 in range(y + side - 3, min(h, y + side + 4)):
                if m[y2, x1:x2 + 1].mean() < 0.8:
                    continue
                left = max(m[y + 1:y2, x1 - 1].mean(), m[y + 1:y2, x1].mean())
                right = max(m[y + 1:y2, x2].mean(), m[y + 1:y2, x2 + 1].mean())
                if left > 0.8 and right > 0.8:
                    return int((x1 + x2) // 2), int((y + y2) // 2)
    return None


def red_px(a, at, reach):
    """Pixels of the pulsing ON TARGET red (r, r/5, r/5) within `reach` of a point;
    the orange of the opposite point's square has far more green."""
    x, y = at
    win = a[max(0, y - reach):y + reach, max(0, x - reach):x + reach]
    r, g, b = win[..., 0], win[..., 1], win[..., 2]
    return int(((r > 90) & (g < 0.3 * r) & (b < 0.3 * r)).sum())


def ship_centre(a, near, reach):
    """Centre of the enemy's pixels within `reach` of a point: lit pixels with
    lit neighbours (a star is a lone dot), neither the HUD's green nor the
    square's yellow."""
    x, y = near
    x0, y0 = max(0, x - reach), max(0, y - reach)
    win = a[y0:y + reach, x0:x + reach]
    r, g, b = win[..., 0], win[..., 1], win[..., 2]
    lit = np.maximum(np.maximum(r, g), b) > 55
    hud = (g > r + 40) | ((r > 110) & (g > 110) & (b < 70) & (abs(r - g) < 45))
    m = lit & ~hud
    around = np.zeros(m.shape, dtype=np.int32)
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            if dx or dy:
                around += np.roll(np.roll(m, dy, axis=0), dx, axis=1)
    ys, xs = np.nonzero(m & (around >= 2))
    if len(xs) < 6:
        return None, len(xs)
    return (float(np.median(xs)) + x0, float(np.median(ys)) + y0), len(xs)


def white_cross(a, near):
    """The laser hit mark: white strokes along both diagonals near a point."""
    return white_diagonals(a, near, 50, 6)


def hull_bar_px(a, near, skip=0):
    """Length of the longest green or red bar run beside a point, either side
    (the target box's HULL bar stands beside the square); `skip` pixels round
    the point itself are left out."""
    x, y = near
    best = 0
    for x1, x2 in ((max(0, x - 420), x - skip), (x + skip, x + 420)):
        box = a[max(0, y - 150):y + 150, x1:x2]
        r, g, b = box[..., 0], box[..., 1], box[..., 2]
        fill = ((g > 150) & (r < 90) & (b < 90)) | ((r > 200) & (g < 110) & (b < 110))
        for row in fill:
            run = 0
            for v in row:
                run = run + 1 if v else 0
                best = max(best, run)
    return best


def new_lines(game, pattern, after):
    return pattern.findall(game.error_log())[after:]


def wait_line(game, pattern, after, timeout=60):
    deadline = time.time() + timeout
    while time.time() < deadline:
        found = new_lines(game, pattern, after)
        if found:
            return found[-1]
        time.sleep(0.05)
    return None


def set_up(game):
    """Combat setup: Cadet as a fresh install has it, the jackal made the enemy."""
    game.wait_for_log("Engagement started at Cadet", timeout=120)
    game.wait_top_window(WIN_FLIGHT, timeout=60)
    choose_menu_item(game, menu_bar(game), COMBAT_SETUP)
    game.wait_top_window(WIN_OTHERSHIPS)
    shot(game, "01_combat_setup")
    before = len(STARTED.findall(game.error_log()))
    game.click_logical(COMBAT_X + IS_ENEMY[0], COMBAT_Y + IS_ENEMY[1])
    started = wait_line(game, STARTED, before)
    check(started is not None and started[0] == "Cadet" and started[1] != "",
          "ticking \"is enemy\" starts the engagement again at Cadet with the enemy (%s)" % (started,))
    if started and started[1]:
        check(int(started[1]) <= 1000, "the enemy starts within the 1 000 m scatter (%s m)" % started[1])
    game.wait_frames(2)
    shot(game, "02_is_enemy")
    game.click_logical(COMBAT_X + CLOSE_BOX[0], COMBAT_Y + CLOSE_BOX[1])
    game.wait_top_window(WIN_FLIGHT)
    game.key("p")   # paused: the first look at the enemy is taken at leisure
    game.key("Tab")
    game.move(960, 1000)
    game.wait_frames(3)


def look(game):
    """Paused: the enemy is on the screen and the yellow square on it."""
    scale = game.screen_scale()
    a = shot(game, "03_first_look")
    sq = yellow_square(a, scale)
    check(sq is not None, "the enemy's yellow square is on the screen at the start (%s)" % (sq,))
    if sq is None:
        return None, 0
    # The enemy, some 800 m off, is about ten units across; the target box
    # starts a little further out.
    centre, n = ship_centre(a, sq, int(12 * scale) + 2)
    check(centre is not None, "the enemy is drawn round its square (%d pixels)" % n)
    if centre is not None:
        off = math.hypot(centre[0] - sq[0], centre[1] - sq[1])
        check(off <= 4 * scale, "the yellow square %s sits on the enemy %s (%.1f px off)" % (sq, centre, off))
    return sq, hull_bar_px(a, sq)


def frame_period(game, since_frames, since_time):
    """Real seconds a frame took lately; a flight step is as long, up to the game's own cap."""
    frames = max(1, game.frames() - since_frames)
    return min((time.time() - since_time) / frames, 0.08)


def aim(game):
    """Keypad presses until the nose is on the enemy, by the bearings the game
    gives. A press is held for a stretch of game time that grows with the
    error, counted in frames at the rate the game is drawing them."""
    mark_frames, mark_time = game.frames(), time.time()
    for _ in range(60):
        before = len(ENEMY_AT.findall(game.error_log()))
        game.key("h")
        at = wait_line(game, ENEMY_AT, before, timeout=20)
        if at is None:
            return False
        x, y, z = (float(v) for v in at)
        yaw = math.degrees(math.atan2(x, -z))
        pitch = math.degrees(math.atan2(y, math.hypot(x, z)))
        print("     enemy %.2f deg right, %.2f deg up, %.0f m" % (yaw, pitch, math.sqrt(x * x + y * y + z * z)),
              flush=True)
        if z > 0:
            return False   # it has gone past
        if abs(yaw) < AIMED_DEG and abs(pitch) < AIMED_DEG:
            return True
        if abs(yaw) >= abs(pitch):
            key, err = ("KP_9" if yaw > 0 else "KP_7"), abs(yaw)
        else:
            key, err = ("KP_2" if pitch > 0 else "KP_8"), abs(pitch)
        period = frame_period(game, mark_frames, mark_time)
        mark_frames, mark_time = game.frames(), time.time()
        hold = min(0.4, 0.12 * math.sqrt(err))   # game seconds: the gentle keys move about err
        game.key_down(key)
        game.wait_frames(max(1, int(round(hold / period))))
        game.key_up(key)
        game.wait_frames(max(2, int(round(0.3 / period))))   # the stability augmentation stops the turn
    return False


def on_target_picture(game, hull_at_start, scale):
    """While the beam is on the enemy, the nose points at it: the screen's
    centre. Quick looks there until one shows the red ON TARGET square, the
    white hit cross and a shorter hull bar; the best look is kept and the
    checks say which part was missing."""
    geo = game.window_geometry()
    at = (geo[2] // 2, geo[3] // 2)
    best = None
    for _ in range(60):
        a = np.asarray(grab_root(*geo), dtype=np.int16)
        bar = hull_bar_px(a, at, int(12 * scale))
        # A few seconds of laser take a few per cent off: a bar shorter than at
        # the start, and still most of its length (not some other scrap of green).
        state = (red_px(a, at, int(30 * scale)) >= 30, white_cross(a, at), hull_at_start // 2 < bar < hull_at_start, bar)
        if best is None or sum(state[:3]) > sum(best[1][:3]):
            best = (a, state)
        if all(state[:3]):
            break
        time.sleep(0.05)
    Image.fromarray(best[0].astype(np.uint8)).save(os.path.join(ART, "04_on_target.png"))
    return best[1]


def attack(game, hull_at_start):
    """Space held from the start of the aiming (the keypad and h do not stop
    the laser): the screen shows the hits, and the game says them. On a busy
    machine the pilot may be too slow for the enemy coming head on: once it
    has flown past, the engagement is restarted and the attack flown again."""
    hit_line = re.compile(r"^laser hit on ship 1, its hull (\d+) %$", re.M)
    on_before = game.error_log().count("\non target")
    for attempt in range(3):
        if attempt:
            before = len(STARTED.findall(game.error_log()))
            choose_menu_item(game, menu_bar(game), RESTART)
            check(wait_line(game, STARTED, before) is not None, "the engagement starts again for another attack")
            game.move(960, 1000)
        game.key_down("space")
        try:
            aimed = aim(game)
            if not aimed:
                continue
            red, cross, shorter, bar = on_target_picture(game, hull_at_start, game.screen_scale())
        finally:
            game.key_up("space")
        # A head-on enemy can slip out of the beam as the pilot settles on it
        # on a slow machine: a pass without the hit is flown again.
        if red and cross and shorter:
            break
    check(aimed, "the keypad brings the nose onto the enemy")
    if not aimed:
        return
    check(red, "the target square is red: ON TARGET")
    check(cross, "a white hit cross marks the enemy")
    check(shorter, "the enemy's hull bar is shorter (%d px, %d at the start)" % (bar, hull_at_start))
    check(game.error_log().count("\non target") > on_before, "the game says the laser is on target")
    # The log rounds the hull to whole per cent: the first hits of a short
    # burst may still say 100 %, which the shorter bar above already shows.
    hit = wait_line(game, hit_line, 0, timeout=10)
    check(hit is not None, "the game says the laser hits the enemy (its hull %s %%)" % (hit,))


def main():
    require_display()
    os.makedirs(ART, exist_ok=True)
    use_screen(SCREEN)
    game = OrbrixGame(prepare=prepare)
    try:
        set_up(game)
        sq, hull = look(game)
        game.key("p")
        if sq is not None:
            attack(game, hull)
    finally:
        game.terminate(30)
        game.cleanup()
    finish(ART)


if __name__ == "__main__":
    main()
