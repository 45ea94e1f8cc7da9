"""test_interface.py -- the menu bar opens with the mouse, an alert shows and closes with Enter,
the open dialog cancels, the save dialog saves a typed name, a screenshot is written, and Quit ends the game."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orbrix_e2e import OrbrixGame, require_display, menu_bar, crop_logical, differs, item_y, shot_path, WIN_FLIGHT, \
    WIN_ALERT, WIN_FILEDLG_OPEN, WIN_FILEDLG_SAVE  # noqa: E402


class Interface(unittest.TestCase):
    def test_menus_alert_window_screenshot_and_quit(self):
        with OrbrixGame() as game:
            game.wait_for_log("lowest free text index=", timeout=90)
            game.wait_top_window(WIN_FLIGHT, 90, frames=3)
            bar = menu_bar(game)
            self.assertEqual([t[2] for t in bar], ["File", "Ships and regions", "Windows", "Views", "Screenshot",
                                                   "About"])
            game.move(900, 400)  # away from the bar: no bar is drawn in flight
            game.wait_frames(3)
            before = game.screenshot(save_as=shot_path(game, "flight.png"))

            # The File menu opens with a click on its title.
            fx1, fx2, _, file_items = bar[0]
            game.click_logical((fx1 + fx2) / 2, 759)
            game.wait_frames(3)
            opened = game.screenshot(save_as=shot_path(game, "file_menu.png"))
            self.assertTrue(differs(crop_logical(before, 0, 640, 260, 768), crop_logical(opened, 0, 640, 260, 768)),
                            "clicking File showed no menu")
            # Clicking the title again closes it.
            game.click_logical((fx1 + fx2) / 2, 759)
            game.wait_frames(3)

            # About -> the about box: an alert window in the middle of the screen.
            ax1, ax2, _, about_items = bar[5]
            game.click_logical((ax1 + ax2) / 2, 759)
            game.wait_frames(3)
            game.click_logical(ax1 + 30, item_y(0, about_items))
            log = game.wait_for_log("spaceship design and space combat", timeout=30)
            game.wait_top_window(WIN_ALERT, 30)
            alert = game.screenshot(save_as=shot_path(game, "about_alert.png"))
            mid = (312, 274, 712, 494)  # the 400 x 220 alert window, centred
            self.assertTrue(differs(crop_logical(before, *mid), crop_logical(alert, *mid), 2000), "no alert window drawn")
            self.assertTrue(game.running())

            # Enter closes it and the flight comes back.
            game.key("Return")
            game.wait_top_window(WIN_FLIGHT, 30)
            after = game.screenshot(save_as=shot_path(game, "after_alert.png"))
            self.assertTrue(differs(crop_logical(alert, *mid), crop_logical(after, *mid), 2000), "Enter did not close the alert")

            # File -> Open region... shows the file dialog over the frozen flight; Cancel closes it.
            region_index = next(k for k, (c, _) in enumerate(file_items) if c == 305)
            game.click_logical((fx1 + fx2) / 2, 759)
            game.wait_frames(3)
            game.click_logical(fx1 + 30, item_y(region_index, file_items))
            game.wait_top_window(WIN_FILEDLG_OPEN, 30)
            dialog = game.screenshot(save_as=shot_path(game, "open_region_dialog.png"))
            box = (342, 142, 683, 626)  # the 341 x 484 dialog, centred
            self.assertTrue(differs(crop_logical(after, *box), crop_logical(dialog, *box), 5000), "no file dialog drawn")
            game.click_logical(342 + 70, 142 + 32)  # Cancel
            game.wait_top_window(WIN_FLIGHT, 30)
            closed = game.screenshot(save_as=shot_path(game, "dialog_cancelled.png"))
            self.assertTrue(differs(crop_logical(dialog, *box), crop_logical(closed, *box), 5000), "Cancel left the dialog up")
            self.assertTrue(game.running())

            # File -> Save ship as... : the save dialog takes a typed name and adds the ship extension.
            save_as = next(k for k, (c, _) in enumerate(file_items) if c == 303)
            game.click_logical((fx1 + fx2) / 2, 759)
            game.wait_frames(3)
            game.click_logical(fx1 + 30, item_y(save_as, file_items))
            game.wait_top_window(WIN_FILEDLG_SAVE, 30)
            game.key(*(["BackSpace"] * 40), delay_ms=20)
            game.type_text("wingman")
            game.wait_frames(3)
            game.screenshot(save_as=shot_path(game, "save_dialog.png"))
            game.key("Return")
            saved = os.path.join(game.resources, "spaceships", "wingman.spa")
            deadline = time.time() + 30
            while time.time() < deadline and not os.path.exists(saved):
                time.sleep(0.05)
            self.assertTrue(os.path.exists(saved), "the save dialog did not save wingman.spa: " +
                            str(os.listdir(os.path.join(game.resources, "spaceships"))))
            game.wait_top_window(WIN_FLIGHT, 30)

            # Screenshot -> Take a screenshot writes screenshot_1.bmp into the game folder.
            sx1, sx2, _, shot_items = bar[4]
            game.click_logical((sx1 + sx2) / 2, 759)
            game.wait_frames(3)
            game.click_logical(sx1 + 30, item_y(0, shot_items))
            shot = game.path("screenshot_1.bmp")
            deadline = time.time() + 30
            while time.time() < deadline and not os.path.exists(shot):
                time.sleep(0.05)
            game.wait_frames(3)   # the frame that wrote it has ended
            self.assertTrue(os.path.exists(shot), "no screenshot file")
            self.assertEqual(os.path.getsize(shot), 54 + 1024 * 768 * 3)

            # File -> Quit ends the game normally.
            game.click_logical((fx1 + fx2) / 2, 759)
            game.wait_frames(3)
            quit_index = next(k for k, (c, _) in enumerate(file_items) if c == 316)
            game.click_logical(fx1 + 30, item_y(quit_index, file_items))
            status = game.wait_exit(60)
            self.assertEqual(status, 0, game.stderr)
            self.assertNotIn("file: ", game.error_log(), "a fatal alert was logged")
            self.assertIn("lowest free text index=", log)

    def test_language_chooser_on_first_start_then_french_menus(self):
        def no_language(folder):
            prefs = os.path.join(folder, "Orbrix Resources", "Preferences")
            os.makedirs(prefs, exist_ok=True)
            with open(os.path.join(prefs, "Orbrix Resolution.prf"), "w") as f:
                f.write("I\n740 version\n  1024   768    32     0    -1     1    0.020000    0.020000\n")

        with OrbrixGame(prepare=no_language) as game:
            game.wait_for_log("max texture size :")
            game.wait_top_window(WIN_ALERT, 60)
            chooser = game.screenshot(save_as=shot_path(game, "language_chooser.png"))
            self.assertNotIn("lowest free text index=", game.error_log(), "texts loaded before a language was chosen")
            # The 400 x 220 chooser sits centred at (312, 274); "French" is the radio button at (175, 160).
            game.click_logical(312 + 175, 274 + 164)
            game.wait_frames(3)
            picked = game.screenshot(save_as=shot_path(game, "language_french.png"))
            self.assertTrue(differs(crop_logical(chooser, 312 + 160, 274 + 150, 312 + 190, 274 + 190),
                                    crop_logical(picked, 312 + 160, 274 + 150, 312 + 190, 274 + 190), 20),
                            "the French button did not light up")
            game.key("Return")
            log = game.wait_for_log("lowest free text index=", timeout=90)
            self.assertIn("text/french/Orbrix.txt lowest free text index=", log)
            game.wait_top_window(WIN_FLIGHT, 60)
            game.move(300, 5)  # the bar shows while the mouse is at the top
            game.wait_frames(3)
            game.screenshot(save_as=shot_path(game, "french_bar.png"))
            self.assertEqual(game.close(), 0, game.stderr)
            with open(os.path.join(game.resources, "Preferences", "Orbrix Resolution.prf")) as f:
                fields = f.read().split("\n")[2].split()
            self.assertEqual(fields[4], "1", "the chosen language was not kept")

    def test_fatal_alert_shows_then_ends_the_game(self):
        def broken_texts(folder):
            path = os.path.join(folder, "Orbrix Resources", "text", "english", "Orbrix.txt")
            with open(path) as f:
                lines = f.read().split("\n")
            lines.insert(1, "17 the first seventeen")
            lines.insert(2, "17 the second seventeen")
            with open(path, "w") as f:
                f.write("\n".join(lines))

        with OrbrixGame(prepare=broken_texts) as game:
            log = game.wait_for_log("the first seventeen", timeout=90)
            self.assertIn("file: HL_MENUS, line: ", log)
            self.assertIn("Duplicate string readin! I already have the following loaded into index 17, which is:", log)
            game.wait_top_window(WIN_ALERT, 60)
            shown = game.screenshot(save_as=shot_path(game, "fatal_alert.png"))
            self.assertTrue(game.running(), "the game ended before the player could read the alert")
            mid = (312, 274, 712, 494)
            self.assertGreater(len(set(crop_logical(shown, *mid).getdata())), 8, "no alert window drawn")
            game.key("Return")
            status = game.wait_exit(60)
            self.assertNotEqual(status, 0)
            self.assertGreater(status, 0, "a fatal alert should end with a failure status, not a signal")
            prefs = os.path.join(game.resources, "Preferences", "Orbrix.prf")
            self.assertFalse(os.path.exists(prefs), "preferences were written after a fatal alert")


if __name__ == "__main__":
    require_display()
    unittest.main()
