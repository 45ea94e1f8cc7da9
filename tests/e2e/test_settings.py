#!/usr/bin/env python3
"""test_settings.py -- flying without a stick (keypad, mouse) and with one (a virtual stick); the combat set-up,
joystick, rendering and sound windows in English and German; a third ship joins the engagement; the settings that
the preferences keep are back after a restart.

Every step waits for the state it needs with a bounded timeout instead of a fixed pause, so that a slow, loaded
machine with software GL only makes the run longer. Screenshots are kept under $ORBRIX_ARTIFACTS/settings
(default e2e-artifacts/settings).
"""
import os
import re
import shutil
import struct
import sys
import time

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orbrix_e2e import Pilot, require_display, check, wait_until, region, diff_px, menu_bar, finish, \
    WIN_FLIGHT, WIN_OTHERSHIPS, WIN_JOYSTICK, WIN_RENDERING, WIN_SOUND  # noqa: E402
from orbrix_e2e import item_y  # noqa: E402

ART = os.path.join(os.environ.get("ORBRIX_ARTIFACTS", os.path.join(os.getcwd(), "e2e-artifacts")), "settings")
W, H = 1024, 768
CX, CY = 512, 384                      # view centre, logical
LANG_FOLDER = {0: "english", 2: "german"}
# Window 3 (520 x 275) is centred; the others fill the screen.
COMBAT_X, COMBAT_Y = 252, 247
# "Ships and regions" title, its "Random region" item and the planet orbit recipe (window pixels):
# the planet orbit holds no target or rock.
SHIPS_MENU_PX, RANDOM_REGION_PY, PLANET_ORBIT_PY = 100, 48, 109
PLANET_ORBIT = 312                     # its menu command
# The window each menu command opens.
MENU_WINDOWS = {602: WIN_OTHERSHIPS, 604: WIN_JOYSTICK, 605: WIN_RENDERING, 606: WIN_SOUND}


# --- judging pictures ----------------------------------------------------------------------


def stars(a):
    """Isolated bright grey points: stars, not rocks (large lit blobs) nor the green HUD."""
    mx, mn = a.max(axis=2), a.min(axis=2)
    bright = ((mx > 70) & (mx - mn < 50)).astype(np.int32)
    c = np.pad(np.pad(bright, 3).cumsum(0).cumsum(1), ((1, 0), (1, 0)))
    h, w = bright.shape
    n = c[7:7 + h, 7:7 + w] - c[0:h, 7:7 + w] - c[7:7 + h, 0:w] + c[0:h, 0:w]
    return (bright > 0) & (n <= 6)


def sky(a):
    """The upper band of the cockpit view, left and right of the thruster picture."""
    return np.concatenate([a[20:200, 20:450], a[20:200, 580:900]], axis=1)


def stars_in_place(a, b):
    """(stars in a, share of them still within a pixel of where they were in b)."""
    sa, sb = stars(sky(a)), stars(sky(b))
    near = sb.copy()
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            near |= np.roll(np.roll(sb, dy, 0), dx, 1)
    n = int(sa.sum())
    return n, float((sa & near).sum()) / max(1, n)


def has_run(line, length):
    run = best = 0
    for v in line:
        run = run + 1 if v else 0
        best = max(best, run)
    return best >= length


def cross_near(a, lx, ly, reach=8):
    """The stick marker: a cross of two 11-pixel strokes near logical (lx, ly); a star cannot pass for it."""
    px, py = lx, H - 1 - ly
    win = a[py - reach - 6:py + reach + 7, px - reach - 6:px + reach + 7].max(axis=2) > 150
    rows = any(has_run(r, 9) for r in win)
    cols = any(has_run(c, 9) for c in win.T)
    return rows and cols


def box_edges(a):
    """Share of rows along the best left and right edge column of the 200 x 200 mouse box."""
    top, bottom = H - 1 - (CY + 95), H - 1 - (CY - 95)
    g = a.max(axis=2).astype(np.int32)

    def edge(x_from, x_to):
        best = 0.0
        for x in range(x_from, x_to + 1):
            col = g[top:bottom, x]
            lit = (col > g[top:bottom, x - 3] + 25) & (col > g[top:bottom, x + 3] + 25)
            best = max(best, float(lit.mean()))
        return best
    return edge(CX - 104, CX - 96), edge(CX + 96, CX + 104)


def mouse_box(a):
    left, right = box_edges(a)
    return left > 0.7 and right > 0.7


def tick(a, lx, ly):
    """Brightest value inside the switch drawn at widget point (lx, ly)."""
    return int(region(a, lx - 6, ly - 2, lx + 6, ly + 10).max())


# --- the game ------------------------------------------------------------------------------

def with_language(lang):
    def prepare(folder):
        prefs = os.path.join(folder, "Orbrix Resources", "Preferences")
        os.makedirs(prefs, exist_ok=True)
        with open(os.path.join(prefs, "Orbrix Resolution.prf"), "w") as f:
            f.write("I\n740 version\n  1024   768    32     0    %d     1    0.020000    0.020000\n" % lang)
    return prepare


class Game(Pilot):
    """A Pilot in the given language, flying once the star field is drawn;
    its pictures are kept under the run's name."""

    def __init__(self, name, lang=0, prepare=None, env=None, fresh=True):
        self.name = name
        self.lang = lang

        def prep(folder):
            with_language(lang)(folder)
            if prepare:
                prepare(folder)
        super().__init__(ART, prepare=prep, env=env, fresh_preferences=fresh)
        # Flying: the start-up screen has gone and the star field is drawn.
        ok, n = wait_until(lambda: self._sky_drawn(), 90)
        if not ok:
            raise AssertionError("%s: the flight view never showed its stars (%s)" % (name, n))
        self.bar = menu_bar(self.g, LANG_FOLDER[lang])

    def _sky_drawn(self):
        n = int(stars(sky(self.grab())).sum())
        return n >= 20, n

    def grab(self):
        return np.asarray(self.g.screenshot()).astype(np.int16)

    def shot(self, name):
        self.shots += 1
        im = self.g.screenshot()
        im.save(os.path.join(ART, "%s_%02d_%s.png" % (self.name, self.shots, name)))
        return np.asarray(im).astype(np.int16)

    def menu(self, code):
        """Choose the menu command `code` and wait for its window; answers the window's picture or None."""
        x1, x2, _, items = next(t for t in self.bar if any(c == code for c, _ in t[3]))
        idx = next(k for k, (c, _) in enumerate(items) if c == code)
        for _ in range(2):   # a click lost to a loaded X server is tried once more
            self.g.click_logical((x1 + x2) / 2, 759)
            self.g.wait_frames(3)
            self.g.click_logical(x1 + 30, item_y(idx, items))
            self.park_mouse()
            ok, _ = wait_until(lambda: (self.g.top_window() == MENU_WINDOWS[code], None), 15, 0.05)
            if ok:
                self.g.wait_frames(2)   # drawn, with the pointer parked off its widgets
                return self.grab()
        return None

    def click(self, lx, ly):
        self.g.click_logical(lx, ly)

    def click_until(self, lx, ly, changed, timeout=20):
        """Click a widget and wait until the picture shows the change; answers whether it did."""
        before = self.grab()
        self.click(lx, ly)
        self.park_mouse()
        ok, _ = wait_until(lambda: (changed(before, self.grab()), None), timeout)
        return ok

    def close_window(self, win_x=0, win_y=0, win_dy=H):
        """Click the close box and wait for the flight view; answers whether it came back."""
        for _ in range(2):   # a click lost to a loaded X server is tried once more
            self.click(win_x + 12, win_y + win_dy - 10)
            self.park_mouse()
            ok, _ = wait_until(lambda: (self.g.top_window() == WIN_FLIGHT, None), 15, 0.05)
            if ok:
                self.g.wait_frames(2)   # and the flight view drawn in place of the window
                return True
        return False

    def random_region_planet_orbit(self):
        self.g.move(SHIPS_MENU_PX, 8)
        self.g.wait_frames(3)
        self.g.click(SHIPS_MENU_PX, 8)
        self.g.wait_frames(3)
        self.g.click(SHIPS_MENU_PX, RANDOM_REGION_PY)
        self.g.wait_frames(3)
        self.g.click(SHIPS_MENU_PX, PLANET_ORBIT_PY)
        self.park_mouse()
        self.g.wait_for_log("menu command %d done" % PLANET_ORBIT, 30)
        self.g.wait_frames(2)   # the new region on screen

    def log_targets(self):
        return re.findall(r"target: (ship|object) (\d+) of (\d+)", self.g.error_log())

    def quit(self):
        """Close the window as the desktop would: the game writes its preferences and ends."""
        return self.g.close(90)

    def cleanup(self):
        self.g.cleanup()


def apart(game, seconds, frames=3):
    """For comparing two pictures of the ship's motion: the real time the game
    turns the ship in, with at least `frames` frames drawn meanwhile."""
    end = time.time() + seconds
    target = game.g.frames() + frames
    while time.time() < end or game.g.frames() < target:
        game.g.wait_frames(1)


def still(game, name, timeout=60):
    """Wait until two pictures 1.5 s apart show the stars in place (twice running); answers the share."""
    state = {"last": None, "good": 0}

    def probe():
        a = game.shot(name) if state["last"] is None else state["last"]
        apart(game, 1.5)
        b = game.shot(name)
        n, share = stars_in_place(a, b)
        state["last"] = b
        state["good"] = state["good"] + 1 if n >= 20 and share >= 0.85 else 0
        return state["good"] >= 2, (n, share)
    return wait_until(probe, timeout, 0.0)


def turning(game, name, timeout=40):
    """Wait until the stars sweep across the view between two pictures; answers the share left in place."""
    def probe():
        a = game.grab()
        apart(game, 0.7)
        b = game.shot(name)
        n, share = stars_in_place(a, b)
        return n >= 20 and share < 0.5, (n, share)
    return wait_until(probe, timeout, 0.0)


# --- the checks ------------------------------------------------------------------------------

def keypad_and_mouse(game):
    ok, v = still(game, "at_rest")
    check(ok, "at the start the ship is at rest: the stars stay in place %s" % (v,))
    game.g.key_down("KP_8")
    try:
        ok, v = turning(game, "keypad8_held")
        check(ok, "holding keypad 8 pitches the ship: the stars sweep by %s" % (v,))
        # The stick marker stands 100 units above the view centre at full deflection.
        ok, _ = wait_until(lambda: (cross_near(game.grab(), CX, CY + 100), None), 30)
        game.shot("keypad8_marker")
        check(ok, "the stick marker shows the keypad's full deflection")
    finally:
        game.g.key_up("KP_8")
    ok, v = still(game, "keypad8_released")
    check(ok, "after letting go, stability augmentation stops the turn %s" % (v,))

    # Mouse flying: a click at the view centre, then the mouse right of it rolls the ship.
    game.g.move(CX, H - CY)
    game.g.wait_frames(2)
    game.click(CX, CY)
    ok, _ = wait_until(lambda: (mouse_box(game.grab()), None), 30)
    game.shot("mouse_flying_box")
    check(ok, "a click at the view centre starts mouse flying: the 200 x 200 box is drawn")
    game.g.move(CX + 80, H - CY)
    ok, v = turning(game, "mouse_roll")
    check(ok, "the mouse right of the centre rolls the ship %s" % (v,))
    game.g.move(CX, H - CY)
    game.g.wait_frames(2)
    game.click(CX, CY)   # back to the keyboard
    ok, _ = wait_until(lambda: (not mouse_box(game.grab()), None), 30)
    check(ok, "a second click at the centre ends mouse flying: the box has gone")
    game.park_mouse()
    ok, v = still(game, "mouse_released")
    check(ok, "mouse flying off: the roll stops %s" % (v,))


def windows(game, tag):
    for code, name in ((602, "combat"), (604, "joystick"), (605, "rendering"), (606, "sound")):
        pic = game.menu(code)
        check(pic is not None, "%s: the %s window is drawn" % (tag, name))
        if pic is None:
            continue
        game.shot("%s_window_%s" % (tag, name))
        if code == 604:
            for tab in (1, 2):
                game.click_until(62 + 88 * tab, H - 38, lambda a, b: diff_px(a, b) > 2000)
                game.shot("%s_window_joystick_tab%d" % (tag, tab))
            game.click_until(62, H - 38, lambda a, b: diff_px(a, b) > 2000)
        if code == 602:
            ok = game.close_window(COMBAT_X, COMBAT_Y, 275)
        else:
            ok = game.close_window()
        game.shot("%s_after_%s" % (tag, name))
        check(ok, "%s: the %s window closes" % (tag, name))


def region_builds(game):
    """(objects, asteroid ratio) of each region the game has built, from its log."""
    return [(int(n), float(r)) for n, r in re.findall(r"region .*: (\d+) objects at asteroid ratio ([0-9.]+)",
                                                       game.g.error_log())]


def rendering_ratio(game):
    # Twice the asteroids: the region is built again at once. The starting
    # region has no asteroid field for the ratio to multiply; its rocks are
    # built anew, each with a new random shape.
    before = game.grab()
    built = region_builds(game)
    game.menu(605)
    changed = game.click_until(200 + 5, 550 + 8, lambda a, b: diff_px(region(a, 180, 540, 260, 570),
                                                                     region(b, 180, 540, 260, 570)) > 4)
    game.shot("rendering_ratio_2")
    check(changed, "the asteroid-number ratio field takes the click")
    ok, now = wait_until(lambda: (len(region_builds(game)) > len(built), region_builds(game)), 30, 0.05)
    check(ok and built and now[-1] == (built[-1][0], 2.0),
          "a new asteroid ratio builds the region again at once (%s, then %s)" % (built, now))
    game.close_window()
    ok, v = still(game, "region_after")
    after = game.shot("region_after")
    n, share = stars_in_place(before, after)
    # The rocks' pictures cannot tell a rebuilt region from the old one
    # turning and drifting (either changes a few thousand pixels): the build
    # line above is the proof. The stars say the view is the same one.
    check(share >= 0.5, "the view after the rebuild is the one before it: the stars are in place (%.2f)" % share)


def combat_three_ships(game):
    """Combat set-up: the ship count up to 3 (upper half of the digit), ship 2 an enemy."""
    game.menu(602)
    row2 = (COMBAT_X + 130, COMBAT_Y + 160, COMBAT_X + 500, COMBAT_Y + 182)
    ok = game.click_until(COMBAT_X + 90, COMBAT_Y + 189 + 8,
                          lambda a, b: diff_px(region(a, *row2), region(b, *row2)) > 300)
    check(ok, "raising the ship count to 3 shows a row for ship 2")
    ex, ey = COMBAT_X + 440, COMBAT_Y + 164
    ok = game.click_until(ex, ey + 4, lambda a, b: tick(b, ex, ey) - tick(a, ex, ey) > 30)
    check(ok, "ship 2 is marked an enemy")
    game.shot("combat_three_ships")
    game.close_window(COMBAT_X, COMBAT_Y, 275)


def target_cycle_reaches_third_ship(game, tag):
    """h picks the enemy, ship 2 (what lies nearest the nose is chance: a rock
    or the other ship); ] then steps through every ship."""
    game.random_region_planet_orbit()
    game.shot("planet_orbit")
    n0 = len(game.log_targets())
    game.g.key("h")
    ok, log = wait_until(lambda: (len(game.log_targets()) > n0, game.log_targets()), 20, 0.05)
    check(ok and log[-1][0] == "ship", "%s: h targets a ship (%s)" % (tag, log[-1:] if log else "nothing logged"))
    for _ in range(4):
        n0 = len(game.log_targets())
        game.g.key("bracketright")
        wait_until(lambda: (len(game.log_targets()) > n0, None), 20, 0.05)
    seen = [(k, int(i), int(n)) for k, i, n in game.log_targets()]
    ships = sorted({i for k, i, n in seen if k == "ship"})
    counts = sorted({n for k, i, n in seen if k == "ship"})
    check(ships == [0, 1, 2] and counts == [3],
          "%s: the target cycle reaches the third ship (ships %s of %s)" % (tag, ships, counts))


def sound_and_seat(game):
    game.menu(606)
    # Sound is on until the player says otherwise, device or not.
    ok = game.click_until(26, 265 + 4, lambda a, b: tick(a, 26, 265) - tick(b, 26, 265) > 30)
    check(ok, "the sound switch starts ticked and a click unticks it")
    ok = game.click_until(26, 265 + 4, lambda a, b: tick(b, 26, 265) - tick(a, 26, 265) > 30)
    game.shot("sound_switched_on")
    check(ok, "the sound switch ticks")
    game.close_window()
    game.menu(604)
    game.click_until(62 + 88 * 2, H - 38, lambda a, b: diff_px(a, b) > 2000)
    ok = game.click_until(150, 660 + 4, lambda a, b: tick(b, 150, 660) - tick(a, 150, 660) > 30)
    game.shot("motion_seat_on")
    check(ok, "the motion seat switch ticks")
    game.click_until(62, H - 38, lambda a, b: diff_px(a, b) > 2000)
    game.close_window()


def general_prefs(folder):
    with open(os.path.join(folder, "Orbrix Resources", "Preferences", "Orbrix.prf"), "rb") as f:
        return f.read()


def restart_keeps_settings(saved):
    """Started again on the kept preferences: the switches, the combat set-up and the enemy are back."""
    def old_prefs(folder):
        dst = os.path.join(folder, "Orbrix Resources", "Preferences")
        for n in os.listdir(saved):
            if n.endswith(".prf") and "Resolution" not in n:
                shutil.copy2(os.path.join(saved, n), dst)
    again = Game("restart", prepare=old_prefs, fresh=False)
    try:
        pic = again.menu(606)
        check(pic is not None and tick(pic, 26, 265) - tick(pic, 46, 245) > 30,
              "sound on is still ticked after the restart (headset is not)")
        again.shot("sound_after_restart")
        again.close_window()
        again.menu(604)
        again.click_until(62 + 88 * 2, H - 38, lambda a, b: diff_px(a, b) > 2000)
        seat = again.shot("equipment_after_restart")
        check(tick(seat, 150, 660) - tick(seat, 150, 600) > 30,
              "the motion seat is still on after the restart (stereo glasses are not)")
        again.click_until(62, H - 38, lambda a, b: diff_px(a, b) > 2000)
        again.close_window()
        pic = again.menu(602)
        again.shot("combat_after_restart")
        check(pic is not None and tick(pic, COMBAT_X + 440, COMBAT_Y + 164) - tick(pic, COMBAT_X + 440, COMBAT_Y + 189) > 30,
              "three ships after the restart, ship 2 still the enemy (ship 1 not)")
        again.close_window(COMBAT_X, COMBAT_Y, 275)
        target_cycle_reaches_third_ship(again, "after the restart")
    finally:
        again.g.terminate(30)
        again.cleanup()


def stick_flying():
    """A (virtual) stick attached at start-up pitches the ship, and mouse flying stays off."""
    tmp = os.path.join(ART, "stick.txt")
    with open(tmp, "w") as f:
        f.write("axis 1 0\n")
    stick = Game("stick", env={"ORBRIX_VIRTUAL_STICK": tmp})
    try:
        ok, v = still(stick, "stick_centred")
        check(ok, "a centred stick leaves the ship at rest %s" % (v,))
        with open(tmp, "w") as f:
            f.write("axis 1 -0.9\n")
        ok, v = turning(stick, "stick_forward")
        check(ok, "pushing the stick pitches the ship %s" % (v,))
        # Clicked while the ship pitches: once the stars have swept on, the frame after the click is on screen.
        stick.g.move(CX, H - CY)
        stick.g.wait_frames(2)
        stick.click(CX, CY)
        at_click = stick.grab()
        moved, _ = wait_until(lambda: (stars_in_place(at_click, stick.grab())[1] < 0.5, None), 30)
        box = stick.shot("stick_no_mouse_box")
        check(moved and not mouse_box(box), "with a stick, a click at the centre does not fly by mouse %s"
              % (box_edges(box),))
        stick.park_mouse()
        with open(tmp, "w") as f:
            f.write("axis 1 0\n")
        ok, v = still(stick, "stick_released")
        check(ok, "stick centred: the turn stops %s" % (v,))
    finally:
        stick.g.terminate(30)
        stick.cleanup()


def run():
    os.makedirs(ART, exist_ok=True)
    # --- English: flying without a stick, the windows, the settings ------------------
    game = Game("en")
    try:
        # First, while the ship still faces the rocks of the starting region.
        rendering_ratio(game)
        keypad_and_mouse(game)
        windows(game, "en")
        combat_three_ships(game)
        target_cycle_reaches_third_ship(game, "after the combat set-up")
        # The enemy is in range now and may win the fight before the next
        # windows are done with: hold the game still for them.
        game.g.key("p")
        sound_and_seat(game)
        status = game.quit()
        check(status == 0, "quit ends the game cleanly (status %s)" % status)
        prefs = general_prefs(game.g.folder)
        saved = os.path.join(game.g.folder, "saved_prefs")
        shutil.copytree(os.path.join(game.g.resources, "Preferences"), saved)
        # The general file ends with the settings record, the enemy flags and the equipment switches.
        size = len(prefs)
        set_at = size - 12 - 40 - 11116
        num_ships = struct.unpack_from("<i", prefs, set_at + 11068)[0]
        enemy2 = struct.unpack_from("<i", prefs, size - 12 - 40 + 8)[0]
        rat_number = struct.unpack_from("<f", prefs, set_at + 11080)[0]
        check(num_ships == 3 and enemy2 == 1, "the combat set-up was written: %d ships, ship 2 enemy %d"
              % (num_ships, enemy2))
        check(abs(rat_number - 2.0) < 1e-3, "the asteroid ratio was written (%.2f)" % rat_number)
        # The region and ship paths in the kept settings point into this game's folder.
        restart_keeps_settings(saved)
    finally:
        game.cleanup()

    # --- German: the same windows, labels in German -----------------------------------
    de = Game("de", lang=2)
    try:
        windows(de, "de")
    finally:
        de.g.terminate(30)
        de.cleanup()

    stick_flying()


if __name__ == "__main__":
    require_display()
    run()
    finish(ART)
