#!/usr/bin/env python3
"""test_first_fight.py -- a first fight: a fighter made an enemy in the combat set-up comes for the hornet.

The player opens Ships and regions -> Combat setup, sets the scatter to
3 000 m, picks jackal.spa for the other ship in the open dialog (whose list
must show the ship files), ticks "is enemy" and closes the window; the
engagement starts again and the fighter hunts the idle hornet until its hits
show as failed systems on the HUD. The region is a single hoop so that Enter
can only target the fighter.

The machine may be slow: every wait is for a state seen on the screen, with a
bounded time. Screenshots are kept under $ORBRIX_ARTIFACTS/first_fight
(default e2e-artifacts/first_fight).
"""
import os
import sys
import time

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orbrix_e2e import OrbrixGame, require_display  # noqa: E402
from test_interface import menu_bar, item_y  # noqa: E402

ART = os.path.join(os.environ.get("ORBRIX_ARTIFACTS", os.path.join(os.getcwd(), "e2e-artifacts")), "first_fight")
W, H = 1024, 768
COMBAT_SETUP = 602
# Window 3 (520 x 275) and the open dialog (341 x 484) are centred.
COMBAT_X, COMBAT_Y, COMBAT_DY = 252, 247, 275
DIALOG_X, DIALOG_Y, DIALOG_DX = 342, 142, 341
LIST_LX, LIST_LY = 20, 484 - 210   # centre row of the dialog's file list, in the dialog
SHIP_ROW_Y = 189                   # the other ship's row in the combat set-up
SCATTER_THOUSANDS_X, SCATTER_UP_Y = 178, 243   # up arrow over the scatter's thousands digit
ENEMY = "jackal.spa"
FIGHT_SECONDS = 240

failures = []


def check(cond, what):
    print(("ok   " if cond else "FAIL ") + what, flush=True)
    if not cond:
        failures.append(what)


def region(a, x1, y1, x2, y2):
    """Logical rectangle (bottom-left x1, y1 to top-right x2, y2) of an image."""
    return a[H - 1 - y2:H - y1, x1:x2 + 1]


def diff_px(a, b, tol=40):
    return int((np.abs(a - b).max(axis=2) > tol).sum())


def light_px(a):
    return int((a.max(axis=2) > 120).sum())


def failure_readouts(a):
    """Red lines of failed systems in the HUD's right-hand column (image pixels)."""
    col = a[430:730, 880:1020]
    r, g, b = col[..., 0], col[..., 1], col[..., 2]
    return int(((r > 150) & (r > g + 80) & (r > b + 80)).sum())


class Game:
    def __init__(self):
        def one_hoop(folder):
            with open(os.path.join(folder, "Orbrix Resources", "regions", "default.reg"), "w") as f:
                f.write("I\n1 version  -- one hoop: nothing to target but the other ship\n"
                        "HOOP 0 0 -400 0 0 0 100\nEND\n")
        self.g = OrbrixGame(prepare=one_hoop)
        self.g.wait_for_log("lowest free text index=", timeout=120)
        self.bar = menu_bar(self.g)
        self.shots = 0

    def shot(self, name=None):
        im = self.g.screenshot()
        if name:
            self.shots += 1
            im.save(os.path.join(ART, "%02d_%s.png" % (self.shots, name)))
        return np.asarray(im).astype(np.int16)

    def click(self, lx, ly, settle=0.8):
        self.g.click_logical(lx, ly)
        time.sleep(settle)

    def park_mouse(self):
        self.g.move(900, 400)
        time.sleep(0.3)

    def wait_for(self, what, test, timeout=60, name=None):
        """Screenshots until test(picture) holds; the last picture either way."""
        deadline = time.time() + timeout
        pic = self.shot()
        while not test(pic) and time.time() < deadline:
            time.sleep(0.5)
            pic = self.shot()
        ok = test(pic)
        if name:
            self.shot(name)
        check(ok, what)
        return pic, ok

    def menu(self, code):
        x1, x2, _, items = next(t for t in self.bar if any(c == code for c, _ in t[3]))
        idx = next(k for k, (c, _) in enumerate(items) if c == code)
        self.click((x1 + x2) / 2, 759, 1.5)
        self.click(x1 + 30, item_y(idx, items), 1.0)
        self.park_mouse()

    def close(self):
        try:
            self.g.terminate(30)
        finally:
            self.g.cleanup()


def choose_enemy(game, flight):
    combat_box = lambda a: region(a, COMBAT_X, COMBAT_Y, COMBAT_X + 520, COMBAT_Y + COMBAT_DY)
    game.menu(COMBAT_SETUP)
    combat, _ = game.wait_for("the combat set-up window opens",
                              lambda a: diff_px(combat_box(flight), combat_box(a)) > 20000, name="combat_setup")
    # A longer scatter (3 000 m) gives time to turn onto the fighter before it
    # is in range: it then comes head on, and head on it hardly moves on the HUD.
    scatter = lambda a: region(a, COMBAT_X + 150, COMBAT_Y + 215, COMBAT_X + 220, COMBAT_Y + 235)
    for _ in range(2):
        game.click(COMBAT_X + SCATTER_THOUSANDS_X, COMBAT_Y + SCATTER_UP_Y)
    game.park_mouse()
    combat, _ = game.wait_for("the scatter distance goes up to 3 000 m",
                              lambda a: diff_px(scatter(combat), scatter(a)) > 6, name="scatter_3000")
    name_box = lambda a: region(a, COMBAT_X + 150, COMBAT_Y + SHIP_ROW_Y - 8, COMBAT_X + 420, COMBAT_Y + SHIP_ROW_Y + 12)

    # The folder icon of the other ship's row opens the open dialog on the ship folder.
    game.click(COMBAT_X + 140 - 17, COMBAT_Y + SHIP_ROW_Y + 2)
    game.park_mouse()
    list_box = lambda a: region(a, DIALOG_X + LIST_LX + 20, DIALOG_Y + LIST_LY - 100,
                                DIALOG_X + LIST_LX + 270, DIALOG_Y + LIST_LY + 100)
    dialog, up = game.wait_for("the open dialog shows the ship files",
                               lambda a: light_px(list_box(a)) > 300, name="open_dialog")
    if not up:
        return False
    # The list is sorted by name and starts centred on its middle entry; a
    # click c rows away from the centre brings that row to the centre.
    ships = sorted(n for n in os.listdir(os.path.join(game.g.resources, "spaceships"))
                   if n.endswith(".spa"))
    c = ships.index(ENEMY) - len(ships) // 2
    if c != 0:
        my = LIST_LY + 2 - 10 * c if c > 0 else LIST_LY + 8 - 10 * c
        game.click(DIALOG_X + LIST_LX + 100, DIALOG_Y + my)
    game.shot("jackal_chosen")
    game.click(DIALOG_X + DIALOG_DX - 70, DIALOG_Y + 32, 1.5)   # Open
    game.park_mouse()
    chosen, _ = game.wait_for("the chosen file replaces the agamemnon in the ship's row",
                              lambda a: diff_px(name_box(combat), name_box(a)) > 150, name="jackal_in_row")

    tick = lambda a: region(a, COMBAT_X + 432, COMBAT_Y + SHIP_ROW_Y - 4, COMBAT_X + 448, COMBAT_Y + SHIP_ROW_Y + 12)
    game.click(COMBAT_X + 440, COMBAT_Y + SHIP_ROW_Y + 4)
    game.park_mouse()
    game.wait_for('"is enemy" is ticked', lambda a: diff_px(tick(chosen), tick(a), 30) > 10, name="is_enemy")

    game.click(COMBAT_X + 12, COMBAT_Y + COMBAT_DY - 10, 1.0)
    game.g.move(512, 700)
    game.wait_for("closing the window goes back to the flight",
                  lambda a: diff_px(combat_box(combat), combat_box(a)) > 20000, name="back_to_flight")
    return True


def fighter_attacks(game):
    """The fighter hunts the idle hornet: its hits show as failed systems on the HUD.

    Should it finish the hornet first, the destruction alert (logged) says so."""
    game.g.key("Tab")   # the key list off: it covers the view
    time.sleep(0.5)
    game.g.key("Return")
    game.wait_for("the fighter hunts the hornet down: failed systems show in red on the HUD",
                  lambda a: failure_readouts(a) > 300 or "Your ship destroyed!" in game.g.error_log(),
                  timeout=FIGHT_SECONDS, name="under_fire")


def run():
    os.makedirs(ART, exist_ok=True)
    game = Game()
    try:
        flight, _ = game.wait_for("the flight starts with the HUD", lambda a: light_px(a) > 2000, timeout=90,
                                  name="start")
        if not choose_enemy(game, flight):
            return
        fighter_attacks(game)
        check(game.g.running(), "the game is still running after the fight")
    finally:
        game.close()


if __name__ == "__main__":
    require_display()
    run()
    if failures:
        print("%d check(s) failed:" % len(failures))
        for f in failures:
            print("  - " + f)
        sys.exit(1)
    print("all checks passed; screenshots in " + ART)
