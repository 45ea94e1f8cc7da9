"""test_screen.py -- the game fills screens of any size: full screen at the desktop's size, the heads-up frame
at the edges, the menu bar at the top, letters as large as the screen holds the logical screen (twice as tall
on a 4K screen as at 1080p), F11 to a window that re-lays its picture when resized, and the window choice kept
for the next start.

Each screen size gets a private Xvfb of that size (use_screen). The game's "Screen WxH, S pixels a unit"
lines in Error.out say when a new size has been taken up; the checks then look at the pixels.
"""

import os
import re
import shutil
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orbrix_e2e import (OrbrixGame, WIN_FILEDLG_OPEN, WIN_FLIGHT, check, finish, menu_bar, require_display,  # noqa: E402
                        use_screen, wait_for, _xdotool)

ART = os.environ.get("ORBRIX_SHOTS") or None
SCREEN_LINE = re.compile(r"^Screen (\d+)x(\d+), ([0-9.]+) pixels a unit, (full screen|window)$", re.M)
FRAME_GREY = 30   # the heads-up frame: white at a quarter over the black of space
RES_PRF = os.path.join("Orbrix Resources", "Preferences", "Orbrix Resolution.prf")


def save(img, name):
    if ART:
        os.makedirs(ART, exist_ok=True)
        img.save(os.path.join(ART, name))


def screens(game):
    """The game's screen lines so far: (w, h, scale, mode)."""
    return [(int(w), int(h), float(s), m) for w, h, s, m in SCREEN_LINE.findall(game.error_log())]


def wait_screen(game, w, h, mode):
    """Wait until the game says it draws on a w x h screen in `mode`, then for frames drawn at that size."""
    ok = wait_for(lambda: any(s[:2] == (w, h) and s[3] == mode for s in screens(game)[-1:]), 60)
    check(ok, "the game takes up a %dx%d %s (it said %s)" % (w, h, mode, screens(game)[-1:]))
    game.wait_frames(3, 120)
    return screens(game)[-1][2] if screens(game) else 1.0


def grey(img):
    return np.asarray(img, dtype=np.int32).max(axis=2)


def frame_inset(g):
    """Distance in pixels of the heads-up frame from each edge (left, right, top, bottom). Along several lines
    across each side, the frame is the outermost thin ridge in the outer 40 pixels (it stays a ridge over an
    asteroid, which it is blended onto; the G-meter's outline lies further in); the most common answer
    counts, as the ship or a star may spoil one."""
    h, w = g.shape

    def ridge(line):
        s = line[:40]
        c = s[1:-1] - (s[:-2] + s[2:]) / 2.0
        hits = np.nonzero(c > 12)[0]
        return int(hits[0]) + 1 if len(hits) else -1

    def common(values):
        return max(set(values), key=values.count)
    rows = [int(h * f) for f in (0.3, 0.35, 0.4, 0.45, 0.5, 0.55, 0.6, 0.65, 0.7)]
    cols = [int(w * f) for f in (0.1, 0.12, 0.15, 0.18, 0.82, 0.85, 0.88, 0.9)]
    return (common([ridge(g[r, :]) for r in rows]), common([ridge(g[r, ::-1]) for r in rows]),
            common([ridge(g[:, c]) for c in cols]), common([ridge(g[::-1, c]) for c in cols]))


def check_frame(g, label):
    insets = frame_inset(g)
    # The line is drawn on the pixel centres 10 px in, so it lands within a pixel of that.
    check(all(9 <= i <= 11 for i in insets), "%s: the heads-up frame stands 10 px inside every edge %s"
          % (label, insets))


def check_fills(g, label):
    """Stars in all four corners, outside the logical 1024 x 768: the scene covers the screen."""
    h, w = g.shape
    cw, ch = w // 5, h // 5
    corners = {"top left": g[14:ch, 14:cw], "top right": g[14:ch, w - cw:w - 14],
               "bottom left": g[h - ch:h - 14, 14:cw], "bottom right": g[h - ch:h - 14, w - cw:w - 14]}
    lit = {k: int((v > 60).sum()) for k, v in corners.items()}
    check(all(n > 0 for n in lit.values()), "%s: the scene reaches every corner (lit pixels %s)" % (label, lit))


def title_ink_rows(g, x1, x2, scale):
    """Rows of the menu bar where the first title's letters are drawn (bright pixels between its edges)."""
    bar = g[:int(18 * scale) + 1, x1:x2]
    return np.nonzero((bar > 150).sum(axis=1))[0]


def flight_checks(game, size):
    """Full screen at the desktop's size: frame, corners, key list, menu bar and a menu title click."""
    w, h = size
    scale = wait_screen(game, w, h, "full screen")
    game.wait_top_window(WIN_FLIGHT, 120, frames=3)
    check(game.window_size() == (w, h), "%dx%d: the window covers the screen (%s)" % (w, h, game.window_size()))
    x_off = (w / scale - 1024) / 2
    y_off = h / scale - 768

    game.move(w // 2, h // 2)   # away from the bar
    game.wait_frames(3, 120)
    img = game.screenshot()
    save(img, "flight_%dx%d.png" % size)
    g = grey(img)
    check_frame(g, "%dx%d" % size)
    check_fills(g, "%dx%d" % size)

    # The key list keeps its place on the logical screen, which is centred.
    kx = int(round((x_off + 76) * scale))

    def edge_in(row):
        return next((x for x in range(max(1, kx - 40), kx + 40) if row[x] >= 40 and row[x - 1] < 40), None)
    # 100 to 250 units down into the list, which hangs 28 below the top: a rock behind the list hides its
    # edge on some rows, so the rows vote.
    edges = [edge_in(g[int(u * scale), :]) for u in range(128, 280, 15)]
    found = [e for e in edges if e is not None]
    left_edge = max(set(found), key=found.count) if found else None
    check(left_edge is not None and abs(left_edge - kx) <= 2,
          "%dx%d: the key list starts %d px from the left, where the centred logical screen puts it (%s)"
          % (w, h, kx, left_edge))

    # The menu bar at the top edge, and its first title opens its menu.
    bar = menu_bar(game)
    fx1, fx2 = bar[0][0], bar[0][1]
    px1, px2 = int((fx1 + x_off) * scale), int((fx2 + x_off) * scale)
    game.move((px1 + px2) // 2, int(9 * scale))
    game.wait_frames(3, 120)
    shown = grey(game.screenshot())
    rows = title_ink_rows(shown, px1, px2, scale)
    check(len(rows) > 0 and rows.max() < 18 * scale, "%dx%d: the menu bar is drawn at the top edge" % size)
    game.click((px1 + px2) // 2, int(9 * scale))
    game.wait_frames(3, 120)
    opened = game.screenshot()
    save(opened, "menu_%dx%d.png" % size)
    below = (slice(int(20 * scale), int(120 * scale)), slice(px1, px1 + int(200 * scale)))
    changed = int((np.abs(grey(opened)[below] - shown[below]) > 40).sum())
    check(changed > 200 * scale, "%dx%d: a click on the drawn File title opens its menu (%d pixels)"
          % (w, h, changed))
    game.click((px1 + px2) // 2, int(9 * scale))   # closed again
    game.wait_frames(3, 120)
    return scale, (int(rows.max()) - int(rows.min()) + 1) if len(rows) else 0


def window_checks(game):
    """F11 to a window; resized windows re-lay the picture; returns nothing."""
    game.key("F11")
    wait_screen(game, 1024, 768, "window")
    check(game.window_size() == (1024, 768), "F11 gives a 1024 x 768 window (%s)" % (game.window_size(),))
    # A tiny window on the way: the picture shrinks, nothing breaks.
    for w, h in ((1280, 720), (100, 100), (800, 600)):
        _xdotool("windowsize", game.window, str(w), str(h))
        scale = wait_screen(game, w, h, "window")
        said = "Frame drawn at %dx%d " % (w, h)
        wait_for(lambda: said in game.error_log(), 30)
        line = next((l for l in game.error_log().splitlines() if l.startswith(said)), "no such line")
        check(line.endswith("without OpenGL errors"), "the first %dx%d frame: %s" % (w, h, line))
        if w < 200:
            check(game.running(), "a 100 x 100 window keeps the game running")
            continue
        game.move(w // 2, h // 2)   # the menu bar would cover the frame's top edge
        game.wait_frames(3, 120)
        img = game.screenshot()
        save(img, "window_%dx%d.png" % (w, h))
        check(img.size == (w, h), "the window is %dx%d (%s)" % (w, h, img.size))
        check_frame(grey(img), "window %dx%d at scale %.3f" % (w, h, scale))


def main():
    require_display()
    if not shutil.which("xdotool"):
        print("xdotool missing: end-to-end test skipped")
        sys.exit(77)

    # 1080p: full screen, then a window, a screenshot of the whole screen, and the choice kept.
    use_screen("1920x1080")
    with OrbrixGame() as game:
        scale, text_1080 = flight_checks(game, (1920, 1080))
        check(abs(scale - 1080 / 768) < 1e-4, "1920x1080 draws the logical screen as tall as the screen (%s pixels"
              " a unit)" % scale)
        # Screenshot -> Take a screenshot: the whole screen.
        x_off = (1920 / scale - 1024) / 2
        bar = menu_bar(game)
        sx1, sx2 = bar[4][0], bar[4][1]
        game.click(int(((sx1 + sx2) / 2 + x_off) * scale), int(9 * scale))
        game.wait_frames(3)
        game.click(int((sx1 + x_off + 30) * scale), int((18 + 6) * scale))
        shot = game.path("screenshot_1.bmp")
        wait_for(lambda: os.path.exists(shot) and os.path.getsize(shot) >= 54 + 1920 * 1080 * 3, 60)
        check(os.path.exists(shot) and os.path.getsize(shot) == 54 + 1920 * 1080 * 3,
              "a screenshot holds all 1920 x 1080 pixels (%s bytes)"
              % (os.path.getsize(shot) if os.path.exists(shot) else "no file"))
        window_checks(game)
        check(game.close() == 0, "the game quits normally")
        prefs = game.path(RES_PRF)
        saved = open(prefs).read() if os.path.exists(prefs) else ""

    def keep(folder):
        with open(os.path.join(folder, RES_PRF), "w") as fh:
            fh.write(saved)
    with OrbrixGame(prepare=keep) as game:
        wait_screen(game, 800, 600, "window")
        check(game.window_size() == (800, 600), "the window and its size survive a restart (%s)"
              % (game.window_size(),))
        check(game.close() == 0, "the restarted game quits normally")

    # 4K: the logical screen as tall as the screen again, so the letters are twice as tall as at 1080p.
    use_screen("3840x2160")
    with OrbrixGame() as game:
        scale, text_4k = flight_checks(game, (3840, 2160))
        check(abs(scale - 2160 / 768) < 1e-4, "3840x2160 draws %s pixels a unit" % scale)
        # Twice the scale; the softer edges of letters drawn at 1.4 pixels a unit lose a row or two.
        check(text_1080 > 0 and 1.6 <= text_4k / float(text_1080) <= 2.8,
              "menu titles are about twice as tall at 4K as at 1080p (%d and %d rows)" % (text_4k, text_1080))
        # The file dialog (File -> Open ship...) takes its clicks where it is drawn: Cancel closes it.
        x_off = (3840 / scale - 1024) / 2
        fx1, fx2 = menu_bar(game)[0][:2]
        game.click(int(((fx1 + fx2) / 2 + x_off) * scale), int(9 * scale))
        game.wait_frames(3, 120)
        game.click(int((fx1 + 30 + x_off) * scale), int(24 * scale))   # its first item, 6 units below the bar
        game.wait_top_window(WIN_FILEDLG_OPEN, 60)
        save(game.screenshot(), "dialog_3840x2160.png")
        # Cancel, in the centred 341 x 484 dialog
        game.click(int((342 + 70 + x_off) * scale), int(2160 - (142 + 32) * scale))
        game.wait_top_window(WIN_FLIGHT, 60)
        check(game.top_window() == WIN_FLIGHT, "at 4K a click on the file dialog's drawn Cancel closes it")
        check(game.close() == 0, "the game quits normally at 4K")

    # A squarer screen: the logical screen once, with room above it.
    use_screen("1280x1024")
    with OrbrixGame() as game:
        flight_checks(game, (1280, 1024))
        check(game.close() == 0, "the game quits normally at 1280x1024")

    # A stored window larger than the desktop starts at a size that fits, written back at quit.
    def huge_window(folder):
        with open(os.path.join(folder, RES_PRF), "w") as fh:
            fh.write("I\n740 version\n%6d%6d%6d%6d%6d%6d%12.6f%12.6f%6d%6d%6d"
                     % (1024, 768, 32, 0, 0, 1, 0.02, 0.02, 0, 5000, 4000))
    with OrbrixGame(prepare=huge_window) as game:
        wait_screen(game, 1280, 1024, "window")
        check(game.window_size() == (1280, 1024), "a stored 5000 x 4000 window fits the desktop (%s)"
              % (game.window_size(),))
        check(game.close() == 0, "the game quits normally after the oversized window")
        stored = open(game.path(RES_PRF)).read().split()[-3:]
        check(stored == ["0", "1280", "1024"], "the fitted size is written back (%s)" % stored)

    finish(ART)


if __name__ == "__main__":
    main()
