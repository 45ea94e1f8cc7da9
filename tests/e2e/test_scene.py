#!/usr/bin/env python3
"""test_scene.py -- a player looks round the 3-D scene: cockpit, looking left and back, chase, orbit, zoom, fly-by, pace, engine flames.

Runs the real game under X with xdotool and judges what reaches the screen:
the own ship's hull from inside in the cockpit, the ship itself from outside
in the external views, the camera distance changing with the zoom keys, and
the flames appearing at full throttle. Every screenshot is kept as a PNG in
$ORBRIX_ARTIFACTS/scene (default: e2e-artifacts/scene in the current folder)
for a person to look at.
"""
import os
import sys
import time

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orbrix_e2e import OrbrixGame, require_display, check, failures  # noqa: E402

ART = os.path.join(os.environ.get("ORBRIX_ARTIFACTS", os.path.join(os.getcwd(), "e2e-artifacts")), "scene")


def shot(game, name):
    img = game.screenshot(os.path.join(ART, name + ".png"))
    a = np.asarray(img).astype(np.int32)
    # The logical screen sits at the bottom centre of the window.
    h, w = a.shape[:2]
    x0 = (w - 1024) // 2
    return a[h - 768:h, x0:x0 + 1024]


def logical_box(a, x1, y1, x2, y2):
    """Pixels of the logical rectangle (origin bottom left)."""
    return a[768 - y2:768 - y1, x1:x2]


def solid_pixels(a):
    """Pixels of lit surfaces: bright and not alone (a star is one pixel)."""
    lum = a.sum(axis=2) / 3.0
    bright = lum > 35
    k = np.zeros_like(bright, dtype=np.int32)
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            k += np.roll(np.roll(bright, dy, 0), dx, 1)
    return int(((k >= 6) & bright).sum())


def hud_green(a):
    r, g, b = a[..., 0], a[..., 1], a[..., 2]
    return int(((g > 120) & (r < 100) & (b < 100)).sum())


def flame_pixels(a):
    r, g, b = a[..., 0], a[..., 1], a[..., 2]
    return int(((r > 150) & (g > 50) & (g < 200) & (b < 110) & (r > g + 40)).sum())


def key_panel_up(a):
    # the key list sits at the top left, clear of the target readout
    box = logical_box(a, 100, 470, 380, 730)
    grey = (np.abs(box[..., 0] - box[..., 1]) < 12) & (np.abs(box[..., 1] - box[..., 2]) < 12) & \
        (box[..., 0] > 40) & (box[..., 0] < 150)
    return grey.mean() > 0.5


def main():
    require_display()
    os.makedirs(ART, exist_ok=True)
    with OrbrixGame() as game:
        game.wait(6)
        game.dismiss_message_boxes()
        a = shot(game, "00_start")
        if key_panel_up(a):
            game.key("Tab")
            game.wait(1.5)
            a = shot(game, "01_no_key_list")
            check(not key_panel_up(a), "Tab puts the key list away")

        # Cockpit: the hull in front of the pilot fills the bottom centre, the
        # HUD is up, stars are scattered over the sky.
        cockpit = a
        check(solid_pixels(logical_box(a, 380, 0, 644, 80)) > 2000, "cockpit: own hull seen from inside")
        check(hud_green(a) > 300, "cockpit: the heads-up display is drawn")
        sky = logical_box(a, 600, 450, 1000, 740)
        check(int((sky.sum(axis=2) > 150).sum()) > 40, "cockpit: stars in the sky")

        # q looks 45 degrees left: the hull moves, the HUD (forward view only) goes.
        game.key("q")
        game.wait(2)
        left = shot(game, "02_look_left")
        check(hud_green(left) < hud_green(cockpit) // 3, "look left: no HUD off the forward view")
        check(np.abs(left - cockpit).mean() > 2.0, "look left: the picture turns")
        game.key("q", "q", "q")
        game.wait(2)
        shot(game, "03_look_back")
        game.key("w")
        game.wait(2)
        fwd = shot(game, "04_forward_again")
        check(hud_green(fwd) > 300, "w: forward view and HUD are back")

        # Chase view: the own ship is now drawn in the world, at the centre.
        game.key("a")
        game.wait(4)
        chase = shot(game, "05_chase")
        centre = solid_pixels(logical_box(chase, 312, 234, 712, 534))
        check(centre > 1500, "chase: the own ship sits in the middle of the view (%d px)" % centre)
        check(hud_green(chase) < 300, "chase: no cockpit HUD outside")

        # Orbit view, then back the camera off with '-' and bring it in with '='.
        game.key("bar")
        game.wait(5)
        near = shot(game, "07_orbit")
        near_px = solid_pixels(logical_box(near, 212, 134, 812, 634))
        check(near_px > 1500, "orbit: the ship is in view (%d px)" % near_px)

        # The arrows circle the camera round the ship (Shift: ten times faster).
        game.key(*(["shift+Left"] * 8), delay_ms=40)
        game.key(*(["shift+Up"] * 4), delay_ms=40)
        game.wait(4)
        turned = shot(game, "08_orbit_turned")
        check(np.abs(turned - near).mean() > 1.0, "arrows: the camera circles the ship")
        near = turned

        # Full throttle: flames stream out of the engines, seen from the side.
        # A pan step is a rate times the frame period, so where the camera ends
        # up depends on the machine's speed; seen straight from behind, the
        # flames point away and show little. Circle on, as a player would,
        # until they are seen from the side.
        before = flame_pixels(near)
        game.key("0")
        game.wait(4)
        burn = shot(game, "09_orbit_full_throttle")
        after = flame_pixels(burn)
        for _ in range(10):
            if after > before + 500:
                break
            game.key(*(["shift+Left"] * 3), delay_ms=40)
            game.wait(1.5)
            burn = shot(game, "09_orbit_full_throttle")
            after = flame_pixels(burn)
        check(after > before + 500, "full throttle: engine flames appear (%d -> %d px)" % (before, after))
        game.key("1")
        game.wait(2)
        for _ in range(4):
            game.key(*(["minus"] * 20), delay_ms=20)
        # The camera eases towards the new distance frame by frame, and each
        # frame's step is capped: at a few frames a second it takes most of a
        # minute, so wait for it within a generous limit.
        deadline = time.time() + 60
        game.wait(3)
        while True:
            far = shot(game, "10_orbit_zoomed_out")
            far_px = solid_pixels(logical_box(far, 212, 134, 812, 634))
            if far_px < near_px * 0.6 or time.time() > deadline:
                break
            game.wait(1.5)
        check(far_px < near_px * 0.6, "zoom out: the ship shrinks (%d -> %d px)" % (near_px, far_px))
        for _ in range(4):
            game.key(*(["equal"] * 20), delay_ms=20)
        deadline = time.time() + 60
        game.wait(3)
        while True:
            back = shot(game, "11_orbit_zoomed_in")
            back_px = solid_pixels(logical_box(back, 212, 134, 812, 634))
            if back_px > far_px * 1.5 or time.time() > deadline:
                break
            game.wait(1.5)
        check(back_px > far_px * 1.5, "zoom in: the ship grows again (%d -> %d px)" % (far_px, back_px))

        # The second orbit view, fly-by and pace.
        game.key("backslash")
        game.wait(4)
        shot(game, "12_orbit2")
        game.key("at")
        game.wait(5)
        flyby = shot(game, "13_flyby")
        check(solid_pixels(flyby) > 300, "fly-by: the ship is seen from the spot ahead")
        game.key("c")
        game.wait(4)
        pace = shot(game, "14_pace")
        check(solid_pixels(pace) > 300, "pace: the ship is seen from the pacing camera")

        # Back to the cockpit, with the key list for the eye.
        game.key("w")
        game.key("Tab")
        game.wait(2)
        keys = shot(game, "15_cockpit_key_list")
        check(key_panel_up(keys), "Tab: the key list panel is drawn")
        check(game.running(), "the game is still running")
        game.close()

    print("screenshots in", ART)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
