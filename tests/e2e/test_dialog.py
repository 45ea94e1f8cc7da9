"""test_dialog.py -- the open dialog lists a folder's files with the current one selected, a click on
any part of a name selects that name, and a ship and a region opened by clicking their names are the ones
the game then flies with; saving over an existing ship asks first; a damaged ship is saved only under a
new name."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orbrix_e2e import OrbrixGame, require_display, WIN_FLIGHT, WIN_EDITOR, WIN_ALERT, WIN_SAVEPROMPT, \
    WIN_FILEDLG_SAVE  # noqa: E402
from orbrix_e2e import DIALOG_X, DIALOG_Y, LIST_X, LIST_Y, OPEN_BUTTON, ROW_COLOUR, item_y, listing, menu_bar, \
    open_menu_item, row_pixels, shot_path  # noqa: E402

# The 300 x 166 replace prompt, centred: Replace at (80, 25), Cancel 80 from its right side.
PROMPT_X, PROMPT_Y = 362, 301
PROMPT_REPLACE = (PROMPT_X + 80, PROMPT_Y + 25)
PROMPT_CANCEL = (PROMPT_X + 300 - 80, PROMPT_Y + 25)


def design_lines(path):
    """The lines of a ship file's text form, without its header comment."""
    tools = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
    sys.path.insert(0, tools)
    import spa_tool  # noqa: E402
    with open(path, "rb") as f:
        rec = spa_tool.read_spa(f.read())
    return {line for line in spa_tool.to_text(rec).split("\n") if line and not line.startswith("#")}


def is_row_colour(p):
    return all(abs(p[i] - ROW_COLOUR[i]) < 40 for i in range(3))


def text_rows(img, c):
    """Window pixel rows holding the letters of row c's name, lowest last (the centre row's frame lines,
    which run the whole width of the list, are not letters)."""
    base = LIST_Y - 10 * c - 3   # the letters stand on base and reach 8 units up
    rows = []
    for py in range(768 - base - 8, 768 - base + 1):
        n = sum(1 for px in range(LIST_X + 20, LIST_X + 270) if is_row_colour(img.getpixel((px, py))))
        if 2 <= n < 200:
            rows.append(py)
    return rows


def name_mask(img, c):
    """The shape of row c's name: its letter pixels above the lowest two rows (where the centre row's
    frame may cross), relative to the row."""
    base = LIST_Y - 10 * c - 3
    return frozenset((px, k) for k in range(2, 8) for px in range(LIST_X + 20, LIST_X + 270)
                     if is_row_colour(img.getpixel((px, 768 - base - 1 - k))))


def rows_with_names(img, sign):
    """How many rows above (sign -1) or below (sign 1) the centre show a name."""
    return sum(1 for k in range(1, 11) if len(name_mask(img, sign * k)) > 15)


class Dialog(unittest.TestCase):
    open_menu_item = staticmethod(open_menu_item)

    def wait_rows(self, game, name, timeout=40):
        """Wait until the dialog shows names above and below its centre row; returns the screenshot."""
        deadline = time.time() + timeout
        img = None
        while time.time() < deadline:
            img = game.screenshot()
            if row_pixels(img, -1) > 15 and row_pixels(img, 1) > 15:
                break
            time.sleep(0.5)
        img.save(shot_path(game, name))
        return img

    def save_as(self, game, bar, name):
        self.open_menu_item(game, bar, 303)
        game.wait_top_window(WIN_FILEDLG_SAVE)
        game.key(*(["BackSpace"] * 40), delay_ms=20)
        game.type_text(name)
        game.wait_frames(2)
        game.key("Return")

    def pick(self, game, names, current, wanted):
        """Click the wanted name (its row moves to the centre; the current file is there first), then Open."""
        c = names.index(wanted) - names.index(current)
        game.click_logical(LIST_X + 80, LIST_Y - 10 * c + 2)
        game.wait_frames(2)
        game.click_logical(*OPEN_BUTTON)

    def flying(self, game):
        """Wait for the flight view; answers the menu bar."""
        game.wait_for_log("lowest free text index=", timeout=90)
        game.wait_top_window(WIN_FLIGHT, 90)
        return menu_bar(game)

    def test_a_click_anywhere_on_a_name_selects_it(self):
        with OrbrixGame() as game:
            bar = self.flying(game)
            game.move(900, 100)
            ships = listing(os.path.join(game.resources, "spaceships"), ".spa")
            self.assertLessEqual(len(ships), 11, "every name must be in view at once")
            current = ships.index("hornet.spa")
            self.assertNotEqual(current, len(ships) // 2, "the middle entry would pass for the current one")

            # File -> Open ship opens on the ship flown, not on the middle entry.
            self.open_menu_item(game, bar, 300)
            shown = self.wait_rows(game, "dialog_current_ship.png")
            self.assertEqual(rows_with_names(shown, -1), current, "the ship flown is not the one selected")
            self.assertEqual(rows_with_names(shown, 1), len(ships) - 1 - current)

            # Every name's shape, and the rows its letters cover, from the opening view.
            masks = {i: name_mask(shown, i - current) for i in range(len(ships))}
            letters = {i: text_rows(shown, i - current) for i in range(len(ships))}
            self.assertEqual(len(set(masks.values())), len(ships), "two names drawn alike")

            def centre_shows(i, timeout=20):
                deadline = time.time() + timeout
                while time.time() < deadline:
                    if name_mask(game.screenshot(), 0) == masks[i]:
                        return True
                    time.sleep(0.3)
                return False

            # Each name clicked on its lowest and on its highest row of letters, from far and near rows.
            centre = current
            lower_pass = [0, 7, 1, 6, 2, 5, 3, 4]
            upper_pass = [7, 0, 6, 1, 5, 2, 4, 3]
            for half, order in (("lower", lower_pass), ("upper", upper_pass)):
                for i in [k for k in order if k < len(ships)]:
                    if i == centre:
                        continue
                    # The list has moved by (current - centre) rows since the opening view.
                    rows = [r + 10 * (current - centre) for r in letters[i]]
                    py = max(rows) if half == "lower" else min(rows)
                    game.click(LIST_X + 60, py)
                    self.assertTrue(centre_shows(i), "a click on the %s half of %s did not select it"
                                    % (half, ships[i]))
                    centre = i
                    game.move(900, 100)
            game.screenshot(save_as=shot_path(game, "dialog_after_clicks.png"))
            game.click_logical(DIALOG_X + 70, DIALOG_Y + 32)   # Cancel
            self.assertEqual(game.close(), 0, game.stderr)

    def test_open_ship_and_region_by_name(self):
        with OrbrixGame() as game:
            bar = self.flying(game)
            game.move(900, 400)

            ships = listing(os.path.join(game.resources, "spaceships"), ".spa")
            self.assertIn("orion.spa", ships)
            self.open_menu_item(game, bar, 300)
            shown = self.wait_rows(game, "dialog_ships.png")
            # The rows next to the centre hold names, not an empty box.
            self.assertGreater(row_pixels(shown, -1), 15, "the dialog lists no ship above the selection")
            self.assertGreater(row_pixels(shown, 1), 15, "the dialog lists no ship below the selection")
            self.pick(game, ships, "hornet.spa", "orion.spa")
            game.wait_for_log("menu command 300 done")
            # Opened again, the dialog shows the ship now flown.
            self.open_menu_item(game, bar, 300)
            shown = self.wait_rows(game, "dialog_ships_again.png")
            self.assertEqual(rows_with_names(shown, -1), ships.index("orion.spa"))
            game.click_logical(DIALOG_X + 70, DIALOG_Y + 32)   # Cancel
            game.wait_top_window(WIN_FLIGHT)

            regions = listing(os.path.join(game.resources, "regions"), ".reg")
            self.assertIn("comet_run.reg", regions)
            self.open_menu_item(game, bar, 305)
            shown = self.wait_rows(game, "dialog_regions.png")
            self.assertGreater(row_pixels(shown, -1), 15, "the dialog lists no region above the selection")
            self.pick(game, regions, "default.reg", "comet_run.reg")
            game.wait_for_log("menu command 305 done")

            # The design in memory is orion's: saved under a new name, every
            # design line of orion's file is in it (a save adds the values the
            # game derives from the design, such as masses and sizes).
            self.save_as(game, bar, "orioncopy")
            copy = os.path.join(game.resources, "spaceships", "orioncopy.spa")
            deadline = time.time() + 40
            while time.time() < deadline and not os.path.exists(copy):
                time.sleep(0.3)
            self.assertTrue(os.path.exists(copy), "the ship could not be saved for comparison")
            game.wait_for_log("menu command 303 done")   # and the file closed
            ships_dir = os.path.join(game.resources, "spaceships")
            copied = design_lines(copy)
            self.assertEqual(design_lines(os.path.join(ships_dir, "orion.spa")) - copied, set(),
                             "the ship flown is not the one picked in the dialog")
            self.assertNotEqual(design_lines(os.path.join(ships_dir, "hornet.spa")) - copied, set())

            # Saving under that name again asks first; keeping the file leaves it alone.
            os.utime(copy, (1000000000, 1000000000))
            self.save_as(game, bar, "orioncopy")
            game.wait_top_window(WIN_SAVEPROMPT)
            game.screenshot(save_as=shot_path(game, "replace_prompt.png"))
            game.click_logical(*PROMPT_CANCEL)
            game.wait_top_window(WIN_FILEDLG_SAVE)   # back in the dialog, nothing written
            self.assertEqual(os.path.getmtime(copy), 1000000000, "the save wrote over the file without asking")
            game.click_logical(DIALOG_X + 70, DIALOG_Y + 32)   # the dialog's own Cancel
            game.wait_top_window(WIN_FLIGHT)
            self.save_as(game, bar, "orioncopy")
            game.wait_top_window(WIN_SAVEPROMPT)
            game.click_logical(*PROMPT_REPLACE)
            deadline = time.time() + 40
            while time.time() < deadline and os.path.getmtime(copy) == 1000000000:
                time.sleep(0.3)
            self.assertNotEqual(os.path.getmtime(copy), 1000000000, "Replace did not save")

            self.assertEqual(game.close(), 0, game.stderr)
            # The preferences record the ship and region the game had loaded.
            with open(os.path.join(game.resources, "Preferences", "Orbrix.prf"), "rb") as f:
                prefs = f.read()
            self.assertIn(b"comet_run.reg\0", prefs, "the region picked in the dialog was not loaded")
            # The ship's name as the prompts show it is that of the file written, extension and all.
            self.assertIn(b"orioncopy.spa\0", prefs, "the saved ship is not named as its file")


def bright_columns(img, x1, x2, y1, y2):
    """How many window columns between logical x1..x2 hold light (label) pixels in logical rows y1..y2."""
    return sum(1 for x in range(x1, x2)
               if any(min(img.getpixel((x, 768 - y))) > 150 for y in range(y1, y2)))


class DamagedShip(unittest.TestCase):
    def test_quitting_saves_a_stand_in_design_only_under_a_new_name(self):
        def truncate_hornet(folder):
            with open(os.path.join(folder, "Orbrix Resources", "spaceships", "hornet.spa"), "r+b") as fh:
                fh.truncate(70000)

        with OrbrixGame(prepare=truncate_hornet) as game:
            game.wait_for_log("I could not load the ship file!", timeout=120)
            game.wait_top_window(WIN_ALERT, 90)
            game.key("Return")   # the warning; the default design flies
            game.wait_top_window(WIN_FLIGHT, 90)
            bar = menu_bar(game)
            ships = os.path.join(game.resources, "spaceships")

            # A click in the editor makes the design one with changes to save.
            x1, x2, _, items = bar[1]
            game.click_logical((x1 + x2) / 2, 759)
            game.wait_frames(2)
            game.click_logical(x1 + 30, item_y(next(k for k, (c, _) in enumerate(items) if c == 301), items))
            game.wait_top_window(WIN_EDITOR)
            game.click_logical(12 + 62, 9 + 750 - 38)    # the View tab
            game.wait_frames(2)
            game.click_logical(12 + 16, 9 + 750 - 10)    # the close box
            game.wait_top_window(WIN_FLIGHT)

            # File -> Quit asks, and offers only "Save ship as...": its label lights
            # some 46 columns, "Save" under 20.
            open_menu_item(game, bar, 316)
            deadline = time.time() + 40
            width = 0
            while time.time() < deadline and width < 35:
                prompt = game.screenshot()
                width = bright_columns(prompt, PROMPT_X + 10, PROMPT_X + 160, PROMPT_Y + 54, PROMPT_Y + 66)
                time.sleep(0.5)
            prompt.save(shot_path(game, "damaged_quit_prompt.png"))
            self.assertGreaterEqual(width, 35, "the save prompt offers Save, which would write over the damaged file")

            game.click_logical(PROMPT_X + 80, PROMPT_Y + 60)
            self.assertGreater(row_pixels(Dialog.wait_rows(self, game, "damaged_save_as.png"), 1), 15,
                               "no save dialog came up")
            game.key(*(["BackSpace"] * 40), delay_ms=20)
            game.type_text("rescued")
            game.key("Return")
            rescued = os.path.join(ships, "rescued.spa")
            self.assertEqual(game.wait_exit(60), 0, "the game did not quit after saving:\n" + game.stderr)
            self.assertEqual(os.path.getsize(rescued), 143141)
            self.assertEqual(os.path.getsize(os.path.join(ships, "hornet.spa")), 70000,
                             "the damaged file was written over")


if __name__ == "__main__":
    require_display()
    unittest.main()
