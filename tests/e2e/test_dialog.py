"""test_dialog.py -- the open dialog lists a folder's files, and a ship and a region opened by clicking
their names are the ones the game then flies with; saving over an existing ship asks first."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orbrix_e2e import OrbrixGame, require_display  # noqa: E402
from test_interface import item_y, menu_bar, shot_path  # noqa: E402

# The 341 x 484 dialog is centred on the logical screen; its name list is the
# 280 x 220 box whose centre row lies 210 units below the dialog's top.
DIALOG_X, DIALOG_Y, DIALOG_W, DIALOG_H = 342, 142, 341, 484
LIST_X, LIST_Y = DIALOG_X + 20, DIALOG_Y + DIALOG_H - 210
OPEN_BUTTON = (DIALOG_X + DIALOG_W - 70, DIALOG_Y + 32)
ROW_COLOUR = (132, 226, 255)   # list rows (colour 40 of the interface image)
# The 300 x 166 replace prompt, centred: Replace at (80, 25), Cancel 80 from its right side.
PROMPT_X, PROMPT_Y = 362, 301
PROMPT_REPLACE = (PROMPT_X + 80, PROMPT_Y + 25)
PROMPT_CANCEL = (PROMPT_X + 300 - 80, PROMPT_Y + 25)


def listing(folder, ext):
    """The names the dialog lists for a folder: sub-folders and files of one kind, by name."""
    names = [n for n in os.listdir(folder) if not n.startswith(".") and
             (os.path.isdir(os.path.join(folder, n)) or n.lower().endswith(ext))]
    return sorted(names, key=lambda n: n.encode())


def design_lines(path):
    """The lines of a ship file's text form, without its header comment."""
    tools = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
    sys.path.insert(0, tools)
    import spa_tool  # noqa: E402
    with open(path, "rb") as f:
        rec = spa_tool.read_spa(f.read())
    return {line for line in spa_tool.to_text(rec).split("\n") if line and not line.startswith("#")}


def row_pixels(img, c):
    """Pixels of list-row colour in row c (0 = centre, positive = lower) of the name list."""
    y_text = LIST_Y - 10 * c - 3
    box = (LIST_X + 18, 768 - (y_text + 9), LIST_X + 240, 768 - (y_text - 2))
    crop = img.crop(box)
    return sum(1 for p in crop.getdata() if all(abs(p[i] - ROW_COLOUR[i]) < 40 for i in range(3)))


class Dialog(unittest.TestCase):
    def open_menu_item(self, game, bar, code):
        x1, x2, _, items = bar[0]
        index = next(k for k, (c, _) in enumerate(items) if c == code)
        game.click_logical((x1 + x2) / 2, 759)
        game.wait(1.5)
        game.click_logical(x1 + 30, item_y(index, items))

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
        game.wait(2)
        game.key(*(["BackSpace"] * 40), delay_ms=20)
        game.type_text(name)
        game.wait(1)
        game.key("Return")

    def pick(self, game, names, wanted):
        """Click the wanted name (its row moves to the centre), then Open."""
        centre = len(names) // 2
        c = names.index(wanted) - centre
        game.click_logical(LIST_X + 80, LIST_Y - 10 * c + 5)
        game.wait(1.5)
        game.click_logical(*OPEN_BUTTON)

    def test_open_ship_and_region_by_name(self):
        with OrbrixGame() as game:
            game.wait_for_log("lowest free text index=", timeout=90)
            game.wait(3)
            bar = menu_bar(game)
            game.move(900, 400)

            ships = listing(os.path.join(game.resources, "spaceships"), ".spa")
            self.assertIn("orion.spa", ships)
            self.assertNotEqual(ships.index("orion.spa"), len(ships) // 2, "orion would already be selected")
            self.open_menu_item(game, bar, 300)
            shown = self.wait_rows(game, "dialog_ships.png")
            # The rows next to the centre hold names, not an empty box.
            self.assertGreater(row_pixels(shown, -1), 15, "the dialog lists no ship above the selection")
            self.assertGreater(row_pixels(shown, 1), 15, "the dialog lists no ship below the selection")
            self.pick(game, ships, "orion.spa")
            game.wait(3)

            regions = listing(os.path.join(game.resources, "regions"), ".reg")
            self.assertIn("comet_run.reg", regions)
            self.open_menu_item(game, bar, 305)
            shown = self.wait_rows(game, "dialog_regions.png")
            self.assertGreater(row_pixels(shown, -1), 15, "the dialog lists no region above the selection")
            self.pick(game, regions, "comet_run.reg")
            game.wait(3)

            # The design in memory is orion's: saved under a new name, every
            # design line of orion's file is in it (a save adds the values the
            # game derives from the design, such as masses and sizes).
            self.save_as(game, bar, "orioncopy")
            copy = os.path.join(game.resources, "spaceships", "orioncopy.spa")
            deadline = time.time() + 40
            while time.time() < deadline and not os.path.exists(copy):
                time.sleep(0.3)
            self.assertTrue(os.path.exists(copy), "the ship could not be saved for comparison")
            game.wait(1)
            ships_dir = os.path.join(game.resources, "spaceships")
            copied = design_lines(copy)
            self.assertEqual(design_lines(os.path.join(ships_dir, "orion.spa")) - copied, set(),
                             "the ship flown is not the one picked in the dialog")
            self.assertNotEqual(design_lines(os.path.join(ships_dir, "hornet.spa")) - copied, set())

            # Saving under that name again asks first; keeping the file leaves it alone.
            os.utime(copy, (1000000000, 1000000000))
            self.save_as(game, bar, "orioncopy")
            game.wait(3)
            game.screenshot(save_as=shot_path(game, "replace_prompt.png"))
            game.click_logical(*PROMPT_CANCEL)
            game.wait(3)
            self.assertEqual(os.path.getmtime(copy), 1000000000, "the save wrote over the file without asking")
            game.click_logical(DIALOG_X + 70, DIALOG_Y + 32)   # the dialog's own Cancel
            game.wait(2)
            self.save_as(game, bar, "orioncopy")
            game.wait(3)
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


if __name__ == "__main__":
    require_display()
    unittest.main()
