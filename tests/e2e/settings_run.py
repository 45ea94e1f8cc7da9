#!/usr/bin/env python3
"""settings_run.py -- flying without a stick (keypad, mouse), with a stick (a virtual one), and the
combat set-up, joystick, rendering and sound windows, in English and German; settings survive a restart.

Screenshots are kept under $ORBRIX_ARTIFACTS/settings (default e2e-artifacts/settings).
"""
import os
import shutil
import struct
import sys
import time

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orbrix_e2e import OrbrixGame, require_display  # noqa: E402
from test_interface import str_dx, item_y  # noqa: E402

ART = os.path.join(os.environ.get("ORBRIX_ARTIFACTS", os.path.join(os.getcwd(), "e2e-artifacts")), "settings")
W, H = 1024, 768
LANG_FOLDER = {0: "english", 2: "german"}
# Window 3 (520 x 275) is centred; the others fill the screen.
COMBAT_X, COMBAT_Y = 252, 247

failures = []


def check(cond, what):
    print(("ok   " if cond else "FAIL ") + what, flush=True)
    if not cond:
        failures.append(what)


def with_language(lang):
    def prepare(folder):
        prefs = os.path.join(folder, "Orbrix Resources", "Preferences")
        os.makedirs(prefs, exist_ok=True)
        with open(os.path.join(prefs, "Orbrix Resolution.prf"), "w") as f:
            f.write("I\n740 version\n  1024   768    32     0    %d     1    0.020000    0.020000\n" % lang)
    return prepare


class Game:
    def __init__(self, name, lang=0, prepare=None, env=None, fresh=True):
        self.name = name
        self.lang = lang
        def prep(folder):
            with_language(lang)(folder)
            if prepare:
                prepare(folder)
        self.g = OrbrixGame(prepare=prep, env=env, fresh_preferences=fresh)
        self.g.wait_for_log("lowest free text index=", timeout=90)
        time.sleep(4)
        self.shots = 0
        self.bar = self._menu_bar()

    def _menu_bar(self):
        titles = []
        path = os.path.join(self.g.resources, "menus", LANG_FOLDER[self.lang], "Orbrix.txt")
        with open(path) as f:
            lines = f.read().split("\n")[1:]
        i = 0
        while i < len(lines) and lines[i]:
            code, title = lines[i].split(" ", 1)
            items = []
            i += 1
            while i < len(lines) and lines[i]:
                c, t = lines[i].split(" ", 1)
                items.append((int(c), t))
                i += 1
            i += 1
            if code == "0":
                x1 = titles[-1][1] if titles else 10
                titles.append((x1, x1 + str_dx(title) + 20, items))
        return titles

    def menu(self, code):
        """Choose the menu command `code` from the bar."""
        x1, x2, items = next(t for t in self.bar if any(c == code for c, _ in t[2]))
        idx = next(k for k, (c, _) in enumerate(items) if c == code)
        self.g.click_logical((x1 + x2) / 2, 759)
        time.sleep(1.5)
        self.g.click_logical(x1 + 30, item_y(idx, items))
        time.sleep(2.0)
        self.g.move(900, 400)
        time.sleep(0.5)

    def click(self, lx, ly):
        self.g.click_logical(lx, ly)
        time.sleep(0.8)

    def close_window(self, win_x=0, win_y=0, win_dy=H):
        self.click(win_x + 12, win_y + win_dy - 10)
        self.g.move(900, 400)
        time.sleep(1.5)

    def shot(self, name):
        self.shots += 1
        im = self.g.screenshot()
        im.save(os.path.join(ART, "%s_%02d_%s.png" % (self.name, self.shots, name)))
        return np.asarray(im).astype(np.int16)

    def quit(self):
        """Close the window as the desktop would: the game writes its preferences and ends."""
        return self.g.close(60)

    def cleanup(self):
        self.g.cleanup()


def region(a, x1, y1, x2, y2):
    return a[H - 1 - y2:H - y1, x1:x2 + 1]


def diff_px(a, b, tol=40):
    return int((np.abs(a - b).max(axis=2) > tol).sum())


def sky(a):
    """Upper left of the cockpit view: stars and rocks only (no HUD, no key list)."""
    return region(a, 60, 420, 340, 740)


def turning(game, name):
    """Stars moving between two pictures half a second apart."""
    a = game.shot(name + "_a")
    time.sleep(0.5)
    b = game.shot(name + "_b")
    return diff_px(sky(a), sky(b))


def keypad_and_mouse(game):
    # Asteroids spin in view at the start; the turn must move far more than that.
    still = turning(game, "at_rest")
    game.g.key_down("KP_8")
    time.sleep(0.8)
    held = turning(game, "keypad8_held")
    marker = game.shot("keypad8_marker")
    game.g.key_up("KP_8")
    check(held > still + 200, "holding keypad 8 pitches the ship: the stars move (%d px, %d at rest)" % (held, still))
    # The stick marker stands 100 units above the view centre at full nose-down.
    check(region(marker, 505, 478, 519, 490).max() > 150, "the stick marker shows the keypad's full deflection")
    time.sleep(5.0)
    settled = turning(game, "keypad8_released")
    check(settled < 40, "after letting go, stability augmentation stops the turn (%d px)" % settled)

    # Mouse flying: a click at the view centre, then the mouse right of it rolls the ship.
    game.click(512, 384)
    box = game.shot("mouse_flying_box")
    check(region(box, 410, 282, 416, 486).max() > 60, "the 200 x 200 mouse box is drawn")
    game.g.move(512 + 80, H - 384)
    time.sleep(0.8)
    rolled = turning(game, "mouse_roll")
    check(rolled > 200, "the mouse right of the centre rolls the ship (%d px)" % rolled)
    game.g.move(512, H - 384)
    time.sleep(0.5)
    game.click(512, 384)   # back to the keyboard
    time.sleep(5.0)


def windows(game, tag):
    flight = game.shot(tag + "_flight")
    for code, name in ((602, "combat"), (604, "joystick"), (605, "rendering"), (606, "sound")):
        game.menu(code)
        pic = game.shot("%s_window_%s" % (tag, name))
        check(diff_px(region(flight, 260, 260, 760, 500), region(pic, 260, 260, 760, 500)) > 20000,
              "%s: the %s window is drawn" % (tag, name))
        if code == 604:
            for tab in (1, 2):
                game.click(62 + 88 * tab, H - 38)
                game.shot("%s_window_joystick_tab%d" % (tag, tab))
            game.click(62, H - 38)
        if code == 602:
            game.close_window(COMBAT_X, COMBAT_Y, 275)
        else:
            game.close_window()
        back = game.shot("%s_after_%s" % (tag, name))
        check(diff_px(region(pic, 260, 260, 760, 500), region(back, 260, 260, 760, 500)) > 20000,
              "%s: the %s window closes" % (tag, name))


def combat_and_rendering(game):
    # Combat set-up: the ship count up to 3 (upper half of the digit), ship 2 an enemy.
    game.menu(602)
    game.click(COMBAT_X + 90, COMBAT_Y + 189 + 8)
    game.click(COMBAT_X + 440, COMBAT_Y + 164 + 4)
    game.shot("combat_three_ships")
    game.close_window(COMBAT_X, COMBAT_Y, 275)
    time.sleep(2.0)
    # The third ship is in the engagement: ] on ships reaches index 2.
    game.g.key("Return")
    time.sleep(1.0)

    # Rendering: twice the asteroids, and the region is built again at once.
    before = game.shot("region_before")
    time.sleep(0.5)
    before2 = game.shot("region_before_again")
    game.menu(605)
    game.click(200 + 5, 550 + 8)
    game.shot("rendering_ratio_2")
    game.close_window()
    time.sleep(2.0)
    after = game.shot("region_after")
    quiet = diff_px(before, before2)
    rebuilt = diff_px(before, after)
    check(rebuilt > quiet + 2000, "a new asteroid ratio rebuilds the region (%d px, %d px still)" % (rebuilt, quiet))

    # Sound on, then the equipment tab's motion seat: kept for the next start.
    game.menu(606)
    game.click(26, 265 + 4)
    game.shot("sound_switched_on")
    game.close_window()
    game.menu(604)
    game.click(62 + 88 * 2, H - 38)
    game.click(150, 660 + 4)
    game.shot("motion_seat_on")
    game.click(62, H - 38)
    game.close_window()


def general_prefs(folder):
    with open(os.path.join(folder, "Orbrix Resources", "Preferences", "Orbrix.prf"), "rb") as f:
        return f.read()


def run():
    os.makedirs(ART, exist_ok=True)
    # --- English: flying without a stick, the windows, settings -----------------
    game = Game("en")
    try:
        keypad_and_mouse(game)
        windows(game, "en")
        combat_and_rendering(game)
        status = game.quit()
        check(status == 0, "quit ends the game cleanly")
        prefs = general_prefs(game.g.folder)
        saved = os.path.join(game.g.folder, "saved_prefs")
        shutil.copytree(os.path.join(game.g.resources, "Preferences"), saved)
    finally:
        pass
    size = len(prefs)
    set_at = size - 12 - 40 - 11116
    num_ships = struct.unpack_from("<i", prefs, set_at + 11068)[0]
    enemy2 = struct.unpack_from("<i", prefs, size - 12 - 40 + 8)[0]
    rat_number = struct.unpack_from("<f", prefs, set_at + 11080)[0]
    motion_seat = struct.unpack_from("<i", prefs, size - 12)[0]
    check(num_ships == 3 and enemy2 == 1, "the combat set-up was kept: %d ships, ship 2 enemy %d" % (num_ships, enemy2))
    check(abs(rat_number - 2.0) < 1e-3, "the asteroid ratio was kept (%.2f)" % rat_number)
    check(motion_seat == 1, "the motion seat switch was kept")

    # --- Started again with those preferences: the switches are back ----------
    def old_prefs(folder):
        dst = os.path.join(folder, "Orbrix Resources", "Preferences")
        for n in os.listdir(saved):
            if n.endswith(".prf") and "Resolution" not in n:
                shutil.copy2(os.path.join(saved, n), dst)
    again = Game("restart", prepare=old_prefs, fresh=False)
    try:
        again.menu(606)
        pic = again.shot("sound_after_restart")
        check(region(pic, 18, 262, 34, 278).max() - region(pic, 38, 242, 54, 258).max() > 30,
              "sound on is still ticked after the restart (headset is not)")
        again.close_window()
        again.menu(604)
        again.click(62 + 88 * 2, H - 38)
        seat = again.shot("equipment_after_restart")
        check(region(seat, 142, 660, 158, 676).max() - region(seat, 142, 600, 158, 616).max() > 30,
              "the motion seat is still on after the restart (stereo glasses are not)")
        again.click(62, H - 38)
        again.close_window()
    finally:
        again.g.terminate(30)
        again.cleanup()
    game.cleanup()

    # --- German: the same windows, labels in German ---------------------------------
    de = Game("de", lang=2)
    try:
        windows(de, "de")
    finally:
        de.g.terminate(30)
        de.cleanup()

    # --- A (virtual) stick attached at start-up pitches the ship -----------------
    tmp = os.path.join(ART, "stick.txt")
    with open(tmp, "w") as f:
        f.write("axis 1 0\n")
    stick = Game("stick", env={"ORBRIX_VIRTUAL_STICK": tmp})
    try:
        still = turning(stick, "stick_centred")
        check(still < 40, "a centred stick leaves the ship at rest (%d px)" % still)
        with open(tmp, "w") as f:
            f.write("axis 1 -0.9\n")
        time.sleep(1.0)
        pitched = turning(stick, "stick_forward")
        check(pitched > 200, "pushing the stick pitches the ship (%d px)" % pitched)
        stick.click(512, 384)
        box = stick.shot("stick_no_mouse_box")
        check(region(box, 410, 282, 416, 486).max() < 60, "with a stick, a click at the centre does not fly by mouse")
        with open(tmp, "w") as f:
            f.write("axis 1 0\n")
        time.sleep(5.0)
        settled = turning(stick, "stick_released")
        check(settled < 40, "stick centred: the turn stops (%d px)" % settled)
    finally:
        stick.g.terminate(30)
        stick.cleanup()


if __name__ == "__main__":
    require_display()
    run()
    if failures:
        print("%d check(s) failed:" % len(failures))
        for f in failures:
            print("  - " + f)
        sys.exit(1)
    print("all checks passed; screenshots in " + ART)
