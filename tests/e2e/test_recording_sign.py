#!/usr/bin/env python3
"""test_recording_sign.py -- Control+. during a flight: a screenshot file and a movie take, with a
recording sign on the screen that the movie itself never shows.

The player presses Control+. (the screenshot command, which also starts a
take): a red dot with the take's name and running time appears at the top
right of the window while the take records. A second Control+. stops the
take and the sign goes. The flight is paused, so the screen during the take
and after it differ only by the sign: every frame of the take, decoded with
ffmpeg, must match the screen without the sign where the sign was, and the
screenshot files must be free of its red dot.
"""
import glob
import os
import subprocess
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orbrix_e2e import OrbrixGame, require_display, check, finish, wait_until  # noqa: E402
from orbrix_e2e import wait_finished  # noqa: E402

ART = os.path.join(os.environ.get("ORBRIX_ARTIFACTS", os.path.join(os.getcwd(), "e2e-artifacts")), "recording_sign")
SIGN_RED = (255, 51, 51)     # the dot: colour 52
# The sign sits at the top right of the window, under the menu bar.
CORNER_W, CORNER_H = 420, 80


def red_dot_pixels(img):
    """Pixels of the dot's red in the top right corner of a window-sized image."""
    a = np.asarray(img.convert("RGB"), dtype=np.int32)
    h, w = a.shape[:2]
    a = a[:min(h, CORNER_H), max(0, w - CORNER_W):]
    near = np.abs(a - np.array(SIGN_RED)).max(axis=2) <= 40
    return int(near.sum())


def ctrl_period(game):
    """Control+. as the keyboard really types it (see test_movie.toggle_take)."""
    subprocess.run(["xdotool", "windowfocus", "--sync", game.window], capture_output=True, timeout=10)
    subprocess.run(["xdotool", "key", "--delay", "80", "ctrl+period"], capture_output=True, timeout=10)


def main():
    require_display()
    os.makedirs(ART, exist_ok=True)
    with OrbrixGame() as game:
        game.wait_for_log("lowest free text index=", timeout=90)
        game.key("p")        # a still scene: nothing in the flight can end the take early
        game.move(600, 500)
        before = game.screenshot(os.path.join(ART, "before.png"))
        check(red_dot_pixels(before) == 0, "no recording sign before the take")

        ctrl_period(game)
        take = game.path("Output", "movies", "Orbrix movie take-1.smo")
        started = wait_until(lambda: (os.path.exists(take), None), 20)[0]
        check(started, "Control+. started a take")
        # The first frames of the take may still be on their way.
        ok, shot = wait_until(lambda: (lambda s: (red_dot_pixels(s) >= 20, s))(game.screenshot()), 10, 0.2)
        shot.save(os.path.join(ART, "during_take.png"))
        check(ok, "the recording sign's red dot is at the top right during the take (%d pixels)"
              % red_dot_pixels(shot))
        # Frames of the take with the sign on screen: the take samples the
        # screen at its frame rate (20 a second), at most once a frame shown,
        # so forty frames shown give it a dozen or more at any speed.
        game.wait_frames(40)
        ctrl_period(game)
        check(wait_finished(take), "the second Control+. finished the take")
        ok, after = wait_until(lambda: (lambda s: (red_dot_pixels(s) == 0, s))(game.screenshot()), 10, 0.3)
        check(ok, "the sign is gone once the take stops")
        after.save(os.path.join(ART, "after_take.png"))

        shots = glob.glob(game.path("screenshot_*.bmp"))
        check(len(shots) >= 1, "Control+. also took a screenshot (%d files)" % len(shots))
        for p in shots:
            check(red_dot_pixels(Image.open(p)) == 0, "%s has no recording sign" % os.path.basename(p))

        # Where the sign was: what changed at the top right when it went.
        d = np.abs(np.asarray(shot, dtype=np.int32) - np.asarray(after, dtype=np.int32)).max(axis=2)
        d[CORNER_H:, :] = 0
        d[:, :d.shape[1] - CORNER_W] = 0
        ys, xs = np.nonzero(d > 30)
        check(len(xs) > 50, "the sign is the only change at the top right (%d pixels)" % len(xs))
        box = (xs.min(), ys.min(), xs.max() + 1, ys.max() + 1) if len(xs) else None

        frames_dir = os.path.join(game.folder, "frames")
        os.makedirs(frames_dir, exist_ok=True)
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", take, os.path.join(frames_dir, "f%04d.png")],
                       check=False, timeout=120)
        frames = sorted(glob.glob(os.path.join(frames_dir, "*.png")))
        check(len(frames) >= 5, "the take decodes to frames (%d)" % len(frames))
        # Each frame, brought to the window's size, against both screens in the
        # sign's box: close to the screen without it, far from the one with it.
        marked = []
        for f in frames if box else []:
            fr = np.asarray(Image.open(f).convert("RGB").resize(shot.size, Image.BILINEAR), dtype=np.int32)
            x1, y1, x2, y2 = box
            part = fr[y1:y2, x1:x2]
            without = np.abs(part - np.asarray(after, dtype=np.int32)[y1:y2, x1:x2]).mean()
            with_sign = np.abs(part - np.asarray(shot, dtype=np.int32)[y1:y2, x1:x2]).mean()
            if not without + 10 < with_sign:
                marked.append("%s (%.1f vs %.1f)" % (os.path.basename(f), without, with_sign))
        check(box and not marked, "no frame of the movie shows the recording sign %s" % marked[:5])
        if frames:
            Image.open(frames[len(frames) // 2]).save(os.path.join(ART, "movie_middle_frame.png"))
        check(game.close() == 0, "the game ended normally")
    finish(ART)


if __name__ == "__main__":
    main()
