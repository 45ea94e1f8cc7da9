#!/usr/bin/env python3
"""test_death_blast.py -- shot down in a five-ship fight: the blast plays at a steady frame rate and the alert comes soon.

The preferences set up a fight with four jackals, all enemies, close by.
The player does nothing and is shot down. From the fatal hit the camera
stands outside in the blast and every enemy laser still hitting the wreck
adds a blast of its own; the "Your ship destroyed!" alert must follow
within 15 s of wall time, and the frames the game counts between the fatal
hit and the loss (written to Error.out) over the wall time between them
must stay above 20 a second. A blast that costs as much as it fills the
screen made this take minutes. On a machine too busy to fly at 20 frames a
second in the first place, the blast must keep at least half the frame rate
of the fight before it.
"""
import os
import re
import struct
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orbrix_e2e import OrbrixGame, check, finish, require_display  # noqa: E402

ART = os.path.join(os.environ.get("ORBRIX_ARTIFACTS", os.path.join(os.getcwd(), "e2e-artifacts")), "death_blast")

# The general preferences end with the settings record, then the ten enemy
# flags and three equipment switches.
SET_SIZE = 11116
TAIL = 40 + 12
SPA_FILE_AT, SPA_PATH_AT, PATH_LEN = 40, 5040, 500
NUM_SHIPS_AT, SCATTER_AT = 11068, 11092
ENEMIES = 4
HIT = "Player's ship fatally hit at flight frame "
LOST = "Player's ship lost at flight frame "


def prefs_path(folder):
    return os.path.join(folder, "Orbrix Resources", "Preferences", "Orbrix.prf")


def put_text(buf, at, text):
    raw = text.encode("latin-1")[:PATH_LEN - 1]
    buf[at:at + PATH_LEN] = raw + b"\0" * (PATH_LEN - len(raw))


def four_jackals(prefs):
    """The fight in the preferences: ship 0 stays, ships 1..4 jackals hunting it, 1 500 m apart."""
    buf = bytearray(prefs)
    set_at = len(buf) - TAIL - SET_SIZE
    path0 = buf[set_at + SPA_PATH_AT:set_at + SPA_PATH_AT + PATH_LEN].split(b"\0")[0].decode("latin-1")
    file0 = buf[set_at + SPA_FILE_AT:set_at + SPA_FILE_AT + PATH_LEN].split(b"\0")[0].decode("latin-1")
    jackal_path = path0[:len(path0) - len(file0)] + "jackal.spa"
    for s in range(1, ENEMIES + 1):
        put_text(buf, set_at + SPA_FILE_AT + s * PATH_LEN, "jackal.spa")
        put_text(buf, set_at + SPA_PATH_AT + s * PATH_LEN, jackal_path)
        struct.pack_into("<i", buf, len(buf) - TAIL + 4 * s, 1)
    struct.pack_into("<i", buf, set_at + NUM_SHIPS_AT, ENEMIES + 1)
    struct.pack_into("<f", buf, set_at + SCATTER_AT, 1500.0)
    return bytes(buf), file0, path0


def wait_log_line(game, prefix, timeout):
    """Waits for a log line starting with prefix; returns (wall time seen, number that ends it)."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        m = re.search(re.escape(prefix) + r"(\d+)", game.error_log())
        if m:
            return time.time(), int(m.group(1))
        if not game.running():
            break
        time.sleep(0.05)
    return None, None


def run():
    require_display()
    os.makedirs(ART, exist_ok=True)
    # A first run writes the preferences a player's game would have.
    first = OrbrixGame()
    try:
        first.wait_for_log("lowest free text index=", timeout=120)
        status = first.close()
        check(status == 0, "the first run ends cleanly (status %s)" % status)
        with open(prefs_path(first.folder), "rb") as f:
            prefs = f.read()
    finally:
        first.cleanup()
    fight, file0, path0 = four_jackals(prefs)
    check(file0.endswith(".spa") and path0.endswith(file0), "the player's ship is in the preferences (%s)" % path0)

    def prepare(folder):
        with open(prefs_path(folder), "wb") as f:
            f.write(fight)
        # At full strength: the jackals shoot at once and hit hard.
        with open(os.path.join(os.path.dirname(prefs_path(folder)), "Orbrix Difficulty.txt"), "w") as f:
            f.write("difficulty Ace\n")

    game = OrbrixGame(prepare=prepare, fresh_preferences=False)
    try:
        game.wait_for_log("First flight frame drawn", timeout=120)
        t_first = time.time()
        t_hit, n_hit = wait_log_line(game, HIT, 300)
        check(t_hit is not None, "four jackals shoot the player's ship down")
        if t_hit is None:
            return
        # No screenshot now: taking one would slow the very frames counted.
        t_lost, n_lost = wait_log_line(game, LOST, 120)
        check(t_lost is not None, "the ship is lost after its blast")
        if t_lost is None:
            return
        game.wait_for_log("Your ship destroyed!", timeout=30)
        t_alert = time.time()
        wall = t_lost - t_hit
        fps = (n_lost - n_hit) / max(wall, 1e-3)
        print("blast: %d frames in %.1f s of wall time (%.1f a second); alert %.1f s after the hit"
              % (n_lost - n_hit, wall, fps, t_alert - t_hit))
        check(t_alert - t_hit <= 15.0, "\"Your ship destroyed!\" within 15 s of the fatal hit (%.1f s)"
              % (t_alert - t_hit))
        fight_fps = n_hit / max(t_hit - t_first, 1e-3)
        print("the fight before: %d frames in %.1f s (%.1f a second)" % (n_hit, t_hit - t_first, fight_fps))
        if fight_fps > 20.0:
            check(fps > 20.0, "the blast plays at more than 20 frames a second (%.1f)" % fps)
        else:
            check(fps > 0.5 * fight_fps, "on a busy machine the blast keeps half the fight's frame rate "
                  "(%.1f against %.1f)" % (fps, fight_fps))
        game.screenshot(os.path.join(ART, "alert.png"))
        # Beside going on, the alert offers the replay of the fight just lost.
        # The alert's OK sits at window pixel (511, 476), the replay 120 to its right.
        game.move(631, 476)
        game.wait_frames(2)
        game.click(631, 476)
        log = game.wait_for_log("replay started", timeout=30)
        recorded = re.search(r"replay started, ([-0-9.e]+) s recorded", log)
        check(recorded is not None and float(recorded.group(1)) > 1.0,
              "\"Watch the replay\" in the alert plays the lost fight back (%s)" % (recorded and recorded.group(0)))
        game.wait_for_log("replay at", timeout=30)
        game.screenshot(os.path.join(ART, "replay_of_the_loss.png"))
    finally:
        game.cleanup()


if __name__ == "__main__":
    run()
    finish(ART)
