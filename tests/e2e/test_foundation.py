"""test_foundation.py -- the game opens its OpenGL window, runs, takes keys and quits cleanly; bad starts fail cleanly."""

import os
import re
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orbrix_e2e import OrbrixGame, require_display, WIN_ALERT, WIN_FLIGHT  # noqa: E402

REPORT_LINES = [
    "OpenGL Situation:", "OpenGL Vendor    :", "OpenGL Render    :", "OpenGL Version   :",
    "OpenGL Extensions:", "found_opengl_12  :", "found_clamp_SGI  :", "found_clamp_ARB  :",
    "found_mul_tex    :", "found_env_add    :", "found_dis_fog    :", "num_tex_units    :",
    "max_iso_filtering:", "max texture size :",
]


def distinct_colours(img, step=16):
    w, h = img.size
    return {img.getpixel((x, y)) for x in range(0, w, step) for y in range(0, h, step)}


class Foundation(unittest.TestCase):
    def test_runs_takes_keys_and_closes_with_status_zero(self):
        with OrbrixGame() as game:
            log = game.wait_for_log("max texture size :")
            lines = log.splitlines()
            pos = [next((i for i, l in enumerate(lines) if l.startswith(p)), -1) for p in REPORT_LINES]
            self.assertNotIn(-1, pos, "report line missing:\n" + log)
            self.assertEqual(pos, sorted(pos), "report lines out of order")
            self.assertEqual(pos[-1] - pos[0], len(REPORT_LINES) - 1)

            w, h = game.window_size()
            self.assertEqual((w, h), (1024, 768))
            game.wait_top_window(WIN_FLIGHT, 90)
            first = game.screenshot(save_as=game.path("running.png"))
            self.assertGreater(len(distinct_colours(first)), 8, "the window shows a blank screen")

            # Keys of every kind: characters, shifted, Control, arrows, Tab, function keys.
            game.key("p", "p", "Tab", "Tab", "shift+Up", "Down", "F1", "shift+F1", "ctrl+space",
                     "ctrl+space", "bracketright", "Return", "5")
            game.wait_frames(10)
            self.assertTrue(game.running(), "the game ended while taking keys:\n" + game.stderr)
            # The world still moves after the keys (pause was pressed twice).
            later = game.screenshot()
            self.assertNotEqual(first.tobytes(), later.tobytes())

            status = game.close()
            self.assertEqual(status, 0, game.stderr)
            # The normal quit writes the preferences into the game's own copy.
            prefs = os.path.join(game.resources, "Preferences")
            self.assertTrue(os.path.exists(os.path.join(prefs, "Orbrix Resolution.prf")))
            self.assertTrue(os.path.exists(os.path.join(prefs, "Orbrix.prf")))
            self.assertNotIn("file: ", game.error_log(), "a fatal alert was logged")

    def test_sigterm_quits_like_closing_the_window(self):
        with OrbrixGame() as game:
            game.wait_for_log("OpenGL Situation:")
            game.wait_frames(2)
            self.assertEqual(game.terminate(), 0, game.stderr)
            self.assertTrue(os.path.exists(os.path.join(game.resources, "Preferences", "Orbrix.prf")))


def resolution_prefs(width, height, lang=0):
    """A prepare step storing a display mode and language in the resolution preferences."""
    def prepare(folder):
        prf = os.path.join(folder, "Orbrix Resources", "Preferences", "Orbrix Resolution.prf")
        with open(prf, "w") as fh:
            fh.write("I\n740 version\n%6d%6d%6d%6d%6d%6d%12.6f%12.6f" % (width, height, 32, 1, lang, 1, 0.02, 0.02))
    return prepare


def stored_resolution_fields(game):
    with open(os.path.join(game.resources, "Preferences", "Orbrix Resolution.prf")) as fh:
        return fh.read().splitlines()[2].split()


class DisplayModes(unittest.TestCase):
    def screen_size(self):
        out = subprocess.run(["xdpyinfo"], capture_output=True, text=True).stdout
        m = re.search(r"dimensions:\s+(\d+)x(\d+)", out)
        return int(m.group(1)), int(m.group(2))

    def test_mode_the_screen_does_not_offer_keeps_the_desktop_and_starts(self):
        sw, sh = self.screen_size()
        with OrbrixGame(prepare=resolution_prefs(sw + 320, sh + 176)) as game:
            log = game.wait_for_log("OpenGL Situation:")
            self.assertIn("not offered", log)
            self.assertEqual(game.window_size(), (sw, sh))
            game.wait_frames(2)
            self.assertEqual(game.close(), 0, game.stderr)
            # The player's wish stays stored for a screen that has the mode.
            with open(os.path.join(game.resources, "Preferences", "Orbrix Resolution.prf")) as fh:
                self.assertIn("%6d%6d" % (sw + 320, sh + 176), fh.read())

    def test_current_mode_is_used_as_it_is(self):
        sw, sh = self.screen_size()
        with OrbrixGame(prepare=resolution_prefs(sw, sh)) as game:
            game.wait_for_log("OpenGL Situation:")
            self.assertNotIn("not offered", game.error_log())
            self.assertEqual(game.window_size(), (sw, sh))
            self.assertEqual(game.close(), 0, game.stderr)


class Language(unittest.TestCase):
    def test_no_stored_language_asks_for_one_before_the_menus(self):
        with OrbrixGame(prepare=resolution_prefs(1024, 768, lang=-1)) as game:
            game.wait_for_log("OpenGL Situation:")
            game.wait_top_window(WIN_ALERT, 90)
            # The chooser is a 400 x 220 alert in the middle; French is its second choice.
            game.click_logical(312 + 175, 274 + 160)
            game.wait_frames(2)
            game.key("Return")
            game.wait_top_window(WIN_FLIGHT, 90)
            self.assertTrue(game.running(), game.stderr)
            self.assertEqual(game.close(), 0, game.stderr)
            self.assertEqual(stored_resolution_fields(game)[4], "1", "French was not kept")


class BadStarts(unittest.TestCase):
    def finish(self, game):
        """Wait for the exit, pressing Return on the system message box if one is shown."""
        for _ in range(300):
            if not game.running():
                break
            game.dismiss_message_boxes()
            game.wait(0.2)
        return game.wait_exit(30)

    def test_missing_resources_folder_ends_with_the_message_and_a_failure_status(self):
        with OrbrixGame(copy_resources=False, start=False) as game:
            game.launch()
            status = self.finish(game)
            self.assertGreater(status, 0, "ended by a signal or with success: %s\n%s" % (status, game.stderr))
            log = game.error_log()
            self.assertIn("I cannot open the graphics interface file!", log)
            # Both places the game looks for its resources are named.
            self.assertIn("I looked in %s/ and " % game.resources, log)
            self.assertIn("share/games/orbrix/.", log)
            self.assertIn("file: INIT", log)
            self.assertFalse(os.path.exists(game.path("core")))

    def test_no_display_ends_with_the_graphics_message(self):
        env = {"DISPLAY": "", "WAYLAND_DISPLAY": ""}
        with OrbrixGame(start=False, env=env) as game:
            del game.env["DISPLAY"]
            del game.env["WAYLAND_DISPLAY"]
            game.launch()
            status = game.wait_exit(60)
            self.assertGreater(status, 0, game.stderr)
            self.assertIn("I could not set up the graphics for Corvane!", game.error_log())
            # Without a desktop the message reaches the terminal.
            self.assertIn("I could not set up the graphics", game.stdout + game.stderr)
            # With no stored resolution there is nothing to empty, and no empty file appears.
            prf = os.path.join(game.resources, "Preferences", "Orbrix Resolution.prf")
            self.assertFalse(os.path.exists(prf))

    def test_failed_graphics_empties_a_stored_resolution(self):
        with OrbrixGame(start=False, prepare=resolution_prefs(1280, 1024), env={"DISPLAY": ""}) as game:
            del game.env["DISPLAY"]
            game.env.pop("WAYLAND_DISPLAY", None)
            game.launch()
            self.assertGreater(game.wait_exit(60), 0)
            prf = os.path.join(game.resources, "Preferences", "Orbrix Resolution.prf")
            self.assertEqual(os.path.getsize(prf), 0)


if __name__ == "__main__":
    require_display()
    if not shutil.which("xdotool") or not shutil.which("import"):
        print("xdotool or ImageMagick missing: end-to-end test skipped")
        sys.exit(77)
    unittest.main(verbosity=2)
