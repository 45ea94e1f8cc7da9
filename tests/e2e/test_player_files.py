"""test_player_files.py -- nothing the player made is lost or silently replaced: moved and copied game folders,
a damaged ship file, a preference value the game cannot use, preferences that cannot be written at quit."""

import os
import shutil
import signal
import struct
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orbrix_e2e import OrbrixGame, require_display, WIN_ALERT, WIN_FLIGHT  # noqa: E402

# Places in the general preferences file ("Orbrix Resources:Preferences:Orbrix.prf").
FOV_AT = 53
SET_AT = 5321
SPA_FILE_AT = SET_AT + 40
SPA_PATH_AT = SET_AT + 5040
REG_PATH_AT = SET_AT + 10540
PATH_LEN = 500


def prefs_file(folder):
    return os.path.join(folder, "Orbrix Resources", "Preferences", "Orbrix.prf")


def read_prefs(folder):
    with open(prefs_file(folder), "rb") as fh:
        return bytearray(fh.read())


def field(data, at):
    return bytes(data[at:at + PATH_LEN]).split(b"\0", 1)[0].decode("latin-1")


def put_field(data, at, text):
    raw = text.encode("latin-1")
    data[at:at + PATH_LEN] = raw + bytes(PATH_LEN - len(raw))


def first_run(game):
    """Start, let the game settle, quit: the preferences of a first run."""
    game.wait_for_log("max texture size :", timeout=120)
    game.wait_top_window(WIN_FLIGHT, 120)
    status = game.close(timeout=120)
    assert status == 0, game.stderr


def load_warnings(game):
    return [l for l in game.error_log().splitlines() if l.startswith("I could not load")]


def snapshot(folder):
    """Every file under folder with its modification time and bytes."""
    out = {}
    for root, _, files in os.walk(folder):
        for n in files:
            p = os.path.join(root, n)
            with open(p, "rb") as fh:
                out[p] = (os.stat(p).st_mtime_ns, fh.read())
    return out


def wait_until(predicate, timeout, step=0.3):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if predicate():
            return True
        time.sleep(step)
    return False


class Installs(unittest.TestCase):
    def test_moved_folder_keeps_the_players_ship_and_region(self):
        with OrbrixGame() as game:
            first_run(game)
            prefs = read_prefs(game.folder)
            self.assertEqual(field(prefs, SPA_PATH_AT), "Orbrix Resources:spaceships:hornet.spa")
            # The player's choices: one stored the way this game stores it,
            # one as an absolute path the way an older version did.
            put_field(prefs, SPA_FILE_AT, "orion.spa")
            put_field(prefs, SPA_PATH_AT, "Orbrix Resources:spaceships:orion.spa")
            put_field(prefs, REG_PATH_AT, os.path.join(game.folder, "Orbrix Resources", "regions", "comet_run.reg"))
            with open(prefs_file(game.folder), "wb") as fh:
                fh.write(prefs)

            moved = game.folder + "_moved"
            os.rename(game.folder, moved)
            game.folder = moved
            game.start(120)
            game.wait_for_log("max texture size :", timeout=120)
            game.wait_top_window(WIN_FLIGHT, 120)   # the ship and region are loaded by then
            self.assertEqual(load_warnings(game), [], "the moved game lost a file:\n" + game.error_log())
            self.assertEqual(game.close(timeout=120), 0, game.stderr)
            prefs = read_prefs(moved)
            self.assertEqual(field(prefs, SPA_PATH_AT), "Orbrix Resources:spaceships:orion.spa")
            self.assertEqual(field(prefs, REG_PATH_AT), "Orbrix Resources:regions:comet_run.reg")

    def test_copy_never_touches_the_original(self):
        with OrbrixGame() as game:
            first_run(game)
            copy = game.folder + "_copy"
            shutil.copytree(game.folder, copy, symlinks=True)
            try:
                # Damage the original's ship: a copy that read it would say so.
                hornet = os.path.join(game.resources, "spaceships", "hornet.spa")
                with open(hornet, "r+b") as fh:
                    fh.truncate(1000)
                before = snapshot(game.folder)

                original = game.folder
                game.folder = copy
                game.start(120)
                game.wait_for_log("max texture size :", timeout=120)
                game.wait_top_window(WIN_FLIGHT, 120)
                self.assertEqual(load_warnings(game), [], "the copy read the original's ship:\n" + game.error_log())
                self.assertEqual(game.close(timeout=120), 0, game.stderr)
                game.folder = original

                self.assertEqual(snapshot(original), before, "the copy changed the original folder")
                prefs = read_prefs(copy)
                for at in [SPA_PATH_AT + s * PATH_LEN for s in range(10)] + [REG_PATH_AT]:
                    self.assertNotIn(original + os.sep, field(prefs, at))
            finally:
                shutil.rmtree(copy, ignore_errors=True)


class DamagedFiles(unittest.TestCase):
    def test_truncated_ship_is_named_and_the_preferences_keep_it(self):
        def truncate_hornet(folder):
            p = os.path.join(folder, "Orbrix Resources", "spaceships", "hornet.spa")
            with open(p, "r+b") as fh:
                fh.truncate(70000)

        with OrbrixGame(prepare=truncate_hornet) as game:
            log = game.wait_for_log("I could not load the ship file!", timeout=120)
            lines = log.splitlines()
            i = lines.index("I could not load the ship file!")
            self.assertEqual(lines[i + 1], os.path.join(game.resources, "spaceships", "hornet.spa"))
            self.assertIn("cut short", lines[i + 2])
            game.wait_top_window(WIN_ALERT, 60)
            game.screenshot(save_as=os.environ.get("ORBRIX_E2E_SHOTS", game.folder) + "/truncated-ship-alert.png")
            self.assertTrue(game.running(), game.stderr)
            game.key("Return")   # the warning waits for the player; the game goes on
            game.wait_top_window(WIN_FLIGHT, 60)
            game.wait_frames(10)
            self.assertTrue(game.running(), game.stderr)
            self.assertEqual(game.close(timeout=120), 0, game.stderr)
            prefs = read_prefs(game.folder)
            self.assertEqual(field(prefs, SPA_PATH_AT), "Orbrix Resources:spaceships:hornet.spa")
            self.assertEqual(field(prefs, SPA_FILE_AT), "hornet.spa")
            # The damaged file is left for the player to repair.
            self.assertEqual(os.path.getsize(os.path.join(game.resources, "spaceships", "hornet.spa")), 70000)

    def test_nan_field_of_view_gives_the_normal_view(self):
        with OrbrixGame() as game:
            first_run(game)
            prefs = read_prefs(game.folder)
            self.assertEqual(struct.unpack("<f", prefs[FOV_AT:FOV_AT + 4])[0], 70.0)
            prefs[FOV_AT:FOV_AT + 4] = struct.pack("<I", 0x7FC00000)   # NaN
            with open(prefs_file(game.folder), "wb") as fh:
                fh.write(prefs)
            game.start(120)
            game.wait_for_log("max texture size :", timeout=120)
            game.wait_top_window(WIN_FLIGHT, 120)
            game.key("Tab")   # the key list off: only the scene and the green HUD remain
            game.wait_frames(3)
            shot = game.screenshot(save_as=os.environ.get("ORBRIX_E2E_SHOTS", game.folder) + "/nan-fov.png")
            # Rocks and the ship's own hull are lit grey; the HUD is green and
            # the sky black. A scene drawn with no usable field of view shows
            # none of the grey below the engine picture at the top.
            w, h = shot.size
            grey = 0
            for y in range(h // 6, h, 2):
                for x in range(0, w, 2):
                    r, g, b = shot.getpixel((x, y))
                    if min(r, g, b) > 50 and max(r, g, b) - min(r, g, b) < 40:
                        grey += 1
            self.assertGreater(grey, 2000, "the scene is blank")
            self.assertEqual(game.close(timeout=120), 0, game.stderr)
            prefs = read_prefs(game.folder)
            self.assertEqual(struct.unpack("<f", prefs[FOV_AT:FOV_AT + 4])[0], 70.0)


class QuitFailures(unittest.TestCase):
    def test_read_only_preferences_folder_shows_both_failures_at_quit(self):
        with OrbrixGame(as_nobody=True) as game:
            game.wait_for_log("max texture size :", timeout=120)
            game.wait_top_window(WIN_FLIGHT, 120)
            prefs_dir = os.path.join(game.resources, "Preferences")
            os.chmod(prefs_dir, 0o555)
            try:
                # Quit the way SIGTERM or the window manager's close button
                # does: the window stays up for what the game still has to say.
                game.proc.send_signal(signal.SIGTERM)
                shown = []
                for name in ("Orbrix Resolution.prf", "Orbrix.prf"):
                    path = os.path.join(prefs_dir, name)
                    self.assertTrue(wait_until(lambda: path in game.error_log(), 60),
                                    "no failure named %s:\n%s" % (name, game.error_log()))
                    game.wait_top_window(WIN_ALERT, 30)
                    # The alert waits on screen for the player.
                    self.assertTrue(game.running(), "the game ended without showing the failure")
                    shown.append(game.screenshot(save_as=os.path.join(
                        os.environ.get("ORBRIX_E2E_SHOTS", game.folder), "quit-failure-%d.png" % len(shown))))
                    game.key("Return")
                self.assertEqual(game.wait_exit(60), 0, game.stderr)
                self.assertEqual(game.error_log().count("I could not save the file!"), 2, game.error_log())
                self.assertNotEqual(shown[0].tobytes(), shown[1].tobytes())
                self.assertEqual([n for n in os.listdir(prefs_dir) if n.endswith(".prf") or ".tmp" in n], [])
            finally:
                os.chmod(prefs_dir, 0o755)


if __name__ == "__main__":
    require_display()
    unittest.main()
