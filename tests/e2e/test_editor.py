"""test_editor.py -- a designer opens the ship editor from the menu, looks at every tab, adds a wing and sizes
it, turns a main engine into a pulse drive with more thrust, saves under a new name, deletes the wing and takes
it back with Control+Z, quits; then starts again, opens the design with the file dialog, checks it reloads to
the same bytes, closes the editor and flies it.

Screenshots go to $ORBRIX_SHOTS when set (to look at them), else into the game's temporary folder.
"""

import os
import shutil
import sys
import tempfile
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
from orbrix_e2e import OrbrixGame, require_display, wait_until, WIN_EDITOR, WIN_FLIGHT  # noqa: E402
from orbrix_e2e import item_y, menu_bar, row_pixels, shot_path  # noqa: E402
import spa_tool  # noqa: E402

# The editor window is 1000 x 750, centred on the 1024 x 768 logical screen.
ED_X, ED_Y, ED_W, ED_H = 12, 9, 1000, 750
# The file dialogs are 341 x 484, centred.
DLG_X, DLG_Y, DLG_W, DLG_H = 342, 142, 341, 484
LIST_X, LIST_Y = 20, DLG_H - 210   # centre row of the dialog's file list

PREVIEW = (ED_X + 40, ED_Y + 120, ED_X + ED_W - 40, ED_Y + 590)   # inside the preview panel, logical
TAB_NAMES = ["view", "thrusters", "engines", "tanks", "parts", "stab_aug", "mass", "weapons"]
WING = 8
ORION = 6
QUIT = 316   # File -> Quit


def crop(img, x1, y1, x2, y2):
    """Logical rectangle (origin bottom left) of a 1024 x 768 window image."""
    return img.crop((int(x1), 768 - int(y2), int(x2), 768 - int(y1)))


def diff_pixels(a, b, tol=30):
    pa = np.asarray(a.convert("RGB"), dtype=np.int16)
    pb = np.asarray(b.convert("RGB"), dtype=np.int16)
    return int((np.abs(pa - pb).max(axis=2) > tol).sum())


def green_mask(img):
    p = np.asarray(img.convert("RGB"), dtype=np.int16)
    r, g, b = p[..., 0], p[..., 1], p[..., 2]
    return (g > 90) & (g > r + 50) & (g > b + 50)


def green_pixels(img):
    return int(green_mask(img).sum())


def meter_fill(img):
    """Pixels of the G-meter's bar: drawn at a quarter's alpha, so over space a
    dark green, well clear of red and blue (the bright test above misses it
    and counts only the hoop outlines that happen to cross the meter)."""
    p = np.asarray(img.convert("RGB"), dtype=np.int16)
    r, g, b = p[..., 0], p[..., 1], p[..., 2]
    return int(((g > 30) & (g > r + 20) & (g > b + 20)).sum())


def differing_fields(a, b):
    """Names of the record fields whose bytes differ between two ship files."""
    names = []
    for name, (off, sec, kind, width) in spa_tool.LAYOUT.items():
        size = (1 if kind == "c" else 4) * width * spa_tool.COUNTS[sec]
        if a[off:off + size] != b[off:off + size]:
            names.append(name)
    return names


def parts_of(rec, kind):
    return [p for p in range(500) if spa_tool.geti(rec, "prt_type", p) == kind]


def descrip(rec, p):
    o = spa_tool.slot_offset("prt_descrip", p)
    return rec[o:o + 150].split(b"\0", 1)[0].decode("ascii", "replace")


class Designer:
    """The game as a ship designer uses it."""

    def __init__(self, game, test):
        self.g = game
        self.t = test
        self.bar = menu_bar(game)

    def ed(self, x, y):
        """Click at a point of the editor window (window units, origin bottom left)."""
        self.g.click_logical(ED_X + x, ED_Y + y)
        self.g.wait_frames(3)

    def menu(self, title_index, code):
        x1, x2, _, items = self.bar[title_index]
        self.g.click_logical((x1 + x2) / 2, 759)
        self.g.wait_frames(3)
        k = next(i for i, (c, _) in enumerate(items) if c == code)
        self.g.click_logical(x1 + 30, item_y(k, items))
        if code != QUIT:   # the game ends: no frames to wait for
            self.g.wait_frames(3)

    def tab(self, t):
        self.ed(62 + 88 * t, ED_H - 38)

    def digit_up(self, x, y, cell, times=1):
        for _ in range(times):
            self.ed(x + 10 * cell + 5, y + 10)

    def close_editor(self):
        self.ed(16, ED_H - 10)   # the close box
        self.g.wait_top_window(WIN_FLIGHT, 30)

    def shot(self, name):
        return self.g.screenshot(save_as=shot_path(self.g, name))

    def wait_file(self, path, since=0, timeout=30):
        """Wait until the game has written the whole ship file, later than `since` (ns)."""
        def written():
            try:
                st = os.stat(path)
            except OSError:
                return False, None
            return st.st_mtime_ns > since and st.st_size == 143141, None
        if not wait_until(written, timeout, 0.05)[0]:
            self.t.fail("%s was not written" % path)

    def save_as(self, name):
        self.menu(0, 303)
        self.g.key(*(["BackSpace"] * 40), delay_ms=20)
        self.g.type_text(name)
        self.g.wait_frames(2)
        self.g.key("Return")
        path = os.path.join(self.g.resources, "spaceships", name + ".spa")
        self.wait_file(path)
        self.g.wait_top_window(WIN_FLIGHT, 30)
        return path

    def save(self, path):
        before = os.stat(path).st_mtime_ns
        self.menu(0, 302)
        self.wait_file(path, since=before)

    def read(self, path):
        with open(path, "rb") as f:
            return f.read()


def hud_status(img):
    """The bottom left of the cockpit view: "ARTIFICIAL STABILITY ON/OFF" and "THROTTLE: x.xx" (pixels)."""
    return img.crop((0, 718, 220, 750))


def yellow_pixels(img):
    return sum(1 for r, g, b in img.getdata() if r > 150 and g > 150 and b < 80)


class Editor(unittest.TestCase):
    def test_fresh_editor_keeps_its_keys_and_takes_typed_values(self):
        with OrbrixGame() as game:
            game.wait_for_log("lowest free text index=", timeout=90)
            game.wait_top_window(WIN_FLIGHT, 90, frames=3)
            d = Designer(game, self)
            game.move(900, 400)
            status = hud_status(d.shot("editor_keys_flight_before.png"))
            self.assertGreater(green_pixels(status), 100, "no throttle and stability readout to compare")

            # A fresh editor (its Parts tab never visited): throttle, pause and
            # stability keys stay in it.
            d.menu(1, 301)
            game.wait_top_window(WIN_EDITOR, 30)
            game.key("5", "p", "s")
            game.wait_frames(3)

            # Typed values: a signed one on the View tab, one with decimals on Stab Aug.
            d.ed(200 + 15, 665 + 4)        # long viewpoint location: its digits
            game.key("minus", "1", "2", "Return")
            d.tab(5)
            d.ed(460 + 15, 665 + 4)        # stability augmentation: roll
            game.key("1", "period", "2", "5", "Return")
            game.move(5, 5)
            game.wait_frames(3)
            typed = crop(d.shot("editor_typed_gain.png"), ED_X + 450, ED_Y + 650, ED_X + 510, ED_Y + 680)
            d.close_editor()

            def flight_shows():
                img = game.screenshot()
                return green_pixels(hud_status(img)) > 100, img
            ok, after = wait_until(flight_shows, 30)
            after.save(shot_path(game, "editor_keys_flight_after.png"))
            # The green text alone: a rock drifting behind the corner is no change
            # of state, while "0.00" turned "0.50" is a dozen pixels.
            changed = int((green_mask(hud_status(after)) ^ green_mask(status)).sum())
            self.assertEqual(changed, 0,
                             "a key typed in the editor changed the throttle or the stability of the flight")
            self.assertEqual(yellow_pixels(after.crop((430, 210, 600, 250))), 0,
                             "a key typed in the editor paused the flight")

            # Saved, opened again (the dialog opens on the file just saved), saved again: the values stay.
            saved = d.save_as("typed")
            d.menu(0, 300)
            wait_until(lambda: (row_pixels(game.screenshot(), 0) >= 15, None), 30)
            d.shot("editor_typed_reopen_dialog.png")
            d.g.click_logical(DLG_X + DLG_W - 70, DLG_Y + 32)   # Open
            game.wait_top_window(WIN_FLIGHT, 30, frames=3)
            again = d.save_as("typedagain")
            for path in (saved, again):
                rec = spa_tool.read_spa(d.read(path))
                self.assertEqual(spa_tool.getf(rec, "pe_xyz", 0, 2), -12.0, path)
                self.assertAlmostEqual(spa_tool.getf(rec, "P_con"), 1.25, places=5, msg=path)
            d.menu(1, 301)
            d.tab(5)
            game.move(5, 5)
            game.wait_frames(3)
            shown = crop(d.shot("editor_typed_gain_reloaded.png"), ED_X + 450, ED_Y + 650, ED_X + 510, ED_Y + 680)
            self.assertEqual(diff_pixels(shown, typed), 0, "the reloaded field does not show the typed value")
            d.close_editor()
            self.assertEqual(game.close(), 0, game.stderr)

    def test_design_save_reopen_and_fly(self):
        with OrbrixGame() as game:
            game.wait_for_log("lowest free text index=", timeout=90)
            game.wait_top_window(WIN_FLIGHT, 90, frames=3)
            d = Designer(game, self)
            flight = d.shot("editor_flight_before.png")

            # Ships and regions -> Ship editor.
            d.menu(1, 301)
            game.move(5, 5)
            opened = d.shot("editor_opened.png")
            self.assertGreater(diff_pixels(crop(flight, ED_X, ED_Y, ED_X + ED_W, ED_Y + ED_H),
                                           crop(opened, ED_X, ED_Y, ED_X + ED_W, ED_Y + ED_H)), 100000,
                               "the editor window did not open over the flight")

            # Parts: come closer with the preview keys, then add a wing and size it.
            d.tab(4)
            game.key(*(["equal"] * 12), delay_ms=80)
            game.wait_frames(3)
            game.move(5, 5)
            before = d.shot("editor_parts_before_wing.png")
            d.ed(90 + 120 * ((WING - 1) // 2), 75)   # "wings"
            d.ed(90, ED_H - 70)                      # " ADD A NEW ONE "
            row = ED_H - 110
            d.digit_up(445, row, 2)            # half width 1 -> 2 m
            d.digit_up(515, row, 3, times=2)   # half height 1 -> 21 m
            d.digit_up(585, row, 3)            # half length 1 -> 11 m
            d.ed(665 + 5, row + 4)             # its description
            game.type_text("big wing")
            d.ed(950, ED_H - 70)               # a click on nothing ends the typing
            game.move(5, 5)
            game.wait_frames(3)
            after = d.shot("editor_parts_with_wing.png")
            self.assertGreater(diff_pixels(crop(before, *PREVIEW), crop(after, *PREVIEW)), 1500,
                               "the preview did not change when the wing was added and sized")

            # Engines: the first main engine becomes a pulse drive with 100 kN more thrust.
            d.tab(2)
            first = ED_H - 83
            d.ed(140, first + 4)                       # open the type list of engine slot 10
            d.ed(140, first - 12 * (ORION - 5) + 6)    # "Orion drive", one below "gas core ..."
            d.digit_up(400, first, 4)                  # thrust +100,000 N
            game.move(5, 5)
            game.wait_frames(2)

            # Every tab, as the player sees it.
            tabs = []
            for t, name in enumerate(TAB_NAMES):
                d.tab(t)
                game.move(5, 5)
                game.wait_frames(2)
                tabs.append(d.shot("editor_tab_%d_%s.png" % (t, name)))
            content = [crop(img, ED_X + 20, ED_Y + 20, ED_X + ED_W - 20, ED_Y + ED_H - 60) for img in tabs]
            for i in range(len(content)):
                for j in range(i + 1, len(content)):
                    self.assertGreater(diff_pixels(content[i], content[j]), 500,
                                       "tabs %s and %s look the same" % (TAB_NAMES[i], TAB_NAMES[j]))

            # The menu bar serves the flight view: close the editor, then
            # File -> Save ship as... "mydesign".
            d.close_editor()
            saved = d.save_as("mydesign")
            rec = spa_tool.read_spa(d.read(saved))
            hornet = spa_tool.read_spa(d.read(os.path.join(game.resources, "spaceships", "hornet.spa")))
            base_wings = parts_of(hornet, WING)
            wings = parts_of(rec, WING)
            added = [p for p in wings if p not in base_wings]
            self.assertEqual(len(added), 1, "one more wing expected in the saved design")
            w = added[0]
            self.assertEqual([spa_tool.getf(rec, "prt_dxyz", w, k) for k in range(3)], [2.0, 21.0, 11.0])
            self.assertEqual(descrip(rec, w), "big wing")
            self.assertEqual(spa_tool.geti(rec, "engn_type", 10), ORION)
            self.assertEqual(spa_tool.getf(rec, "engn_ISP", 10), 40000.0)
            self.assertEqual(spa_tool.getf(rec, "engn_thrust", 10), 220000.0)

            # Back in the editor: delete the wing, save: gone. Control+Z in
            # the editor, save: back as it was.
            d.menu(1, 301)
            d.tab(4)
            d.ed(90 + 120 * ((WING - 1) // 2), 75)
            d.ed(90, ED_H - 140)   # "DELETE THIS ONE"
            d.close_editor()
            d.save(saved)
            self.assertEqual(parts_of(spa_tool.read_spa(d.read(saved)), WING), base_wings, "the wing was not deleted")
            d.menu(1, 301)
            # Control held across a frame or two, as a player holds it: a
            # slow software-rendered frame must still see it down.
            game.key_down("ctrl")
            game.wait_frames(2)
            game.key("z")
            game.wait_frames(2)
            game.key_up("ctrl")
            game.wait_frames(2)
            game.move(5, 5)
            d.shot("editor_after_undo.png")
            d.close_editor()
            d.save(saved)
            back = spa_tool.read_spa(d.read(saved))
            self.assertEqual(parts_of(back, WING), wings, "Control+Z did not bring the wing back")
            self.assertEqual(back, rec, "Control+Z did not bring the design back to the saved one")

            # File -> Quit, with nothing left unsaved: no question, a clean exit.
            d.menu(0, QUIT)
            self.assertEqual(game.wait_exit(60), 0, game.stderr)
            kept = os.path.join(tempfile.gettempdir(), "orbrix_editor_design_%d.spa" % os.getpid())
            shutil.copy2(saved, kept)

        def bring_design(folder):
            shutil.move(kept, os.path.join(folder, "Orbrix Resources", "spaceships", "mydesign.spa"))

        with OrbrixGame(prepare=bring_design) as game:
            game.wait_for_log("lowest free text index=", timeout=90)
            game.wait_top_window(WIN_FLIGHT, 90, frames=3)
            d = Designer(game, self)

            # File -> Open ship...: the dialog lists the ship folder by name,
            # the ship flown (hornet) at the centre.
            d.menu(0, 300)
            names = sorted(n for n in os.listdir(os.path.join(game.resources, "spaceships")) if not n.startswith("."))
            centre = names.index("hornet.spa")
            c = names.index("mydesign.spa") - centre   # rows below the centre
            y = LIST_Y - 10 * c
            d.g.click_logical(DLG_X + LIST_X + 60, DLG_Y + y)
            game.wait_frames(3)
            d.shot("editor_open_dialog.png")
            d.g.click_logical(DLG_X + DLG_W - 70, DLG_Y + 32)   # Open
            game.wait_top_window(WIN_FLIGHT, 60, frames=3)

            # The design in memory is the file's, byte for byte: saved again
            # under another name it gives the same file.
            again = d.save_as("reloaded")
            original = spa_tool.read_spa(d.read(os.path.join(game.resources, "spaceships", "mydesign.spa")))
            # Only the ship's wear differs: opening a ship restarts the
            # engagement, which makes it whole (integrity = its overall size).
            reloaded = spa_tool.read_spa(d.read(again))
            self.assertEqual(differing_fields(reloaded, original), ["integrity"],
                             "the reopened design does not save back to the same bytes")
            self.assertEqual(spa_tool.getf(reloaded, "integrity"), spa_tool.getf(reloaded, "size_tot"))

            # The editor shows it; closing the editor hands it to the flight.
            d.menu(1, 301)
            d.tab(4)
            game.move(5, 5)
            game.wait_frames(2)
            d.shot("editor_reopened_parts.png")
            d.close_editor()
            game.move(900, 400)
            still = d.shot("editor_fly_still.png")
            game.key("0")
            # The G-meter at the left edge fills as the engines push the ship...
            g_meter = (5, 108, 45, 618)
            wait_until(lambda: (meter_fill(crop(game.screenshot(), *g_meter))
                                > meter_fill(crop(still, *g_meter)) + 100, None), 30)
            moving = d.shot("editor_fly_full_throttle.png")
            self.assertGreater(meter_fill(crop(moving, *g_meter)), meter_fill(crop(still, *g_meter)) + 100,
                               "the new design does not accelerate under full throttle")
            # ...and the world goes by.
            wait_until(lambda: (diff_pixels(crop(moving, 0, 100, 1024, 740),
                                            crop(game.screenshot(), 0, 100, 1024, 740)) > 3000, None), 30)
            later = d.shot("editor_fly_later.png")
            self.assertGreater(diff_pixels(crop(moving, 0, 100, 1024, 740), crop(later, 0, 100, 1024, 740)), 3000,
                               "the view does not change while the new design flies")
            self.assertTrue(game.running())


if __name__ == "__main__":
    require_display()
    unittest.main()
