#!/usr/bin/env python3
"""test_movie.py -- a player records a movie: sets its size in the movie window, records two takes.

The movie window (Windows > Movie recording) takes a new width and height;
Control+space starts a take, the player flies for 3 s, Control+space stops
it. After a second take, a new file chosen in the window starts again at
take 1. ffprobe must find one MJPEG stream of the chosen size on a 1/600 s
clock whose frames come no faster than the frame rate asks; a middle frame
decoded to PNG must show the flight (kept under $ORBRIX_ARTIFACTS/movie for
a person to look at). A second take goes to its own file.
"""
import json
import os
import subprocess
import sys
import time

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orbrix_e2e import OrbrixGame, require_display, check, failures, wait_for, WIN_FLIGHT, WIN_MOVIE, \
    WIN_FILEDLG_SAVE  # noqa: E402
from orbrix_e2e import item_y, menu_bar, toggle_take, wait_finished  # noqa: E402

ART = os.path.join(os.environ.get("ORBRIX_ARTIFACTS", os.path.join(os.getcwd(), "e2e-artifacts")), "movie")
FRAME_RATE = 20.0          # the game's default
TAKE_FRAMES = 80           # frames shown during the first take
# A take samples a frame shown once 1/20 s has passed since its last one:
# every frame below 20 frames a second, one in six at 120.
MIN_TAKE1_FRAMES = TAKE_FRAMES // 6


def probe(path):
    out = subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-show_streams", "-show_packets",
                          "-of", "json", path], capture_output=True, text=True, timeout=60)
    return json.loads(out.stdout or "{}")


def digit_click(game, x, y, digit):
    """Click the up arrow over one digit of a 4-digit number field (adds its step; a click on the
    digit itself starts typing a value)."""
    game.click_logical(x + 10 * digit + 5, y + 12)
    game.wait_frames(2)


def open_movie_window(game):
    """Windows > Movie recording."""
    bar = menu_bar(game)
    wx1, wx2, _, items = next(t for t in bar if t[2] == "Windows")
    index = next(k for k, (c, _) in enumerate(items) if c == 607)
    game.click_logical((wx1 + wx2) / 2, 759)
    game.wait_frames(2)
    game.click_logical(wx1 + 30, item_y(index, items))
    game.wait_top_window(WIN_MOVIE)
    game.move(900, 700)
    game.wait_frames(2)


def main():
    require_display()
    try:
        subprocess.run(["ffprobe", "-version"], capture_output=True, check=True)
    except (OSError, subprocess.CalledProcessError):
        print("ffprobe missing (package ffmpeg)")
        sys.exit(1)
    os.makedirs(ART, exist_ok=True)
    with OrbrixGame() as game:
        game.wait_for_log("lowest free text index=", timeout=90)
        game.wait_top_window(WIN_FLIGHT, 90)

        open_movie_window(game)
        before = np.asarray(game.screenshot(os.path.join(ART, "window_before.png")), dtype=np.int32)
        # Width 320 -> 420 and height 240 -> 340: the hundreds digit of each field.
        digit_click(game, 780, 230, 1)
        digit_click(game, 780, 180, 1)
        game.move(900, 700)
        game.wait_frames(2)
        after = np.asarray(game.screenshot(os.path.join(ART, "window_after.png")), dtype=np.int32)
        check(np.abs(after - before).sum() > 0, "the movie window shows the new size")
        game.key("Return")   # closes the window
        game.wait_top_window(WIN_FLIGHT)

        # Flying on at the start's throttle: a full-throttle dash could end in
        # the destruction alert, whose modal window takes the keys.
        folder = game.path("Output", "movies")
        take1 = os.path.join(folder, "Orbrix movie take-1.smo")
        take2 = os.path.join(folder, "Orbrix movie take-2.smo")
        keyed = time.time()
        toggle_take(game)
        # The take starts after its one-second wait; then eighty frames of
        # flight: a dozen or more samples at 20 a second, at any frame rate.
        check(wait_for(lambda: os.path.exists(take1), 15), "the first take starts its file")
        game.wait_frames(TAKE_FRAMES)
        toggle_take(game)
        finished = wait_finished(take1)
        take1_wall = time.time() - keyed
        game.screenshot(os.path.join(ART, "after_take_1.png"))
        check(finished, "take 1 is finished when the key stops it")
        # The second take with the game paused, so that nothing in the flight
        # (an enemy's hit and its modal alert) can take the keys meanwhile.
        game.key("p")
        game.wait_frames(2)
        toggle_take(game)
        check(wait_for(lambda: os.path.exists(take2), 15), "the second take starts a new file")
        game.wait_frames(TAKE_FRAMES // 4)   # a take of its own length
        toggle_take(game)
        check(wait_finished(take2), "take 2 is finished when the key stops it")

        # A new file in the movie window counts its takes from 1 again.
        open_movie_window(game)
        game.click_logical(321 - 17, 35 + 3)          # the folder icon of the file row
        game.wait_top_window(WIN_FILEDLG_SAVE)
        game.screenshot(os.path.join(ART, "save_dialog.png"))
        game.key(*(["BackSpace"] * 40), delay_ms=20)
        game.type_text("fresh")
        game.wait_frames(2)
        game.key("Return")
        game.wait_top_window(WIN_MOVIE)
        game.move(900, 700)
        game.wait_frames(2)
        game.screenshot(os.path.join(ART, "window_new_file.png"))
        game.key("Return")   # closes the window
        game.wait_top_window(WIN_FLIGHT)
        fresh1 = os.path.join(folder, "fresh take-1.smo")
        toggle_take(game)
        check(wait_for(lambda: os.path.exists(fresh1), 15), "a take after choosing a new file is its take 1")
        game.wait_frames(TAKE_FRAMES // 4)
        toggle_take(game)
        check(wait_finished(fresh1), "the new file's take 1 is finished when the key stops it")
        check(not os.path.exists(os.path.join(folder, "fresh take-3.smo")), "the take count did not run on")
        status = game.close()
        check(status == 0, "the game ended normally (status %s)" % status)
        check("file: HL_MOVIE" not in game.error_log(), "no movie alert in Error.out")

        check(os.path.exists(take1), "take 1 was written as %r" % os.path.basename(take1))
        check(os.path.exists(take2), "take 2 went to its own file")
        if not os.path.exists(take1):
            return
        info = probe(take1)
        streams = info.get("streams", [])
        check(len(streams) == 1, "one stream in the movie")
        s = streams[0]
        check(s.get("codec_name") == "mjpeg", "JPEG frames (%s)" % s.get("codec_name"))
        check((s.get("width"), s.get("height")) == (420, 340), "the chosen size 420 x 340 (%sx%s)"
              % (s.get("width"), s.get("height")))
        check(s.get("time_base") == "1/600", "time base 1/600 (%s)" % s.get("time_base"))
        frames = int(s.get("nb_read_frames", 0))
        seconds = int(s.get("duration_ts", 0)) / 600.0
        print("take 1: %d frames over %.2f s" % (frames, seconds))
        # The take's clock is the game's frames, so no bound of the wall's
        # holds it from below on a busy machine; from above, it cannot last
        # longer than the keys were apart.
        check(0 < seconds <= take1_wall, "the take lasts no longer than from key to key (%.2f s of %.2f s)"
              % (seconds, take1_wall))
        check(MIN_TAKE1_FRAMES <= frames <= seconds * FRAME_RATE + 1,
              "frame count fits %g frames per second, one at most for each frame shown (%d in %.2f s)"
              % (FRAME_RATE, frames, seconds))
        durations = [int(p["duration"]) for p in info.get("packets", [])]
        check(durations and min(durations) >= round(600 / FRAME_RATE) and max(durations) <= 60,
              "every stored frame lasts between one frame period and 60 units (%s..%s)"
              % (min(durations, default=None), max(durations, default=None)))

        png = os.path.join(ART, "middle_frame.png")
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", take1, "-vf", "select=eq(n\\,%d)" % (frames // 2),
                        "-frames:v", "1", png], check=False, timeout=60)
        check(os.path.exists(png), "a middle frame decodes to PNG")
        if os.path.exists(png):
            img = np.asarray(Image.open(png).convert("RGB"), dtype=np.int32)
            check(img.shape[:2] == (340, 420), "the decoded frame has the movie size")
            # The flight: a dark sky with the bright hull of the ship at the
            # bottom and the green heads-up display.
            h, w = img.shape[:2]
            bottom = img[int(h * 0.88):, int(w * 0.35):int(w * 0.65), :].mean()
            sky = img[: h // 3, :, :].mean()
            green = ((img[:, :, 1] > 120) & (img[:, :, 0] < 100) & (img[:, :, 2] < 100)).sum()
            check(bottom > sky + 20, "the ship's hull is at the bottom, brighter than space (%.0f vs %.0f)"
                  % (bottom, sky))
            check(green > 50, "the green heads-up display is in the frame (%d pixels)" % green)
    if failures:
        print("%d check(s) failed" % len(failures))
        sys.exit(1)


if __name__ == "__main__":
    main()
