"""test_readability.py -- what a player reads in flight: the HUD with its key list, a torpedo's readouts,
the pause banner, the fly-by view, the language chosen from the menu, the planet and the rock."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orbrix_e2e import OrbrixGame, require_display, WIN_ALERT, WIN_FLIGHT  # noqa: E402
from orbrix_e2e import crop_logical, item_y, menu_bar, shot_path  # noqa: E402

YELLOW = (255, 255, 0)   # the pause banner (colour 59)
GREEN = (0, 204, 0)      # HUD readouts (colour 51)
TORPEDO_AND_BLAST_GAME_S = 2 * (5 + 5) + 10   # two ships' flight and blast, and a margin


def count_colour(img, box, colour, tol=40):
    crop = crop_logical(img, *box)
    return sum(1 for p in crop.getdata() if all(abs(p[i] - colour[i]) < tol for i in range(3)))


# The pause banner: centred, 230 units below the top of the screen.
PAUSE_BOX = (512 - 44, 768 - 230 - 6, 512 + 44, 768 - 230 + 14)
# The flight readouts at the bottom left (THROTTLE, MASS-RATIO ...).
READOUT_BOX = (15, 15, 200, 90)


class Readability(unittest.TestCase):
    def wait_until(self, game, test, name, timeout=40):
        """Screenshots until test(img) holds (slow frames under load); returns the last one."""
        deadline = time.time() + timeout
        img = None
        while time.time() < deadline:
            img = game.screenshot()
            if test(img):
                break
            game.wait_frames(1)
        img.save(shot_path(game, name))
        return img

    def menu_item(self, game, bar, menu_index, code):
        x1, x2, _, items = bar[menu_index]
        index = next(k for k, (c, _) in enumerate(items) if c == code)
        game.click_logical((x1 + x2) / 2, 759)
        game.wait_frames(3)
        game.click_logical(x1 + 30, item_y(index, items))

    def test_hud_pause_views_and_language(self):
        with OrbrixGame() as game:
            game.wait_for_log("lowest free text index=", timeout=90)
            game.move(900, 400)
            hud = self.wait_until(game, lambda im: count_colour(im, READOUT_BOX, GREEN) > 100, "hud_keylist.png")
            self.assertGreater(count_colour(hud, READOUT_BOX, GREEN), 100, "no flight readouts on the HUD")
            self.assertEqual(count_colour(hud, PAUSE_BOX, YELLOW), 0, "a pause banner while flying")

            # p pauses, and the screen says so.
            game.key("p")
            paused = self.wait_until(game, lambda im: count_colour(im, PAUSE_BOX, YELLOW) > 30, "paused.png")
            self.assertGreater(count_colour(paused, PAUSE_BOX, YELLOW), 30, "pause shows nothing")
            game.key("p")
            resumed = self.wait_until(game, lambda im: count_colour(im, PAUSE_BOX, YELLOW) == 0, "resumed.png")
            self.assertEqual(count_colour(resumed, PAUSE_BOX, YELLOW), 0, "the banner stays after the pause")

            # Shift+2 is "@", the fly-by view: the HUD goes with the cockpit.
            game.key("shift+2")
            flyby = self.wait_until(game, lambda im: count_colour(im, READOUT_BOX, GREEN) < 20, "flyby.png")
            self.assertLess(count_colour(flyby, READOUT_BOX, GREEN), 20, "@ did not leave the cockpit")
            game.wait_frames(10)
            game.screenshot(save_as=shot_path(game, "flyby_later.png"))
            game.key("w")
            game.wait_frames(4)

            # A torpedo at a target inside its own blast: its readouts while
            # it flies, then the player's ship blown up and watched from outside.
            for _ in range(2):   # one key a frame
                game.key("Down")
                game.wait_frames(2)
            game.key("space")
            game.wait_frames(3)
            game.screenshot(save_as=shot_path(game, "hud_torpedo.png"))
            game.wait_frames(10)
            game.screenshot(save_as=shot_path(game, "death_view.png"))
            # A torpedo bursts at the latest when its five seconds of flight
            # are over, and the blast takes five more before the loss: on the
            # game's clock, which runs once for each of the two ships. When the
            # target had moved out of the blast there is nothing to dismiss.
            destroyed = game.log_within_game_time("Your ship destroyed!", TORPEDO_AND_BLAST_GAME_S)
            if destroyed:
                game.wait_top_window(WIN_ALERT, 30)
                game.key("Return")
                game.wait_top_window(WIN_FLIGHT, 30)

            # Windows > Language... : French, applied at once.
            bar = menu_bar(game)
            self.menu_item(game, bar, 2, 608)
            game.wait_top_window(WIN_ALERT, 30)
            game.screenshot(save_as=shot_path(game, "language_menu_chooser.png"))
            game.click_logical(312 + 175, 274 + 164)   # "French"
            game.wait_frames(3)
            game.key("Return")
            log = game.wait_for_log("text/french/Orbrix.txt lowest free text index=", timeout=60)
            self.assertIn("text/french/", log)
            game.wait_top_window(WIN_FLIGHT, 30)
            # The French File menu and Windows menu, opened from the bar.
            game.click_logical(25, 759)
            game.wait_frames(3)
            game.screenshot(save_as=shot_path(game, "french_file_menu.png"))
            game.click_logical(25, 759)
            game.wait_frames(3)
            game.move(300, 5)
            game.wait_frames(3)
            game.screenshot(save_as=shot_path(game, "french_bar.png"))
            game.move(900, 400)

            # A planet and a rock to look at: the planet-orbit and ringed-rock regions.
            x1, x2, _, items = bar[1]
            for code, name in ((312, "planet.png"), (311, "rock.png")):
                game.click_logical((x1 + x2) / 2, 759)
                game.wait_frames(3)
                random_index = next(k for k, (c, _) in enumerate(items) if c == 1 and k > 2)
                game.click_logical(x1 + 30, item_y(random_index, items))
                game.wait_frames(3)
                # The sub-menu lies over the item that opened it.
                game.click_logical(x1 + 30, item_y(random_index, items) - 12 * (code - 307))
                game.wait_frames(5)   # the region is built within one frame
                game.key("a")
                game.wait_frames(30)   # the chase camera eases in frame by frame
                game.screenshot(save_as=shot_path(game, name))
            self.assertEqual(game.close(), 0, game.stderr)
            with open(os.path.join(game.resources, "Preferences", "Orbrix Resolution.prf")) as f:
                fields = f.read().split("\n")[2].split()
            self.assertEqual(fields[4], "1", "the language chosen from the menu was not kept")


if __name__ == "__main__":
    require_display()
    unittest.main()
