"""test_dataout.py -- window 2 picks flight rows with the mouse, the network slot is typed in, and a flight
feeds Data.out, the graph, the on-screen numbers and "DATA" datagrams that a socket on 127.0.0.1 receives;
the choice and the slot survive a restart."""

import os
import socket
import struct
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orbrix_e2e import OrbrixGame, require_display, WIN_DATAOUT, WIN_FLIGHT  # noqa: E402
from orbrix_e2e import menu_bar, item_y, shot_path  # noqa: E402

MENU_DATA_OUTPUT = 600
SEL_BOX_X = {"net": 60, "file": 78, "graph": 96, "screen": 114}
WIN_DY = 768
TAB_Y = WIN_DY - 38
NET_ROWS = [5, 6, 7]
DISK_ROWS = [5, 6, 7]
GRAPH_ROWS = [6, 7]
SCREEN_ROWS = [6, 7]
NO_VALUE = -999.0


def open_data_window(game):
    for x1, x2, _, items in menu_bar(game):
        codes = [c for c, _ in items]
        if MENU_DATA_OUTPUT in codes:
            game.click_logical((x1 + x2) / 2, 759)
            game.wait_frames(3)
            game.click_logical(x1 + 30, item_y(codes.index(MENU_DATA_OUTPUT), items))
            game.wait_top_window(WIN_DATAOUT, 30)
            return
    raise AssertionError("no Data output item in the menus")


def tab(game, n):
    game.click_logical(62 + 88 * n, TAB_Y)
    game.wait_frames(3)


def close_window(game):
    game.click_logical(14, WIN_DY - 10)
    game.wait_top_window(WIN_FLIGHT, 30)


def tick(game, column, row):
    game.click_logical(SEL_BOX_X[column], 680 - 18 * row + 4)
    game.wait_frames(2)


def set_text_field(game, x, y, text):
    game.click_logical(x + 10, y + 4)
    game.wait_frames(2)
    game.key(*(["BackSpace"] * 16), delay_ms=30)
    game.type_text(text, delay_ms=60)
    game.wait_frames(2)


def data_log(game):
    with open(game.path("Data.out")) as f:
        return f.read()


def parse_log(text):
    """(header cells, value lines as lists of floats) of the last header block in Data.out."""
    lines = text.split("\n")
    head_at = max(i for i, l in enumerate(lines) if "," in l and "|" in l)
    header = lines[head_at]
    rows = []
    for l in lines[head_at + 1:]:
        if not l.strip():
            continue
        rows.append(l)
    return header, rows


def cells(line):
    assert len(line) % 16 == 0, "line of %d characters is not whole 16-character cells: %r" % (len(line), line)
    out = [line[i:i + 16] for i in range(0, len(line), 16)]
    for c in out:
        assert c.endswith(" | "), "cell %r does not end in ' | '" % c
    return out


def decode(d):
    label, slot, sender = d[:4].decode(), d[4], d[5:21].split(b"\0")[0].decode()
    recs = []
    for k in range(0, len(d) - 21, 36):
        row, *vals = struct.unpack(">i8f", d[21 + k:21 + k + 36])
        recs.append((row, vals))
    return label, slot, sender, recs


# Colours as drawn: the on-screen numbers (colour 42) and the first three
# graph slots (colours 54, 59, 45).
SCREEN_NUMBER_RGB = (255, 236, 170)
SLOT_RGB = [(255, 255, 0), (102, 102, 255), (26, 255, 26)]


def ticked(img, column, row):
    """A check box shows its tick as white pixels inside the box."""
    x, y = SEL_BOX_X[column], 768 - (680 - 18 * row + 4)
    return count_near(img, (x - 7, y - 7, x + 7, y + 7), (255, 255, 255), 10) >= 10


def count_near(img, box, rgb, tol=50):
    x1, y1, x2, y2 = box
    px = img.load()
    n = 0
    for x in range(x1, x2):
        for y in range(y1, y2):
            p = px[x, y]
            if all(abs(p[i] - rgb[i]) <= tol for i in range(3)):
                n += 1
    return n


class DataOutput(unittest.TestCase):
    def test_rows_chosen_with_the_mouse_reach_log_graph_screen_and_socket_and_survive_a_restart(self):
        listener = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        listener.bind(("127.0.0.1", 0))
        listener.settimeout(0.2)
        port = listener.getsockname()[1]
        try:
            self.run_game(listener, port)
        finally:
            listener.close()

    def drain(self, listener, seconds):
        got = []
        end = time.time() + seconds
        while time.time() < end:
            try:
                got.append(listener.recv(4000))
            except socket.timeout:
                pass
        return got

    def run_game(self, listener, port):
        with OrbrixGame() as game:
            game.wait_for_log("lowest free text index=", timeout=90)
            game.wait_top_window(WIN_FLIGHT, 90, frames=3)
            game.move(900, 400)
            game.wait_frames(3)
            plain = game.screenshot(save_as=shot_path(game, "dataout_flight_plain.png"))

            # Selection tab: the rows per output, by clicking the boxes.
            open_data_window(game)
            for r in NET_ROWS:
                tick(game, "net", r)
            for r in DISK_ROWS:
                tick(game, "file", r)
            for r in GRAPH_ROWS:
                tick(game, "graph", r)
            for r in SCREEN_ROWS:
                tick(game, "screen", r)
            game.screenshot(save_as=shot_path(game, "dataout_selection.png"))

            # Network tab: slot 19 on, pointed at our socket.
            tab(game, 2)
            y19 = 665 - 27 * 19
            set_text_field(game, 300, y19, "127.0.0.1")
            set_text_field(game, 430, y19, str(port))
            game.click_logical(265, y19 + 4)
            # Slot 17, the replay commands, to the same socket.
            y17 = 665 - 27 * 17
            set_text_field(game, 300, y17, "127.0.0.1")
            set_text_field(game, 430, y17, str(port))
            game.click_logical(265, y17 + 4)
            game.wait_frames(3)
            game.screenshot(save_as=shot_path(game, "dataout_network.png"))
            close_window(game)

            # Fly: throttle up and a few thruster pulses.
            game.key("5")
            for k in ("i", "j", "i", "l"):
                game.key(k)
                game.wait_frames(3)
            self.drain(listener, 4)
            game.move(900, 400)
            game.wait_frames(3)
            flying = game.screenshot(save_as=shot_path(game, "dataout_screen_numbers.png"))

            # The stop button of the replay controls sends a bare "STOP" to slot 17.
            game.click_logical(512, 54)   # the stop button, in the row above the hull bar
            replay = [d for d in self.drain(listener, 2) if d[:4] != b"DATA"]
            self.assertEqual(len(replay), 1, replay)
            self.assertEqual(len(replay[0]), 21)
            self.assertEqual(replay[0][:5], b"STOP" + bytes([17]))
            game.move(900, 400)

            # On-screen numbers: two rows of values at the top left, none before.
            box = (0, 0, 320, 120)
            self.assertEqual(count_near(plain, box, SCREEN_NUMBER_RGB, 20), 0)
            self.assertGreater(count_near(flying, box, SCREEN_NUMBER_RGB, 20), 100,
                               "no on-screen numbers drawn over the flight")

            # With the window in front the flight stands still, so the log and the
            # stream carry the same frozen values.
            open_data_window(game)
            tab(game, 1)
            game.move(600, 400)
            game.wait_frames(3)
            graph = game.screenshot(save_as=shot_path(game, "dataout_graph.png"))
            plot = (12, 768 - 704, 1012, 768 - 154)
            for rgb in SLOT_RGB:
                self.assertGreater(count_near(graph, plot, rgb, 10), 300, "no curve in colour %s" % (rgb,))
            game.wait_frames(3)
            grams = self.drain(listener, 2)
            log = data_log(game)

            header, lines = parse_log(log)
            head_cells = cells(header)
            # rows 5, 6, 7 with three used slots each
            self.assertEqual(len(head_cells), 9, header)
            self.assertEqual([c.strip() for c in head_cells[6:9]], ["X,    m |", "Y,    m |", "Z,    m |"])
            self.assertGreater(len(lines), 20, "too few Data.out lines for the flight")
            values = []
            for l in lines:
                self.assertEqual(len(cells(l)), 9, l)
                values.append([float(c[:13]) for c in cells(l)])
            self.assertNotEqual(values[0][6:9], values[-1][6:9], "X, Y, Z never changed in Data.out")

            self.assertGreater(len(grams), 5, "no DATA datagrams reached 127.0.0.1")
            label, slot, sender, recs = decode(grams[-1])
            self.assertEqual(label, "DATA")
            self.assertEqual(slot, 19)
            self.assertRegex(sender, r"^\d+\.\d+\.\d+\.\d+$")
            self.assertEqual(len(grams[-1]), 21 + 36 * len(NET_ROWS))
            self.assertEqual([r for r, _ in recs], NET_ROWS)
            streamed = []
            for _, vals in recs:
                self.assertEqual(vals[3:], [NO_VALUE] * 5)
                streamed += vals[:3]
            for got, want in zip(streamed, values[-1]):
                self.assertAlmostEqual(got, want, delta=abs(want) * 1e-4 + 1e-4)

            close_window(game)
            self.assertEqual(game.close(), 0)

            # Restart in the same folder: the preferences bring back the rows
            # and the slot, so a header comes at once and the stream resumes.
            game.start()
            game.wait_for_log("lowest free text index=", timeout=90)
            game.wait_top_window(WIN_FLIGHT, 90, frames=3)
            grams = self.drain(listener, 3)
            header2, _ = parse_log(data_log(game))
            self.assertEqual(header2, header)
            self.assertTrue(grams, "no DATA datagrams after the restart")
            self.assertEqual([r for r, _ in decode(grams[-1])[3]], NET_ROWS)
            open_data_window(game)
            tab(game, 0)
            after = game.screenshot(save_as=shot_path(game, "dataout_selection_restart.png"))
            chosen = {"net": NET_ROWS, "file": DISK_ROWS, "graph": GRAPH_ROWS, "screen": SCREEN_ROWS}
            for column, rows in chosen.items():
                for r in range(8):
                    self.assertEqual(ticked(after, column, r), r in rows, "%s box of row %d" % (column, r))
            tab(game, 2)
            game.screenshot(save_as=shot_path(game, "dataout_network_restart.png"))
            close_window(game)
            self.assertEqual(game.close(), 0)


if __name__ == "__main__":
    require_display()
    unittest.main()
