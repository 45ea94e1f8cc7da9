"""test_replay_files.py -- File > "Save replay..." writes the engagement flown into the replays folder as a
replay file with its header; File > "Open replay..." refuses a damaged one with an alert naming the file and
what is wrong, and loads a good one; another game, which never flew it, opens the same file to the same length
and plays it: the ship's speed at each second of the replay is the one the first game flew."""

import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orbrix_e2e import OrbrixGame, require_display, WIN_FLIGHT, WIN_ALERT, WIN_FILEDLG_SAVE, \
    WIN_FILEDLG_OPEN  # noqa: E402
from orbrix_e2e import LIST_X, LIST_Y, OPEN_BUTTON, listing, live_speeds, menu_bar, open_menu_item, \
    replay_lines  # noqa: E402

MENU_SAVE_REPLAY, MENU_OPEN_REPLAY = 320, 321
HEADER_BYTES = 104   # sim/replay_file.h


def opened_length(game):
    """The flight time of the replay the game last opened, from its log line."""
    line = game.error_log().split("replay opened: ")[-1].split("\n")[0]
    return float(line.rsplit(", ", 1)[1].split()[0])


class ReplayFiles(unittest.TestCase):
    open_menu_item = staticmethod(open_menu_item)

    def pick(self, game, names, current, wanted):
        """Click the wanted name (the current file sits in the centre row first), then Open."""
        game.wait_frames(4)
        c = names.index(wanted) - names.index(current)
        game.click_logical(LIST_X + 80, LIST_Y - 10 * c + 2)
        game.wait_frames(2)
        game.click_logical(*OPEN_BUTTON)

    def test_save_then_open_a_damaged_and_a_good_replay(self):
        with OrbrixGame() as game:
            game.wait_for_log("lowest free text index=", timeout=90)
            game.wait_top_window(WIN_FLIGHT, 90)
            bar = menu_bar(game)
            game.move(900, 400)
            game.key("0")   # full throttle: the speed the replay must show again climbs every second
            for _ in range(400):
                if [s for s in live_speeds(game.error_log()) if s[1] >= 4.0]:
                    break
                game.wait_frames(5)
            flown = live_speeds(game.error_log())

            self.open_menu_item(game, bar, MENU_SAVE_REPLAY)
            game.wait_top_window(WIN_FILEDLG_SAVE)
            game.key(*(["BackSpace"] * 40), delay_ms=20)
            game.type_text("fight")
            game.wait_frames(2)
            game.key("Return")
            game.wait_for_log("menu command %d done" % MENU_SAVE_REPLAY)
            folder = os.path.join(game.resources, "replays")
            saved = os.path.join(folder, "fight.orr")
            with open(saved, "rb") as f:
                data = f.read()
            self.assertEqual(data[:8], b"ORBRIXRP")
            self.assertEqual(struct.unpack_from("<I", data, 8)[0], 1, "format version")
            self.assertRegex(data[12:44], rb"^[0-9]+\.[0-9.]+\0+$", "the game's version")
            body_len = struct.unpack_from("<Q", data, 88)[0]
            self.assertEqual(len(data), HEADER_BYTES + body_len)
            self.assertEqual([n for n in os.listdir(folder) if n.startswith(".")], [], "a temporary file was left")

            # Cut short, beside the good one.
            with open(os.path.join(folder, "broken.orr"), "wb") as f:
                f.write(data[:len(data) // 2])
            names = listing(folder, ".orr")
            self.assertEqual(names, ["broken.orr", "fight.orr"])

            self.open_menu_item(game, bar, MENU_OPEN_REPLAY)
            game.wait_top_window(WIN_FILEDLG_OPEN)
            self.pick(game, names, "fight.orr", "broken.orr")
            game.wait_top_window(WIN_ALERT)
            log = game.wait_for_log("I could not open the replay file!")
            self.assertIn("broken.orr", log)
            self.assertIn("cut short", log)
            game.key("Return")
            game.wait_top_window(WIN_FLIGHT)
            game.wait_for_log("menu command %d done" % MENU_OPEN_REPLAY)

            self.open_menu_item(game, bar, MENU_OPEN_REPLAY)
            game.wait_top_window(WIN_FILEDLG_OPEN)
            self.pick(game, names, "broken.orr", "fight.orr")
            game.wait_for_log("replay opened: ")
            self.assertIn("fight.orr", game.error_log().split("replay opened: ")[-1].split("\n")[0])
            self.assertEqual(game.error_log().count("I could not open the replay file!"), 1)
            length = opened_length(game)
            self.assertGreater(length, 0.0, "the record holds the flight")

        # Another game, which never flew that engagement, opens the file alone in its folder.
        def bring(folder):
            os.makedirs(os.path.join(folder, "Orbrix Resources", "replays"))
            with open(os.path.join(folder, "Orbrix Resources", "replays", "fight.orr"), "wb") as f:
                f.write(data)

        with OrbrixGame(prepare=bring) as game:
            game.wait_for_log("lowest free text index=", timeout=90)
            game.wait_top_window(WIN_FLIGHT, 90)
            self.open_menu_item(game, menu_bar(game), MENU_OPEN_REPLAY)
            game.wait_top_window(WIN_FILEDLG_OPEN)
            self.pick(game, ["fight.orr"], "fight.orr", "fight.orr")
            game.wait_for_log("replay opened: ")
            self.assertEqual(opened_length(game), length)
            # It plays at once, as it was flown: the speeds of the first game
            # at the same game times (the record keeps the game's clock).
            game.wait_for_log("replay started, ")
            for _ in range(400):
                if [r for r in replay_lines(game.error_log()) if r[0] >= length - 1.0]:
                    break
                game.wait_frames(5)
            same = [(gt, ship, v) for _, speed, ship, gt in replay_lines(game.error_log()) if speed == 1.0
                    for v, lt in flown if abs(lt - gt) < 0.05]
            self.assertGreaterEqual(len(same), 3, "replay lines at the flown seconds: %s" % same)
            self.assertGreater(max(v for _, _, v in same), 0, same)
            for gt, ship, v in same:
                self.assertLessEqual(abs(ship - v), max(2, 0.02 * v), "at game time %.2f: %s" % (gt, same))
            game.key("Escape")
            game.wait_for_log("replay left, live engagement restarted")
            with open(os.path.join(game.resources, "replays", "fight.orr"), "rb") as f:
                self.assertEqual(f.read(), data, "opening changed the file")


if __name__ == "__main__":
    require_display()
    unittest.main()
