#!/usr/bin/env python3
"""test_first_fight.py -- a first fight: a fighter made an enemy in the combat set-up, hunted down and destroyed.

The player opens Ships and regions -> Combat setup, sets the scatter to
5 000 m, picks jackal.spa for the other ship in the open dialog (whose list
must show the ship files), ticks "is enemy" and closes the window; the
engagement starts again with the fighter coming for the hornet. The player
targets it with Enter, picks the torpedo tube, turns the nose onto its yellow
marker with the keypad and fires while the target box reads IN TORP RANGE and
not DANGER CLOSE. The HUD must show the torpedo on its way, a fireball must
fill the view where the fighter was, and its markers must leave the HUD.
The region is a single hoop so that Enter can only target the fighter.

The machine may be slow: every wait is for a state seen on the screen, with a
bounded time; the pilot looks at the screen straight from the X server and
steers by what it sees, so a slow frame only makes it take longer. A lost
engagement (the fighter shoots back) is dismissed and fought again.
Screenshots are kept under $ORBRIX_ARTIFACTS/first_fight (default
e2e-artifacts/first_fight); ORBRIX_E2E_TRACE=1 also prints and keeps the
pilot's looks.
"""
import os
import sys
import time

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orbrix_e2e import OrbrixGame, check, diff_px, finish, grab_root, menu_bar, region, require_display, \
    WIN_ALERT, WIN_FLIGHT  # noqa: E402
from test_interface import item_y  # noqa: E402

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
CURRENT = "agamemnon.spa"   # the other ship of a fresh install
FIGHT_SECONDS = 240
TRACE = os.environ.get("ORBRIX_E2E_TRACE") == "1"   # the pilot's every look, for tuning

def light_px(a):
    return int((a.max(axis=2) > 120).sum())


class Game:
    def __init__(self, hoop_only=True, art=None, level=None):
        def prepare(folder):
            if hoop_only:
                with open(os.path.join(folder, "Orbrix Resources", "regions", "default.reg"), "w") as f:
                    f.write("I\n1 version  -- one hoop: nothing to target but the other ship\n"
                            "HOOP 0 0 -400 0 0 0 100\nEND\n")
            if level:
                # The difficulty kept from an earlier game (a fresh install plays at Cadet).
                with open(os.path.join(folder, "Orbrix Resources", "Preferences", "Orbrix Difficulty.txt"), "w") as f:
                    f.write("difficulty %s\n" % level)
        self.art = art or ART
        self.g = OrbrixGame(prepare=prepare)
        self.g.wait_for_log("lowest free text index=", timeout=120)
        self.bar = menu_bar(self.g)
        self.shots = 0

    def shot(self, name=None):
        im = self.g.screenshot()
        if name:
            self.shots += 1
            im.save(os.path.join(self.art, "%02d_%s.png" % (self.shots, name)))
        return np.asarray(im).astype(np.int16)

    def click(self, lx, ly):
        """Click, and wait until two frames have drawn what it did."""
        self.g.click_logical(lx, ly)
        self.g.wait_frames(2)

    def park_mouse(self):
        self.g.move(900, 400)
        self.g.wait_frames(1)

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
        self.click((x1 + x2) / 2, 759)
        self.click(x1 + 30, item_y(idx, items))
        self.park_mouse()

    def close(self):
        try:
            self.g.terminate(30)
        finally:
            self.g.cleanup()


def choose_enemy(game, flight, scatter_steps=4):
    """The README's combat set-up; scatter_steps clicks raise the scatter
    distance by 1 000 m each (0 leaves it at the 1 000 m a fresh install has)."""
    combat_box = lambda a: region(a, COMBAT_X, COMBAT_Y, COMBAT_X + 520, COMBAT_Y + COMBAT_DY)
    game.menu(COMBAT_SETUP)
    combat, _ = game.wait_for("the combat set-up window opens",
                              lambda a: diff_px(combat_box(flight), combat_box(a)) > 20000, name="combat_setup")
    # A longer scatter (5 000 m) gives time to turn onto the fighter before it
    # is in range: it then comes head on, and head on it hardly moves on the HUD.
    if scatter_steps:
        scatter = lambda a: region(a, COMBAT_X + 150, COMBAT_Y + 215, COMBAT_X + 220, COMBAT_Y + 235)
        for _ in range(scatter_steps):
            game.click(COMBAT_X + SCATTER_THOUSANDS_X, COMBAT_Y + SCATTER_UP_Y)
        game.park_mouse()
        combat, _ = game.wait_for("the scatter distance goes up to 5 000 m",
                                  lambda a: diff_px(scatter(combat), scatter(a)) > 6, name="scatter_5000")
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
    # The list is sorted by name and opens centred on the row's current file
    # (the agamemnon); a click on a name c rows away brings it to the centre.
    # The letters of row c stand 3 units under the row's line and reach 8 up.
    ships = sorted(n for n in os.listdir(os.path.join(game.g.resources, "spaceships"))
                   if n.endswith(".spa"))
    current = ships.index(CURRENT) if CURRENT in ships else len(ships) // 2
    c = ships.index(ENEMY) - current
    if c != 0:
        game.click(DIALOG_X + LIST_LX + 100, DIALOG_Y + LIST_LY - 10 * c + 2)
    game.shot("jackal_chosen")
    game.click(DIALOG_X + DIALOG_DX - 70, DIALOG_Y + 32)   # Open
    game.park_mouse()
    chosen, _ = game.wait_for("the chosen file replaces the agamemnon in the ship's row",
                              lambda a: diff_px(name_box(combat), name_box(a)) > 150, name="jackal_in_row")

    tick = lambda a: region(a, COMBAT_X + 432, COMBAT_Y + SHIP_ROW_Y - 4, COMBAT_X + 448, COMBAT_Y + SHIP_ROW_Y + 12)
    game.click(COMBAT_X + 440, COMBAT_Y + SHIP_ROW_Y + 4)
    game.park_mouse()
    game.wait_for('"is enemy" is ticked', lambda a: diff_px(tick(chosen), tick(a), 30) > 10, name="is_enemy")

    game.click(COMBAT_X + 12, COMBAT_Y + COMBAT_DY - 10)
    game.g.move(512, 700)
    game.wait_for("closing the window goes back to the flight",
                  lambda a: diff_px(combat_box(combat), combat_box(a)) > 20000, name="back_to_flight")
    return True


class Grabber:
    """Pictures of the window straight from the X server (the harness's
    XGetImage grabber): the pilot must look several times a second, and a
    screenshot tool takes most of a second on a busy machine."""

    def __init__(self, game):
        self.geometry = game.g.window_geometry()

    def __call__(self):
        """The window as an int16 RGB array (rows top down)."""
        return np.asarray(grab_root(*self.geometry), dtype=np.int16)

    def close(self):
        pass


def frame_at(m):
    """Centre of the first 10 x 10 frame outline in a pixel mask: a corner with
    eight pixels running right and eight running up (the outline's bottom
    left is its one whole corner; the plan's squares are 4 x 4, text strokes
    shorter)."""
    run = 8
    right = m.copy()
    up = m.copy()
    for k in range(1, run):
        right[:, :W - k] &= m[:, k:]
        right[:, W - k:] = False
        up[k:, :] &= m[:H - k, :]
        up[:k, :] = False
    ys, xs = np.nonzero(right & up)
    if len(xs) == 0:
        return None
    return float(xs[0]) + 5, float(ys[0]) - 5


def target_markers(a):
    """Image centres of the target's forward (yellow) and reverse (orange)
    frames, each None when not found. The frames are drawn at alpha 0.6 and
    darkened further under the target box, so only the hue is sure."""
    r, g, b = a[..., 0], a[..., 1], a[..., 2]
    warm = (r > 90) & (b * 10 < r * 3)
    yellow = warm & (g > r - 25)          # a green HUD line crossing it only adds green
    orange = warm & (g * 10 > r * 3) & (g * 10 < r * 7)
    return frame_at(yellow), frame_at(orange)


def box_line(a, m, left):
    """Full-yellow pixels of the target box's bottom line: "  IN TORP RANGE" in
    its left half, " IN LASER RANGE" in its right half. The box sits beside the
    forward marker, on its right when it fits, else on its left. Inside the
    blast radius the left slot says "  DANGER CLOSE" in red."""
    x, y = int(m[0]), int(m[1])
    best = 0
    for bx in (x + 18, x - 322):   # the box's text starts here, right or left of the marker
        x1 = bx if left else bx + 152
        box = a[y + 6:y + 20, max(0, x1):max(0, x1 + 100)]
        r, g, b = box[..., 0], box[..., 1], box[..., 2]
        best = max(best, int(((r > 200) & (g > 200) & (b < 80)).sum()))
    return best


def torpedo_readout(a):
    """Green pixels of "torp dis =" / "torp time=" in the HUD's bottom right,
    shown while a torpedo is on its way."""
    box = a[H - 40:H - 12, 895:1010]
    r, g, b = box[..., 0], box[..., 1], box[..., 2]
    return int(((g > 150) & (r < 100) & (b < 100)).sum())


def fiery_px(a, at, half=80):
    """Orange-to-brown pixels of an explosion around an image point."""
    x, y = int(at[0]), int(at[1])
    view = a[max(0, y - half):y + half, max(0, x - half):x + half]
    r, g, b = view[..., 0], view[..., 1], view[..., 2]
    return int(((r > 100) & (r > g + 25) & (r > b + 50)).sum())


def inside(m, margin=25):
    return m is not None and margin < m[0] < W - margin and margin < m[1] < H - margin


def pulse(game, keys_secs):
    """Holds each keypad key for its own time, all starting together."""
    if not keys_secs:
        return
    for k, _ in keys_secs:
        game.g.key_down(k)
    t0 = time.time()
    for k, secs in sorted(keys_secs, key=lambda ks: ks[1]):
        time.sleep(max(0.0, t0 + secs - time.time()))
        game.g.key_up(k)


def player_destroyed(game):
    return game.g.error_log().count("Your ship destroyed!")


def fly_and_fire(game):
    """The player targets the fighter with Enter, picks the torpedo tube,
    turns onto the yellow marker with the keypad and fires a torpedo while
    the target box says IN TORP RANGE and not DANGER CLOSE (its blast reaches
    2 000 m). The torpedo homes in and blows up by the fighter, which goes
    up in flames and leaves the HUD five seconds later.

    The fighter charges and shoots back; a lost engagement (the destruction
    alert) is dismissed and fought again from its fresh start."""
    game.g.key("Tab")   # the key list off: it covers the view
    game.g.wait_frames(2)
    grab = Grabber(game)
    deadline = time.time() + FIGHT_SECONDS
    deaths = deaths0 = player_destroyed(game)
    armed = False
    aligned = launches = readouts = 0
    last_launch = 0.0
    aftermath = []
    blaze = fire_before = 0
    aim = None
    last_seen = 0.0
    gone = False
    looks = 0
    while time.time() < deadline and game.g.running():
        if player_destroyed(game) > deaths:
            deaths = player_destroyed(game)
            game.shot("hornet_destroyed")
            game.g.wait_top_window(WIN_ALERT, 30)
            game.g.key("Return")   # the alert's button; the engagement starts again
            game.g.wait_top_window(WIN_FLIGHT, 30)
            armed = False
            last_seen = 0.0
            continue
        if not armed:
            # Enter targets the ship nearest the nose; the arrows step from
            # the first laser (slot 0) down to the torpedo tube (slot 2).
            game.g.key("Return")
            game.g.key("Down", "Down")
            game.g.wait_frames(2)
            targets = [ln for ln in game.g.error_log().splitlines() if ln.startswith("target: ")]
            armed = bool(targets) and targets[-1] == "target: ship 1 of 2"
            continue
        a = grab()
        looks += 1
        if launches and aim:
            # The fireball is where the fighter was last seen; far away it is
            # small, so it is measured against the same spot before the launch.
            fire = fiery_px(a, aim) - fire_before
            if fire > blaze:
                blaze = fire
                Image.fromarray(a.astype(np.uint8)).save(os.path.join(ART, "fireball.png"))
        if last_launch and len(aftermath) < 8 and time.time() - last_launch > 1.0 + len(aftermath):
            # The torpedo's flight and what follows, a picture a second.
            aftermath.append(a)
            Image.fromarray(a.astype(np.uint8)).save(os.path.join(ART, "after_launch_%d.png" % len(aftermath)))
        if torpedo_readout(a) > 30:
            readouts += 1
            if readouts in (1, 8):
                game.shot("torpedo_away")
        m, rev = target_markers(a)
        if m is None and rev is None:
            # The markers leave only with their ship, five seconds after its
            # fatal hit; a flash behind a frame may hide them for a moment.
            if last_seen and time.time() - last_seen > 4 and player_destroyed(game) == deaths:
                gone = True
                game.shot("fighter_gone")
                break
            time.sleep(0.2)
            continue
        last_seen = time.time()
        if inside(m):
            aim = m
        if inside(m) or (m is not None and not inside(rev)):
            dx, dy = m[0] - W / 2, m[1] - H / 2
        else:
            # Behind: turn away from the reverse marker, at full rate.
            dx, dy = W / 2 - rev[0], H / 2 - rev[1]
            k = 400.0 / max(abs(dx), abs(dy), 1.0)
            dx, dy = dx * k, dy * k
        torp_window = inside(m) and box_line(a, m, left=True) > 40
        if TRACE:
            print("%d forward %s reverse %s torpedo window %s" % (looks, m, rev, torp_window), flush=True)
            if looks % 5 == 0:
                Image.fromarray(a.astype(np.uint8)).save(os.path.join(ART, "trace_%04d.png" % looks))
        if inside(m) and abs(dx) < 30 and abs(dy) < 30:
            aligned += 1
            if torp_window and time.time() - last_launch > 3.0:
                if not launches:
                    fire_before = fiery_px(a, m)
                game.g.key("space")
                last_launch = time.time()
                aftermath = []
                launches += 1
                game.shot("torpedo_fired")
        keys = []
        if abs(dx) >= 6:
            keys.append(("KP_9" if dx > 0 else "KP_7", min(0.3, 0.04 + abs(dx) / 300.0)))
        if abs(dy) >= 6:
            keys.append(("KP_2" if dy < 0 else "KP_8", min(0.3, 0.04 + abs(dy) / 300.0)))
        pulse(game, keys)
    grab.close()
    print("aligned %d times, %d torpedoes, torpedo readout seen %d times, fighter gone: %s, hornet lost %d times"
          % (aligned, launches, readouts, gone, player_destroyed(game) - deaths0), flush=True)
    check(aligned > 0, "the keypad brings the fighter's marker onto the nose")
    check(readouts > 0, "a torpedo is on its way: the HUD shows its distance and time")
    check(blaze > 80, "the torpedo hits: a fireball where the fighter was (%d more fire-coloured pixels)" % blaze)
    check(gone, "the fighter is destroyed: its markers leave the HUD five seconds later")


def run():
    os.makedirs(ART, exist_ok=True)
    # The full-strength fighter, from anywhere round the hornet: the cadet's
    # fight, ahead and held fire, has a script of its own.
    game = Game(level="Ace")
    try:
        flight, _ = game.wait_for("the flight starts with the HUD", lambda a: light_px(a) > 2000, timeout=90,
                                  name="start")
        if not choose_enemy(game, flight):
            return
        fly_and_fire(game)
        check(game.g.running(), "the game is still running after the fight")
    finally:
        game.close()


if __name__ == "__main__":
    require_display()
    run()
    finish(ART)
