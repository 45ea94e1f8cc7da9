#!/usr/bin/env python3
"""test_flight.py -- a player flies the hornet: throttle, thrusters, targets, laser, torpedo, views, pause, keys, regions, screenshot.

Runs the real game (through orbrix_e2e) and judges what reaches the screen.
Every screenshot the test takes is kept as a PNG under
$ORBRIX_ARTIFACTS/flight (default: e2e-artifacts/flight in the current
folder) for a person to look at.
"""
import os
import shutil
import struct
import sys
import threading
import time

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orbrix_e2e import Pilot, RANDOM_REGION_Y, RECIPE_Y, SHIPS_MENU_X, box_line, check, diff_px, finish, log_lines, \
    region, require_display, target_markers  # noqa: E402

ART = os.path.join(os.environ.get("ORBRIX_ARTIFACTS", os.path.join(os.getcwd(), "e2e-artifacts")), "flight")

W, H = 1024, 768
# How many targets the torpedo check may step through to find one in reach.
TARGET_STEPS = 15
# Pixels a torpedo's burst lights, held by the game once it has grown.
HELD_GLOW = 30000


def img_y(y):
    """Logical y (up) to image row (down)."""
    return H - 1 - y


# --- judging pictures ----------------------------------------------------------


def changed(a, b, tol=40):
    """Fraction of pixels that differ clearly between two pictures."""
    return float((np.abs(a - b).max(axis=2) > tol).mean())


def count_colour(a, rgb, tol=60):
    d = np.abs(a - np.array(rgb, dtype=np.int16)).max(axis=2)
    return int((d < tol).sum())


def greenish(a):
    """HUD green: green well above red and blue."""
    r, g, b = a[..., 0], a[..., 1], a[..., 2]
    return int(((g > 90) & (g > r + 50) & (g > b + 50)).sum())


def dim_green(a):
    """The engine picture's green: drawn at the HUD's alpha of a quarter, so
    over black space it is a dark green, well clear of red and blue."""
    r, g, b = a[..., 0], a[..., 1], a[..., 2]
    return int(((g > 30) & (g > r + 20) & (g > b + 20)).sum())


def reddish(a):
    r, g, b = a[..., 0], a[..., 1], a[..., 2]
    return int(((r > 120) & (r > g + 40) & (r > b + 40)).sum())


# --- the flight ----------------------------------------------------------------------

def readouts(a):
    """The column of flight readouts at the bottom left (throttle, stability...)."""
    return region(a, 15, 15, 250, 90)


def centre(a):
    """Around the nose: where the speed box sits while flying straight."""
    return region(a, 512 - 40, 384 - 25, 512 + 40, 384 + 25)


def plan(a):
    return region(a, 280, 15, 745, 210)


def thrusters(a):
    return region(a, 412, 600, 612, 758)


def fiery(a):
    """Explosion puffs and flames: orange and yellow."""
    r, g, b = a[..., 0], a[..., 1], a[..., 2]
    return int(((r > 150) & (g > 60) & (b < 110) & (r > b + 80)).sum())


def alert_up(a):
    """The modal alert: the scene gives way to the plain window background (one
    colour, not the black of space) with the alert box in the middle."""
    band = a[40:250].reshape(-1, 3).astype(np.int32)
    colour = np.median(band, axis=0)
    plain = float((np.abs(band - colour).max(axis=1) <= 12).mean())
    return colour.sum() > 30 and plain > 0.97 and float(a[280:490, 320:700].std()) > 15


def newly_lit(before, after):
    """Pixels dark before and lit after (an explosion's glow)."""
    return int(((before.max(axis=2) < 25) & (after.max(axis=2) > 35)).sum())


def green_mask(a):
    r, g, b = a[..., 0], a[..., 1], a[..., 2]
    return (g > 90) & (g > r + 50) & (g > b + 50)


def hud_diff(a, b):
    """Pixels where the green HUD drawing differs (the scene behind it may move)."""
    return int((green_mask(a) != green_mask(b)).sum())


def run():
    os.makedirs(ART, exist_ok=True)
    g = Pilot(ART, env={"ORBRIX_HOLD_SIGNS": "torpedo"})
    try:
        fly(g)
    finally:
        g.close()


def fly(g):
    # Start: the cockpit view with the HUD, and the key list up.
    g.until(lambda a: greenish(readouts(a)) > 150)
    start = g.shot("start")
    check(greenish(readouts(start)) > 150, "HUD flight readouts are drawn at the start")
    panel = lambda a: region(a, 352, 285, 652, 555)
    g.key("Tab")
    g.until(lambda a: diff_px(panel(start), panel(a)) > 2000, 20)
    nokeys = g.shot("key_list_off")
    check(diff_px(panel(start), panel(nokeys)) > 2000, "Tab takes the key list away")
    g.key("Tab")
    g.until(lambda a: diff_px(panel(nokeys), panel(a)) > 2000, 20)
    keys_again = g.shot("key_list_on")
    check(diff_px(panel(nokeys), panel(keys_again)) > 2000, "Tab brings the key list back")
    g.key("Tab")
    g.until(lambda a: diff_px(panel(keys_again), panel(a)) > 2000, 20)

    # Full throttle: the ship moves; the speed readout and the plan change.
    g.key("0")
    # The speed readout sits just under the prograde marker; hoop outlines
    # drift through the wider centre as the ship moves, so look at that line only.
    speed_line = lambda a: region(a, 470, 362, 530, 378)
    moving = g.keep(g.until(lambda a: diff_px(readouts(nokeys), readouts(a)) > 8
                            and greenish(speed_line(a)) > greenish(speed_line(nokeys)) + 30), "throttle_full")
    check(diff_px(readouts(nokeys), readouts(moving)) > 8, "throttle readout follows key 0")
    check(greenish(speed_line(moving)) > greenish(speed_line(nokeys)) + 30, "speed box appears on the prograde marker")
    later = g.keep(g.until(lambda a: diff_px(centre(moving), centre(a)) > 8 and diff_px(plan(moving), plan(a)) > 8),
                   "throttle_full_later")
    check(diff_px(centre(moving), centre(later)) > 8, "speed readout counts up")
    check(diff_px(plan(moving), plan(later)) > 8, "the neighbourhood plan changes as the ship flies")

    # Pause: the world stands still; p again lets it go.
    g.key("p")
    g.g.wait_paused(True)
    p1 = g.shot("paused")
    clock1 = g.g.game_time()
    # Every frame of a running world moves the game's clock on, so twenty
    # frames shown with the clock still are a pause, however fast they came.
    g.frames(20)
    p2 = g.shot("paused_later")
    clock2 = g.g.game_time()
    check(clock1 is not None and clock1 == clock2, "pause stops the game's clock (%s, then %s)" % (clock1, clock2))
    check(hud_diff(centre(p1), centre(p2)) <= 4, "pause freezes the speed readout")
    g.key("p")
    # Judged on the picture the wait saw: a later one may show a digit that
    # differs from the frozen one in only a few pixels (a 6 turned 9).
    p3 = g.keep(g.until(lambda a: hud_diff(centre(p2), centre(a)) > 8), "unpaused")
    check(hud_diff(centre(p2), centre(p3)) > 8, "p again lets the ship fly on")

    # Throttle off; thruster pulses from the keyboard show in the thruster
    # picture, and stability augmentation brings the ship to rest again.
    g.key("1")
    # Quiet: the thruster picture no longer changes.
    state = {"last": None}

    def settled(a):
        last, state["last"] = state["last"], dim_green(thrusters(a))
        return last is not None and abs(last - state["last"]) <= 5
    g.until(lambda a: (g.frames(3), settled(a))[1], 40)
    quiet = g.shot("thrusters_quiet")
    # Each j press is a short pulse. Relying on X's key repeat to keep it lit
    # races the screenshot on a slow machine, so tap j steadily from a second
    # thread and keep the liveliest of a few pictures.
    tapping = threading.Event()
    tapping.set()

    def tap_j():
        while tapping.is_set():
            g.key("j")

    tapper = threading.Thread(target=tap_j)
    tapper.start()
    try:
        g.frames(3)
        shots = []
        # Look every frame (for at most 20 s) until one picture has caught a pulse.
        end = time.time() + 20
        while time.time() < end and len(shots) < 200:
            shots.append(g.look())
            if dim_green(thrusters(shots[-1])) > dim_green(thrusters(quiet)) + 30:
                break
            g.frames(1)
    finally:
        tapping.clear()
        tapper.join()
    pulsing = max(shots, key=lambda a: dim_green(thrusters(a)))
    Image.fromarray(pulsing.astype(np.uint8)).save(os.path.join(ART, "thrusters_pulsing.png"))
    check(dim_green(thrusters(pulsing)) > dim_green(thrusters(quiet)) + 30, "the thruster picture shows the pulse")
    meter = lambda a: region(a, 16, 132, 34, 614)
    s1 = g.shot("settled_1")
    g.until(lambda a: dim_green(thrusters(a)) < dim_green(thrusters(pulsing)) - 30 and greenish(meter(a)) < 10, 60)
    s2 = g.shot("settled_2")
    check(dim_green(thrusters(s2)) < dim_green(thrusters(pulsing)) - 30,
          "stability augmentation has stopped the thrusters")
    # Still coasting, but nothing fires any more: the G-meter is back at zero.
    check(greenish(meter(s2)) < 10, "the G-meter has fallen back to zero")

    # Targets: [ and ] move the target markers and box.
    t0 = g.shot("target_0")
    g.key("bracketright")
    g.until(lambda a: diff_px(t0, a) > 200, 20)
    t1 = g.shot("target_next")
    g.key("bracketleft")
    g.until(lambda a: diff_px(t1, a) > 200, 20)
    t2 = g.shot("target_back")
    check(diff_px(t0, t1) > 200, "] selects another target")
    check(diff_px(t1, t2) > 200, "[ goes back")

    # The laser: hold the fire key and the beam shows.
    g.key("Return")
    g.frames(3)
    # The beam runs from the left gun, below and left of the view's centre,
    # to the centre: only that stretch is measured, so that a red target box
    # elsewhere in the view, drifting out of it meanwhile, cannot hide it.
    beam = lambda a: reddish(a[H // 2 + 6:H // 2 + 220, W // 2 - 220:W // 2 - 2])
    before = g.shot("laser_off")
    g.down("space")
    g.until(lambda a: beam(a) > beam(before) + 30, 20)
    firing = g.shot("laser_firing")
    g.up("space")
    check(beam(firing) > beam(before) + 30, "the laser beam shows while the fire key is held")

    # A torpedo at the target: its readouts, then the explosion.
    for _ in range(2):   # slots 0, 1 lasers, 2 the torpedo tube; one key a frame
        g.key("Down")
        g.frames(2)
    g.until(lambda a: diff_px(region(before, 900, 540, 1014, 580), region(a, 900, 540, 1014, 580)) > 20, 20)
    sel = g.shot("torpedo_selected")
    check(diff_px(region(before, 900, 540, 1014, 580), region(sel, 900, 540, 1014, 580)) > 20,
          "the arrows move the weapon selection")
    g.key("Return")
    g.frames(3)
    # The object nearest the nose may lie beyond the torpedo's reach (a far
    # hoop of the course when the ship has not flown far yet): step through
    # the targets until the target box reads IN TORP RANGE, as a player would.
    for _ in range(TARGET_STEPS):
        pic = g.look()
        m, _ = target_markers(pic)
        if m is not None and box_line(pic, m, left=True) > 40:
            break
        g.key("bracketright")
        g.frames(3)
    aim = g.shot("torpedo_aim")
    g.hold("space", 0.3)
    best_glow = 0
    torp_read = False
    last_hud = aim
    held = {"signs": 0, "glow": 0, "said": ""}

    def burst_held():
        """The game holds the torpedo's end with its burst grown: the glow is
        judged in that picture, then p lets the flight go on."""
        signs = log_lines(g.g, "sign held: ")
        if len(signs) <= held["signs"]:
            return False
        held["signs"] = len(signs)
        held["said"] = signs[-1]
        g.g.wait_paused(True)
        pic = g.keep(g.look(), "torpedo_burst_held")
        held["glow"] = max(held["glow"], newly_lit(aim, pic))
        g.key("p")
        g.g.wait_paused(False)
        return True
    # Pictures every frame or two for 25 s of the game's time (with the slower
    # screenshot tool of old: 25 pictures about a second apart).
    since = g.mark()
    i = 0
    while not g.game_time_passed(25, since):
        g.frames(1)
        if burst_held():
            continue
        pic = g.look() if i % 5 else g.shot("torpedo_%02d" % i)
        i += 1
        if torp_read and best_glow > 30000:
            break
        if alert_up(pic):
            break
        best_glow = max(best_glow, newly_lit(aim, pic))
        torp_read = torp_read or greenish(region(pic, 890, 15, 1014, 40)) > 40
        if greenish(readouts(pic)) > 150:
            last_hud = pic
    check(torp_read, "torpedo distance and time readouts while it flies")
    # A torpedo bursting within its blast radius of the hornet takes the hornet
    # with it: then the camera goes outside, the game says so and starts the
    # engagement again. Either way the blast must show.
    # Frames are slow under load: wait for the alert while the cockpit is
    # gone (the ship blew up), or until the cockpit has been back a while.
    since = g.mark()
    while True:
        g.frames(3)
        if burst_held():
            continue
        after_torp = g.look()
        if alert_up(after_torp) or g.game_time_passed(40, since):
            break
        if greenish(readouts(after_torp)) > 150:
            last_hud = after_torp
        if g.game_time_passed(6, since) and greenish(readouts(after_torp)) > 150:
            break
    g.shot("after_torpedo")
    if alert_up(after_torp):
        print("     (the torpedo's blast reached the hornet: destruction alert)")
        check(held["glow"] > 10000, "the blast lights up the scene (%d pixels held; %d at any look; %s)"
              % (held["glow"], best_glow, held["said"]))
        g.click_px(511, 476)   # OK
        g.until(lambda a: not alert_up(a) and greenish(readouts(a)) > 150)
        again = g.shot("restarted")
        check(not alert_up(again) and greenish(readouts(again)) > 150,
              "after the destruction alert the engagement restarts in the cockpit")
    else:
        check(held["glow"] > HELD_GLOW, "the torpedo's explosion lights up the scene (%d pixels held; %d at any look; "
              "%s)" % (held["glow"], best_glow, held["said"]))
        check(fiery(last_hud) < fiery(aim) - 200, "the target is gone: its readout box has left the HUD")
    for _ in range(2):
        g.key("Up")
        g.frames(2)

    # Views and zoom.
    views = [("w", "view_forward"), ("a", "view_chase"), ("q", "view_cockpit_left"), ("e", "view_cockpit_forward"),
             ("e", "view_cockpit_right"), ("at", "view_spot"), ("c", "view_flyby"), ("bar", "view_orbit"),
             ("backslash", "view_orbit_free")]
    pics = {}
    for k, name in views:
        g.key(k)
        g.frames(4)
        pics[name] = g.shot(name)
    fwd = pics["view_forward"]
    for _, name in views[1:]:
        if name != "view_cockpit_forward":
            check(changed(fwd, pics[name]) > 0.01, "%s differs from the forward view" % name)
    check(greenish(readouts(fwd)) > 150, "the HUD is up in the forward view")
    check(greenish(readouts(pics["view_cockpit_forward"])) > 150, "q then e comes back to the forward view")
    for name in ("view_chase", "view_spot", "view_cockpit_left"):
        check(greenish(readouts(pics[name])) < 30, "no HUD in %s" % name)
    g.key("a")
    g.frames(4)
    z0 = g.shot("zoom_before")
    g.key(*(["minus"] * 10))
    g.until(lambda a: diff_px(region(z0, 262, 134, 762, 634), region(a, 262, 134, 762, 634)) > 300, 20)
    z1 = g.shot("zoom_out")
    check(diff_px(region(z0, 262, 134, 762, 634), region(z1, 262, 134, 762, 634)) > 300,
          "zoom keys move the chase camera")
    g.key("w")
    g.frames(4)

    # Random regions from the menu, the planet orbit last.
    prev = g.shot("before_regions")
    for code in (307, 308, 309, 310, 311, 312):
        g.menu_at(SHIPS_MENU_X, RANDOM_REGION_Y, RECIPE_Y[code])
        # The planet orbit, last, is judged by how much of the view the planet fills.
        g.until(lambda a: changed(prev, a) > 0.01 and (code != 312 or (a.max(axis=2) > 60).mean() > 0.3), 30)
        g.frames(3)
        pic = g.shot("region_%d" % code)
        check(g.alive(), "region %d builds without ending the game" % code)
        check(changed(prev, pic) > 0.01, "region %d changes the scene" % code)
        prev = pic
    lit = (prev.max(axis=2) > 60).mean()
    check(lit > 0.3, "the planet fills much of the view in the planet orbit (%.2f lit)" % lit)
    check(greenish(region(prev, 15, 45, 250, 62)) > 40, "altitude readout shows near the planet")

    # Screenshot with Control+. : a BMP of the screen in the program folder.
    # Control held down across a frame or two: a slow frame must still see it.
    g.down("ctrl")
    g.frames(2)
    g.key("period")
    g.frames(2)
    g.up("ctrl")
    bmp = os.path.join(g.dir, "screenshot_1.bmp")
    deadline = time.time() + 20
    while not (os.path.exists(bmp) and os.path.getsize(bmp) >= 54) and time.time() < deadline:
        g.frames(1)
    g.frames(2)   # written whole
    ok = os.path.exists(bmp)
    check(ok, "Control+. writes screenshot_1.bmp")
    if ok:
        with open(bmp, "rb") as f:
            head = f.read(54)
        magic = head[:2]
        _, bw, bh, planes, bits, comp = struct.unpack("<IiiHHI", head[14:34])
        check(magic == b"BM" and bw == 1024 and bits == 24 and comp == 0 and 0 < bh <= 1024,
              "the screenshot is a 24-bit BMP 1024 wide (%dx%d, %d bits)" % (bw, bh, bits))
        shutil.copy2(bmp, os.path.join(ART, "screenshot_1.bmp"))
        try:
            shot = np.asarray(Image.open(bmp).convert("RGB")).astype(np.int16)
            Image.open(bmp).save(os.path.join(ART, "screenshot_1_as_png.png"))
            check(changed(shot[-min(bh, H):, :W], prev[-min(bh, H):, :W]) < 0.2,
                  "the BMP shows what was on the screen")
        except Exception as e:   # noqa: BLE001
            check(False, "the screenshot BMP opens (%s)" % e)

    check(g.alive(), "the game is still running after the flight")


if __name__ == "__main__":
    require_display()
    run()
    finish(ART)
