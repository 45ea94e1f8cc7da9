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
from orbrix_e2e import OrbrixGame, require_display, check, failures, WIN_FLIGHT  # noqa: E402

ART = os.path.join(os.environ.get("ORBRIX_ARTIFACTS", os.path.join(os.getcwd(), "e2e-artifacts")), "scene")
# Frames the chase camera may take to ease to a new distance (a few hundred:
# each frame moves it a capped step).
ZOOM_FRAMES = 600


def shot(game, name=None):
    img = game.screenshot(os.path.join(ART, name + ".png") if name else None)
    a = np.asarray(img).astype(np.int32)
    # The logical screen sits at the bottom centre of the window.
    h, w = a.shape[:2]
    x0 = (w - 1024) // 2
    return a[h - 768:h, x0:x0 + 1024]


def until(game, name, cond, timeout=30):
    """Look every frame or two until cond(picture) holds or the time is up; keeps and answers the last picture."""
    deadline = time.time() + timeout
    while True:
        a = shot(game)
        if cond(a) or time.time() > deadline or not game.running():
            break
        game.wait_frames(2)
    return keep(a, name)


def keep(a, name):
    """Save a picture that was looked at (not a new one: it might differ)."""
    if name:
        from PIL import Image
        Image.fromarray(a.astype(np.uint8)).save(os.path.join(ART, name + ".png"))
    return a


def settled(game, name, measure, timeout=30):
    """Look until measure(picture) holds still over three looks a few frames apart (a camera easing in)."""
    deadline = time.time() + timeout
    last = measure(shot(game))
    calm = 0
    while True:
        game.wait_frames(3)
        a = shot(game)
        now = measure(a)
        calm = calm + 1 if abs(now - last) <= 0.05 * max(abs(last), 1) else 0
        if calm >= 2 or time.time() > deadline:
            return keep(a, name)
        last = now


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
        game.wait_top_window(WIN_FLIGHT, 90, frames=3)
        game.dismiss_message_boxes()
        a = shot(game, "00_start")
        if key_panel_up(a):
            game.key("Tab")
            a = until(game, "01_no_key_list", lambda p: not key_panel_up(p))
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
        left = until(game, "02_look_left",
                     lambda p: hud_green(p) < hud_green(cockpit) // 3 and np.abs(p - cockpit).mean() > 2.0)
        check(hud_green(left) < hud_green(cockpit) // 3, "look left: no HUD off the forward view")
        check(np.abs(left - cockpit).mean() > 2.0, "look left: the picture turns")
        game.key("q", "q", "q")
        game.wait_frames(4)
        shot(game, "03_look_back")
        game.key("w")
        fwd = until(game, "04_forward_again", lambda p: hud_green(p) > 300)
        check(hud_green(fwd) > 300, "w: forward view and HUD are back")

        # Chase view: the own ship is now drawn in the world, at the centre.
        game.key("a")
        until(game, None, lambda p: hud_green(p) < 300)
        chase = settled(game, "05_chase", lambda p: solid_pixels(logical_box(p, 312, 234, 712, 534)))
        centre = solid_pixels(logical_box(chase, 312, 234, 712, 534))
        check(centre > 1500, "chase: the own ship sits in the middle of the view (%d px)" % centre)
        check(hud_green(chase) < 300, "chase: no cockpit HUD outside")

        # Orbit view, then back the camera off with '-' and bring it in with '='.
        game.key("bar")
        game.wait_frames(3)
        near = settled(game, "07_orbit", lambda p: solid_pixels(logical_box(p, 212, 134, 812, 634)))
        near_px = solid_pixels(logical_box(near, 212, 134, 812, 634))
        check(near_px > 1500, "orbit: the ship is in view (%d px)" % near_px)

        # The arrows circle the camera round the ship (Shift: ten times faster).
        game.key(*(["shift+Left"] * 8), delay_ms=40)
        game.key(*(["shift+Up"] * 4), delay_ms=40)
        until(game, None, lambda p: np.abs(p - near).mean() > 1.0)
        turned = settled(game, "08_orbit_turned", lambda p: float(np.abs(p - near).mean()))
        check(np.abs(turned - near).mean() > 1.0, "arrows: the camera circles the ship")
        near = turned

        # Full throttle: flames stream out of the engines, seen from the side.
        # A pan step is a rate times the frame period, so where the camera ends
        # up depends on the machine's speed; seen straight from behind, the
        # flames point away and show little. Circle on, as a player would,
        # until they are seen from the side.
        before = flame_pixels(near)
        game.key("0")
        burn = until(game, "09_orbit_full_throttle", lambda p: flame_pixels(p) > before + 500, 10)
        after = flame_pixels(burn)
        for _ in range(10):
            if after > before + 500:
                break
            game.key(*(["shift+Left"] * 3), delay_ms=40)
            burn = until(game, "09_orbit_full_throttle", lambda p: flame_pixels(p) > before + 500, 5)
            after = flame_pixels(burn)
        check(after > before + 500, "full throttle: engine flames appear (%d -> %d px)" % (before, after))
        game.key("1")
        game.wait_frames(4)
        for _ in range(4):
            game.key(*(["minus"] * 20), delay_ms=20)
        # The camera eases towards the new distance frame by frame, and each
        # frame's step is capped: wait for it within a number of frames, which
        # a busy machine only shows more slowly.
        last = game.frames() + ZOOM_FRAMES
        while True:
            game.wait_frames(2)
            far = shot(game, "10_orbit_zoomed_out")
            far_px = solid_pixels(logical_box(far, 212, 134, 812, 634))
            if far_px < near_px * 0.6 or game.frames() > last:
                break
        check(far_px < near_px * 0.6, "zoom out: the ship shrinks (%d -> %d px)" % (near_px, far_px))
        for _ in range(4):
            game.key(*(["equal"] * 20), delay_ms=20)
        last = game.frames() + ZOOM_FRAMES
        while True:
            game.wait_frames(2)
            back = shot(game, "11_orbit_zoomed_in")
            back_px = solid_pixels(logical_box(back, 212, 134, 812, 634))
            if back_px > far_px * 1.5 or game.frames() > last:
                break
        check(back_px > far_px * 1.5, "zoom in: the ship grows again (%d -> %d px)" % (far_px, back_px))

        # The second orbit view, fly-by and pace.
        game.key("backslash")
        game.wait_frames(4)
        shot(game, "12_orbit2")
        game.key("at")
        flyby = until(game, "13_flyby", lambda p: solid_pixels(p) > 300)
        check(solid_pixels(flyby) > 300, "fly-by: the ship is seen from the spot ahead")
        game.key("c")
        game.wait_frames(4)
        pace = until(game, "14_pace", lambda p: solid_pixels(p) > 300)
        check(solid_pixels(pace) > 300, "pace: the ship is seen from the pacing camera")

        # Back to the cockpit, with the key list for the eye.
        game.key("w")
        game.key("Tab")
        keys = until(game, "15_cockpit_key_list", key_panel_up)
        check(key_panel_up(keys), "Tab: the key list panel is drawn")
        check(game.running(), "the game is still running")
        game.close()

    print("screenshots in", ART)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
