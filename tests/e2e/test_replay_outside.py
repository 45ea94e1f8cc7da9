"""test_replay_outside.py -- replay files and the world outside the game: a typed
"bigfight.orri" is saved as bigfight.orr and the next Save dialog offers that name; `orbrix bigfight.orr` plays
the file at start, and once Escape has left it the data log goes on (the file's clock ran far ahead of the new
game's); a file whose fight record names ship 268435456 behind a good checksum is refused with an alert naming
the file and what is wrong, and the game flies on."""

import os
import re
import struct
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orbrix_e2e import OrbrixGame, require_display, choose_menu_item, menu_bar, WIN_FLIGHT, WIN_ALERT, \
    WIN_DATAOUT, WIN_FILEDLG_SAVE  # noqa: E402

MENU_SAVE_REPLAY, MENU_DATA_OUTPUT = 320, 600
HEADER_BYTES = 104            # sim/replay_file.h
SIZES_AT, BODY_LEN_AT, CHECKSUM_AT = 48, 88, 96
FILE_BOX, ROW0_Y = 78, 684    # the data output window's "file" box of row 0
CLOSE_BOX = (14, 758)
CANCEL_BUTTON = (342 + 70, 142 + 32)   # in the 341 x 484 dialog centred on the screen
GAME_TIME = re.compile(r"game time ([0-9.]+)\n")
# The first game flies this long (game time: two ships in play step it
# twice a frame) before it restarts and records the engagement it saves:
# the file's clock then runs well ahead of the second game's when that one
# leaves the replay.
MENU_RESTART = 314
BEFORE_RESTART_S, RECORDED_S = 56.0, 6.0


def shot(game, name):
    """A screenshot: into $ORBRIX_SHOTS when set (to look at later), else the game's folder."""
    folder = os.environ.get("ORBRIX_SHOTS") or game.path()
    os.makedirs(folder, exist_ok=True)
    game.screenshot(save_as=os.path.join(folder, name))


def game_time(game, since=""):
    """The last game time the log gave, after the line `since` when given."""
    log = game.error_log()
    if since:
        log = log.split(since, 1)[1] if since in log else ""
    times = GAME_TIME.findall(log)
    return float(times[-1]) if times else 0.0


def data_lines(game):
    try:
        with open(game.path("Data.out")) as f:
            return sum(1 for line in f if "|" in line and "," not in line)
    except FileNotFoundError:
        return 0


def wait_until(game, probe, timeout, what):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if probe():
            return
        game.wait_frames(3)
    raise AssertionError("%s within %d s" % (what, timeout))


def log_row0_to_file(game):
    choose_menu_item(game, menu_bar(game), MENU_DATA_OUTPUT)
    game.wait_top_window(WIN_DATAOUT, 30)
    game.click_logical(FILE_BOX, ROW0_Y)
    game.wait_frames(2)
    game.click_logical(*CLOSE_BOX)
    game.wait_top_window(WIN_FLIGHT, 30)


def fnv1a(data):
    h = 1469598103934665603
    for b in data:
        h = ((h ^ b) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return h


def with_laser_victim(data, ship):
    """The file with the fight record's last laser victim set to `ship`, its checksum made good again."""
    sizes = struct.unpack_from("<10I", data, SIZES_AT)
    flt, blo = sizes[1], sizes[3]
    victim_at = HEADER_BYTES + 8 + 10 * flt + 100 * blo + 4   # after the hit's time
    out = bytearray(data)
    struct.pack_into("<i", out, victim_at, ship)
    struct.pack_into("<Q", out, CHECKSUM_AT, fnv1a(memoryview(out)[HEADER_BYTES:]))
    return bytes(out)


class ReplayOutside(unittest.TestCase):
    def test_names_command_line_data_log_and_a_crafted_file(self):
        with OrbrixGame() as game:
            game.wait_for_log("lowest free text index=", timeout=90)
            game.wait_top_window(WIN_FLIGHT, 90)
            game.move(900, 500)
            game.key("0")
            wait_until(game, lambda: game_time(game) >= BEFORE_RESTART_S, 240, "a long first engagement")
            choose_menu_item(game, menu_bar(game), MENU_RESTART)
            restarted = "menu command %d done" % MENU_RESTART
            game.wait_for_log(restarted)
            game.key("0")
            wait_until(game, lambda: game_time(game, restarted) >= RECORDED_S, 120, "the engagement to save")

            choose_menu_item(game, menu_bar(game), MENU_SAVE_REPLAY)
            game.wait_top_window(WIN_FILEDLG_SAVE)
            game.key(*(["BackSpace"] * 40), delay_ms=20)
            game.type_text("bigfight.orri")
            game.wait_frames(2)
            game.key("Return")
            game.wait_for_log("menu command %d done" % MENU_SAVE_REPLAY)
            folder = os.path.join(game.resources, "replays")
            self.assertEqual(sorted(os.listdir(folder)), ["bigfight.orr"], "the typed ending was a stray letter")

            choose_menu_item(game, menu_bar(game), MENU_SAVE_REPLAY)
            game.wait_top_window(WIN_FILEDLG_SAVE)
            offered = game.wait_for_log('file dialog opens on "').split('file dialog opens on "')[-1].split('"')[0]
            self.assertEqual(offered, "bigfight.orr", "the next dialog offers the name saved")
            game.wait_frames(3)
            shot(game, "replay_save_dialog_again.png")
            game.click_logical(*CANCEL_BUTTON)
            game.wait_top_window(WIN_FLIGHT)
            with open(os.path.join(folder, "bigfight.orr"), "rb") as f:
                data = f.read()

        def bring(files):
            def put(folder):
                os.makedirs(os.path.join(folder, "Orbrix Resources", "replays"), exist_ok=True)
                for name, body in files.items():
                    with open(os.path.join(folder, "Orbrix Resources", "replays", name), "wb") as f:
                        f.write(body)
            return put

        # Named on the command line, as a file manager starts the game: it plays at once.
        arg = os.path.join("Orbrix Resources", "replays", "bigfight.orr")
        with OrbrixGame(prepare=bring({"bigfight.orr": data}), args=[arg]) as game:
            log = game.wait_for_log("replay started, ", timeout=120)
            self.assertIn("replay opened: ", log)
            self.assertIn("bigfight.orr", log.split("replay opened: ")[-1].split("\n")[0])
            game.wait_top_window(WIN_FLIGHT, 90)
            log_row0_to_file(game)
            wait_until(game, lambda: data_lines(game) >= 5, 60, "data log lines during the replay")
            shot(game, "replay_from_command_line.png")
            game.key("Escape")
            game.wait_for_log("replay left, live engagement restarted")
            left = data_lines(game)
            wait_until(game, lambda: data_lines(game) >= left + 10, 10, "data log lines after leaving the replay")

        # A file from elsewhere whose fight record names a ship far past the table.
        crafted = with_laser_victim(data, 268435456)
        arg = os.path.join("Orbrix Resources", "replays", "crafted.orr")
        with OrbrixGame(prepare=bring({"crafted.orr": crafted}), args=[arg]) as game:
            log = game.wait_for_log("I could not open the replay file!", timeout=120)
            reason = log.split("I could not open the replay file!")[-1]
            self.assertIn("crafted.orr", reason)
            self.assertIn("the ship last hit by the laser is 268435456, out of range", reason)
            game.wait_top_window(WIN_ALERT, 60)
            shot(game, "replay_crafted_refused.png")
            game.key("Return")
            game.wait_top_window(WIN_FLIGHT, 60)
            game.wait_frames(20)
            self.assertNotIn("replay started", game.error_log())
            self.assertEqual(game.close(60), 0, "the game flies on and quits cleanly")


if __name__ == "__main__":
    require_display()
    unittest.main()
