#!/usr/bin/python3
# make_art.py -- generates the game's images: the interface image (fonts, skin, cursors, window colours), blank.bmp and the scene textures
#
# Usage: tools/make_art.py [output bitmaps folder]   (default: "Orbrix Resources/bitmaps")
# Needs python3-pil and python3-numpy only. Everything is drawn procedurally
# with fixed seeds, so a second run writes the same files.
#
# The interface image is drawn in texel coordinates with rows counted from
# the bottom (as the game addresses it) and flipped when saved.
#
# Index of this file:
# [SECTION] theme
# [SECTION] small raster helpers
# [SECTION] skin pieces
# [SECTION] cursors
# [SECTION] fonts and the interface image
# [SECTION] output
import os
import struct
import sys

import numpy as np
from PIL import Image, PngImagePlugin

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import art_font  # noqa: E402
import art_scene  # noqa: E402

SIZE = 512

# [SECTION] theme -----------------------------------------------------------------
# Theme: a deep slate-blue interface with a cool cyan accent and warm amber
# for titles and selections. The window colours the game samples (column 319)
# are the same values, so drawn text and skin agree.
THEME = {
    30: (17, 22, 31),     # window fill around the logical screen, menu panels
    31: (86, 108, 136),   # light rule (menu separators, panel frames)
    32: (92, 196, 255),   # highlight under the mouse (drawn at alpha 0.25)
    33: (8, 11, 16),      # dark rule
    34: (222, 230, 240),  # menu and list text
    36: (255, 214, 128),  # window titles
    37: (255, 200, 96),   # selected tab label
    38: (146, 162, 184),  # other tab labels
    39: (200, 210, 224),  # widget labels
    40: (132, 226, 255),  # values, typed text, list rows
    41: (255, 140, 90),   # warnings
    42: (255, 236, 170),  # help text, emphasised titles
}
SWATCH_ROWS = {30: 155, 31: 147, 32: 139, 33: 131, 34: 123, 36: 115, 37: 107, 38: 99, 39: 91, 40: 83,
               41: 75, 42: 67}

PANEL_TOP = np.array((40, 50, 66), float)
PANEL_BOT = np.array((24, 30, 41), float)
BORDER = np.array((78, 100, 128), float)
ACCENT = np.array((92, 196, 255), float)
AMBER = np.array((255, 196, 92), float)


# [SECTION] small raster helpers --------------------------------------------------
# Small raster helpers. A patch is a float array (rows, cols, 4), row 0 at the
# bottom, colour 0..255 and alpha 0..1.

def patch(w, h):
    return np.zeros((h, w, 4), float)


def rrect_cov(w, h, x0, y0, x1, y1, r, ss=4):
    """Coverage (h, w) of the rounded rectangle x0..x1, y0..y1 (pixel edges)."""
    ys, xs = np.mgrid[0:h * ss, 0:w * ss]
    px = (xs + 0.5) / ss
    py = (ys + 0.5) / ss
    cx = np.clip(px, x0 + r, x1 - r)
    cy = np.clip(py, y0 + r, y1 - r)
    inside = ((px - cx) ** 2 + (py - cy) ** 2 <= r * r) & (px >= x0) & (px <= x1) & (py >= y0) & (py <= y1)
    return inside.reshape(h, ss, w, ss).mean(axis=(1, 3))


def circle_cov(w, h, cx, cy, r, ss=4):
    ys, xs = np.mgrid[0:h * ss, 0:w * ss]
    d = np.hypot((xs + 0.5) / ss - cx, (ys + 0.5) / ss - cy)
    return (d <= r).reshape(h, ss, w, ss).mean(axis=(1, 3))


def poly_cov(w, h, pts, ss=4):
    """Coverage of a polygon given in pixel coordinates (y up)."""
    ys, xs = np.mgrid[0:h * ss, 0:w * ss]
    px = (xs + 0.5) / ss
    py = (ys + 0.5) / ss
    inside = np.zeros(px.shape, bool)
    n = len(pts)
    for i in range(n):
        xa, ya = pts[i]
        xb, yb = pts[(i + 1) % n]
        cond = ((ya > py) != (yb > py))
        with np.errstate(divide='ignore', invalid='ignore'):
            xint = xa + (py - ya) * (xb - xa) / (yb - ya)
        inside ^= cond & (px < xint)
    return inside.reshape(h, ss, w, ss).mean(axis=(1, 3))


def line_cov(w, h, pts, width, ss=4):
    """Coverage of a polyline of the given width."""
    ys, xs = np.mgrid[0:h * ss, 0:w * ss]
    px = (xs + 0.5) / ss
    py = (ys + 0.5) / ss
    best = np.full(px.shape, 1e9)
    for (xa, ya), (xb, yb) in zip(pts[:-1], pts[1:]):
        dx, dy = xb - xa, yb - ya
        ll = dx * dx + dy * dy or 1e-9
        t = np.clip(((px - xa) * dx + (py - ya) * dy) / ll, 0, 1)
        d = np.hypot(px - (xa + t * dx), py - (ya + t * dy))
        best = np.minimum(best, d)
    return (best <= width / 2).reshape(h, ss, w, ss).mean(axis=(1, 3))


def blur(a, n=2, passes=3):
    for _ in range(passes):
        p = np.pad(a, ((n, n), (n, n)), mode='constant')
        acc = np.zeros_like(a)
        for dy in range(-n, n + 1):
            for dx in range(-n, n + 1):
                acc += p[n + dy:n + dy + a.shape[0], n + dx:n + dx + a.shape[1]]
        a = acc / (2 * n + 1) ** 2
    return a


def over(dst, col, cov):
    """Composite colour `col` (rgb or per-pixel rgb array) with coverage over dst, in place."""
    col = np.asarray(col, float)
    a = cov[..., None]
    src_a = a
    out_a = src_a + dst[..., 3:4] * (1 - src_a)
    with np.errstate(divide='ignore', invalid='ignore'):
        rgb = np.where(out_a > 0, (col * src_a + dst[..., :3] * dst[..., 3:4] * (1 - src_a)) / out_a, 0)
    dst[..., :3] = rgb
    dst[..., 3:4] = out_a


def vgrad(h, c_bot, c_top):
    t = (np.arange(h) + 0.5) / h
    c_bot = np.asarray(c_bot, float)
    c_top = np.asarray(c_top, float)
    return (c_bot[None, :] * (1 - t[:, None]) + c_top[None, :] * t[:, None])[:, None, :]


class Canvas:
    def __init__(self, size):
        self.a = np.zeros((size, size, 4), float)

    def put(self, s0, t0, p):
        """Composite patch p with its lower left corner at texel (s0, t0)."""
        h, w = p.shape[:2]
        region = self.a[t0:t0 + h, s0:s0 + w]
        ph = p[:region.shape[0], :region.shape[1]]
        over(region, ph[..., :3], ph[..., 3])

    def set(self, s0, t0, p):
        h, w = p.shape[:2]
        self.a[t0:t0 + h, s0:s0 + w] = p

    def image(self):
        rgba = np.empty(self.a.shape, np.uint8)
        rgba[..., :3] = np.clip(np.round(self.a[..., :3]), 0, 255)
        rgba[..., 3] = np.clip(np.round(self.a[..., 3] * 255), 0, 255)
        return Image.fromarray(rgba[::-1], 'RGBA')


# [SECTION] skin pieces -----------------------------------------------------------

def shaded_box(w, h, x0, y0, x1, y1, r, top, bot, border, hi=None, hi_alpha=0.35, border_w=1.0):
    """A rounded box with a vertical gradient, a border and a top highlight line."""
    p = patch(w, h)
    outer = rrect_cov(w, h, x0, y0, x1, y1, r)
    inner = rrect_cov(w, h, x0 + border_w, y0 + border_w, x1 - border_w, y1 - border_w, max(r - border_w, 0))
    over(p, border, outer)
    grad = np.broadcast_to(vgrad(h, bot, top), (h, w, 3))
    over(p, grad, inner)
    if hi is not None:
        line = rrect_cov(w, h, x0 + border_w + 1, y1 - border_w - 1, x1 - border_w - 1, y1 - border_w, 0)
        over(p, hi, line * hi_alpha)
    return p


def drop_shadow(w, h, x0, y0, x1, y1, r, strength=0.55, n=2, dy=-2):
    p = patch(w, h)
    cov = rrect_cov(w, h, x0, y0 + dy, x1, y1 + dy, r)
    over(p, (0, 0, 0), blur(cov, n) * strength)
    return p


def strip(w, h, kind, shadow=0):
    """Horizontal strips for the frame1 pieces; the middle is uniform so it can repeat."""
    if kind == 'bar':       # plain bar
        return shaded_box(w, h, 0, 2, w, h - 1, 6, PANEL_TOP + 14, PANEL_BOT + 6, BORDER, ACCENT, 0.25)
    if kind == 'title':     # window title strip
        p = shaded_box(w, h, 0, 2, w, h - 1, 8, (44, 78, 116), (24, 44, 70), (70, 120, 170), ACCENT, 0.5)
        over(p, ACCENT, rrect_cov(w, h, 10, 3, w - 10, 4, 0) * 0.5)
        return p
    if kind == 'button':
        return shaded_box(w, h, 1, 3, w - 1, h - 2, 7, (72, 90, 116), (40, 50, 66), (112, 140, 172),
                          (200, 230, 255), 0.45)
    if kind == 'pressed':
        p = shaded_box(w, h, 1, 3, w - 1, h - 2, 7, (30, 40, 54), (46, 62, 82), ACCENT)
        return p
    if kind == 'small':
        return shaded_box(w, h, 0, 1, w, h - 1, 5, (64, 80, 102), (38, 48, 62), BORDER, (200, 230, 255), 0.3)
    if kind == 'track':     # slider groove, centred vertically
        p = patch(w, h)
        over(p, (255, 255, 255), rrect_cov(w, h, 0, h / 2 - 4, w, h / 2 + 4, 4) * 0.10)
        over(p, (6, 9, 14), rrect_cov(w, h, 1, h / 2 - 3, w - 1, h / 2 + 3, 3))
        over(p, (0, 0, 0), rrect_cov(w, h, 2, h / 2 + 1, w - 2, h / 2 + 2, 0) * 0.6)
        return p
    if kind == 'fill':      # slider fill, tinted by the caller: light and glossy
        p = patch(w, h)
        cov = rrect_cov(w, h, 0, h / 2 - 3, w, h / 2 + 3, 3)
        over(p, np.broadcast_to(vgrad(h, (150, 150, 150), (255, 255, 255)), (h, w, 3)), cov)
        return p
    if kind == 'field':     # inset value field, with a 2-texel margin for its shadow
        p = patch(w, h)
        over(p, (0, 0, 0), blur(rrect_cov(w, h, 1, 1, w - 1, h - 2, 5), 1) * 0.5)
        over(p, (62, 80, 104), rrect_cov(w, h, 2, 3, w - 2, h - 3, 4))
        over(p, np.broadcast_to(vgrad(h, (14, 19, 27), (8, 11, 16)), (h, w, 3)),
             rrect_cov(w, h, 3, 4, w - 3, h - 4, 3))
        return p
    if kind == 'popup':     # pop-up list box with its drop arrow in the right cap
        p = shaded_box(w, h, 2, 3, w - 2, h - 2, 7, (64, 82, 108), (36, 46, 62), (112, 140, 172),
                       (200, 230, 255), 0.4)
        tri = poly_cov(w, h, [(w - 18, h / 2 + 3), (w - 8, h / 2 + 3), (w - 13, h / 2 - 3)])
        over(p, ACCENT, tri)
        over(p, (20, 26, 36), rrect_cov(w, h, w - 24, 6, w - 23, h - 5, 0) * 0.8)
        return p
    raise ValueError(kind)


def vstrip(w, h):
    """The vertical scroll track (frame0 type 6)."""
    p = patch(w, h)
    over(p, (255, 255, 255), rrect_cov(w, h, w / 2 - 5, 0, w / 2 + 5, h, 5) * 0.08)
    over(p, (6, 9, 14), rrect_cov(w, h, w / 2 - 4, 1, w / 2 + 4, h - 1, 4))
    return p


def tab_piece(w, h, selected):
    if selected:
        p = shaded_box(w, h, 1, -8, w - 1, h - 1, 8, (52, 66, 88), (40, 50, 66), (110, 138, 170))
        over(p, AMBER, rrect_cov(w, h, 6, h - 3, w - 6, h - 2, 0) * 0.9)
    else:
        p = shaded_box(w, h, 3, -8, w - 3, h - 3, 7, (30, 38, 50), (22, 28, 38), (60, 76, 96))
    return p


def panel9(side, body, kind):
    """Nine-slice panel cells (frame2). body = (x0, y0, x1, y1) inside the cell."""
    w = h = side
    x0, y0, x1, y1 = body
    p = patch(w, h)
    if kind in ('window', 'window_bar', 'sub', 'raised', 'alert'):
        p = drop_shadow(w, h, x0 - 1, y0, x1 + 1, y1, 8, 0.6, 2, -3)
    if kind == 'window_bar':
        box = shaded_box(w, h, x0, y0, x1, y1, 8, PANEL_TOP, PANEL_BOT, BORDER)
        over(p, box[..., :3], box[..., 3])
        bar = rrect_cov(w, h, x0 + 1, y1 - 22, x1 - 1, y1 - 1, 7)
        over(p, np.broadcast_to(vgrad(h, (26, 48, 76), (46, 80, 120)), (h, w, 3)), bar)
        over(p, ACCENT, rrect_cov(w, h, x0 + 1, y1 - 23, x1 - 1, y1 - 22, 0) * 0.8)
        over(p, (255, 255, 255), rrect_cov(w, h, x0 + 6, y1 - 2, x1 - 6, y1 - 1, 0) * 0.25)
    elif kind == 'window':
        box = shaded_box(w, h, x0, y0, x1, y1, 8, PANEL_TOP, PANEL_BOT, BORDER, ACCENT, 0.35)
        over(p, box[..., :3], box[..., 3])
    elif kind == 'sub':     # a sunken group inside a window
        box = shaded_box(w, h, x0, y0, x1, y1, 6, (26, 32, 44), (20, 25, 34), (60, 76, 98))
        over(p, box[..., :3], box[..., 3])
    elif kind == 'raised':
        box = shaded_box(w, h, x0, y0, x1, y1, 6, (56, 70, 92), (38, 48, 64), (120, 148, 180),
                         (220, 240, 255), 0.4)
        over(p, box[..., :3], box[..., 3])
    elif kind == 'alert':   # emphasised panel: amber frame
        box = shaded_box(w, h, x0, y0, x1, y1, 8, (46, 44, 40), (30, 30, 32), AMBER, AMBER, 0.5, border_w=1.5)
        over(p, box[..., :3], box[..., 3])
    elif kind == 'list':
        box = shaded_box(w, h, x0, y0, x1, y1, 4, (10, 14, 20), (12, 16, 23), (62, 80, 104))
        over(p, box[..., :3], box[..., 3])
    elif kind == 'balloon':
        p = drop_shadow(w, h, x0, y0, x1, y1, 5, 0.6, 2, -3)
        box = shaded_box(w, h, x0, y0, x1, y1, 5, (52, 50, 40), (40, 38, 32), AMBER)
        over(p, box[..., :3], box[..., 3])
    return p


def check_piece(on, radio):
    w = h = 18
    p = patch(w, h)
    if radio:
        over(p, (112, 140, 172), circle_cov(w, h, 9, 9, 7))
        over(p, np.broadcast_to(vgrad(h, (24, 30, 40), (10, 14, 20)), (h, w, 3)), circle_cov(w, h, 9, 9, 6))
        if on:
            over(p, (255, 255, 255), circle_cov(w, h, 9, 9, 3.5))
    else:
        over(p, (112, 140, 172), rrect_cov(w, h, 2, 2, 16, 16, 3))
        over(p, np.broadcast_to(vgrad(h, (24, 30, 40), (10, 14, 20)), (h, w, 3)), rrect_cov(w, h, 3, 3, 15, 15, 2))
        if on:
            over(p, (255, 255, 255), line_cov(w, h, [(5, 9.5), (8, 6), (13.5, 13)], 2.2))
    return p


def arrow_piece(up):
    w, h = 14, 18
    p = patch(w, h)
    if up:
        pts = [(3, 7), (11, 7), (7, 12)]
    else:
        pts = [(3, 11), (11, 11), (7, 6)]
    over(p, (0, 0, 0), blur(poly_cov(w, h, pts), 1) * 0.5)
    over(p, (196, 210, 228), poly_cov(w, h, pts))
    return p


def thumb_piece():
    w, h = 20, 22
    p = drop_shadow(w, h, 3, 3, 17, 20, 4, 0.6, 1, -1)
    box = shaded_box(w, h, 3, 3, 17, 20, 4, (200, 214, 232), (120, 136, 158), (230, 240, 255))
    over(p, box[..., :3], box[..., 3])
    for x in (7, 10, 13):
        over(p, (70, 84, 104), rrect_cov(w, h, x, 7, x + 1, 16, 0) * 0.8)
    return p


def file_button():
    w = h = 26
    p = strip(w, h, 'button')
    folder = rrect_cov(w, h, 6, 7, 20, 17, 1.5)
    over(p, (232, 180, 80), folder)
    over(p, (232, 180, 80), rrect_cov(w, h, 6, 15, 12, 19, 1.5))
    over(p, (255, 214, 128), rrect_cov(w, h, 6, 7, 20, 14, 1.5))
    return p


def zap_box(pressed):
    w = h = 14
    p = patch(w, h)
    over(p, (0, 0, 0), blur(circle_cov(w, h, 7, 6.5, 6), 1) * 0.5)
    base = (150, 56, 48) if pressed else (210, 84, 66)
    over(p, (255, 170, 150) if not pressed else (120, 40, 36), circle_cov(w, h, 7, 7, 6))
    over(p, base, circle_cov(w, h, 7, 7, 5))
    cross = np.maximum(line_cov(w, h, [(4.5, 4.5), (9.5, 9.5)], 1.6), line_cov(w, h, [(4.5, 9.5), (9.5, 4.5)], 1.6))
    over(p, (255, 240, 236), cross)
    return p


def menu_arrow():
    w = h = 9
    p = patch(w, h)
    over(p, (255, 255, 255), poly_cov(w, h, [(2.5, 1.5), (7.5, 4.5), (2.5, 7.5)]))
    return p


def file_icon(kind):
    w = h = 10
    p = patch(w, h)
    if kind == 0:    # folder
        over(p, (216, 160, 64), rrect_cov(w, h, 0, 1, 10, 8, 1))
        over(p, (216, 160, 64), rrect_cov(w, h, 0, 7, 4, 9, 0.5))
        over(p, (255, 206, 112), rrect_cov(w, h, 0, 1, 10, 6, 1))
    elif kind == 1:  # ship
        over(p, (132, 226, 255), poly_cov(w, h, [(5, 9.5), (8, 3), (5, 4.5), (2, 3)]))
        over(p, (255, 160, 64), poly_cov(w, h, [(4, 3.5), (6, 3.5), (5, 0.5)]))
    elif kind == 2:  # region
        over(p, (90, 200, 120), circle_cov(w, h, 5, 5, 4))
        over(p, (40, 110, 190), circle_cov(w, h, 4, 4, 2.3))
        over(p, (220, 230, 240), line_cov(w, h, [(0.5, 3), (9.5, 7)], 1) * 0.8)
    elif kind == 3:  # image
        over(p, (200, 210, 224), rrect_cov(w, h, 0, 1, 10, 9, 1))
        over(p, (40, 70, 110), rrect_cov(w, h, 1, 2, 9, 8, 0))
        over(p, (120, 200, 120), poly_cov(w, h, [(1, 2), (4, 6), (6, 4), (9, 7), (9, 2)]))
    elif kind == 4:  # text
        over(p, (230, 234, 240), rrect_cov(w, h, 1, 0, 9, 10, 1))
        for y in (2, 4, 6, 8):
            over(p, (80, 90, 110), rrect_cov(w, h, 2, y, 8, y + 1, 0))
    else:            # anything else
        over(p, (150, 160, 176), rrect_cov(w, h, 1, 0, 9, 10, 1))
        over(p, (90, 100, 116), poly_cov(w, h, [(6, 10), (9, 7), (6, 7)]))
    return p


# [SECTION] cursors ---------------------------------------------------------------
# Cursors: 30 x 30 cells at s = 32 i + 200, t = 32 j + 293; white with a dark
# outline so they read on any background.

def outlined(w, h, cov, fill=(250, 252, 255), outline=(10, 12, 16)):
    p = patch(w, h)
    ring = np.clip(blur(cov, 1, 1) * 3, 0, 1)
    over(p, outline, np.maximum(ring, cov))
    over(p, fill, cov)
    return p


def arrowhead(cx, cy, ang, size=4.5):
    d = np.array([np.cos(ang), np.sin(ang)])
    n = np.array([-d[1], d[0]])
    tip = np.array([cx, cy]) + d * size
    base = np.array([cx, cy]) - d * size * 0.4
    return [tuple(tip), tuple(base + n * size * 0.8), tuple(base - n * size * 0.8)]


def cursor(kind):
    w = h = 30
    c = 15
    if kind == 'rot_l' or kind == 'rot_r':
        a = np.linspace(0.25 * np.pi, 1.6 * np.pi, 30)
        if kind == 'rot_r':
            a = np.pi - a
        pts = [(c + 8 * np.cos(t), c + 8 * np.sin(t)) for t in a]
        cov = line_cov(w, h, pts, 2.2)
        end = a[-1]
        tang = end + (np.pi / 2 if kind == 'rot_l' else -np.pi / 2)
        cov = np.maximum(cov, poly_cov(w, h, arrowhead(c + 8 * np.cos(end), c + 8 * np.sin(end), tang, 5)))
    elif kind == 'updown':
        cov = line_cov(w, h, [(c, 6), (c, 24)], 2.2)
        cov = np.maximum(cov, poly_cov(w, h, arrowhead(c, 23, np.pi / 2, 6)))
        cov = np.maximum(cov, poly_cov(w, h, arrowhead(c, 7, -np.pi / 2, 6)))
    elif kind == 'leftright':
        cov = line_cov(w, h, [(6, c), (24, c)], 2.2)
        cov = np.maximum(cov, poly_cov(w, h, arrowhead(23, c, 0, 6)))
        cov = np.maximum(cov, poly_cov(w, h, arrowhead(7, c, np.pi, 6)))
    elif kind in ('zoom_in', 'zoom_out'):
        ring = circle_cov(w, h, 13, 17, 7) - circle_cov(w, h, 13, 17, 5.2)
        cov = np.maximum(np.clip(ring, 0, 1), line_cov(w, h, [(18, 12), (25, 5)], 3))
        cov = np.maximum(cov, line_cov(w, h, [(10, 17), (16, 17)], 1.6))
        if kind == 'zoom_in':
            cov = np.maximum(cov, line_cov(w, h, [(13, 14), (13, 20)], 1.6))
    elif kind == 'move':
        cov = np.maximum(line_cov(w, h, [(c, 5), (c, 25)], 2), line_cov(w, h, [(5, c), (25, c)], 2))
        for ang, (x, y) in ((0, (24, c)), (np.pi, (6, c)), (np.pi / 2, (c, 24)), (-np.pi / 2, (c, 6))):
            cov = np.maximum(cov, poly_cov(w, h, arrowhead(x, y, ang, 5)))
    elif kind == 'cross':
        cov = np.maximum(line_cov(w, h, [(c, 4), (c, 11)], 1.6), line_cov(w, h, [(c, 19), (c, 26)], 1.6))
        cov = np.maximum(cov, line_cov(w, h, [(4, c), (11, c)], 1.6))
        cov = np.maximum(cov, line_cov(w, h, [(19, c), (26, c)], 1.6))
        cov = np.maximum(cov, circle_cov(w, h, c, c, 1.3))
    elif kind in ('hand_open', 'hand_closed'):
        palm = rrect_cov(w, h, 9, 6, 21, 16, 4)
        cov = palm
        fingers = [(10.5, 0), (13.5, 2), (16.5, 1), (19.5, -1)]
        for x, dyy in fingers:
            top = 24 + dyy if kind == 'hand_open' else 18
            cov = np.maximum(cov, rrect_cov(w, h, x - 1.3, 13, x + 1.3, top, 1.3))
        thumb = [(9, 12), (5, 16)] if kind == 'hand_open' else [(9, 12), (8, 15)]
        cov = np.maximum(cov, line_cov(w, h, thumb, 2.6))
    elif kind in ('point', 'point_down'):
        # The quad is centred on the mouse, so the fingertip sits at the centre
        # and the hand hangs below it.
        top = 15.5 if kind == 'point' else 12.5
        cov = rrect_cov(w, h, 12, 1, 21, 9, 2.5)
        cov = np.maximum(cov, rrect_cov(w, h, 13, 6, 15.6, top, 1.3))
        for x in (16.8, 19.6):
            cov = np.maximum(cov, rrect_cov(w, h, x - 1.2, 6, x + 1.2, 10.5, 1.2))
        cov = np.maximum(cov, line_cov(w, h, [(12.5, 5), (10, 7.5)], 2.2))
    else:
        raise ValueError(kind)
    return outlined(w, h, np.clip(cov, 0, 1))


# (i, j) of each cursor type: 2 (0,1), 3 (1,1), 4 (0,0), 5 (1,0), 6 (2,1), 7 (3,1), 8 (2,0), 9 (3,0),
# 10 (4,1) / (5,1) while dragging, 11 (4,0) / (5,0) while dragging.
CURSORS = {(0, 1): 'rot_l', (1, 1): 'rot_r', (0, 0): 'updown', (1, 0): 'leftright', (2, 1): 'zoom_in',
           (3, 1): 'zoom_out', (2, 0): 'move', (3, 0): 'cross', (4, 1): 'hand_open', (5, 1): 'hand_closed',
           (4, 0): 'point', (5, 0): 'point_down'}


# [SECTION] fonts and the interface image -----------------------------------------
# Fonts: cells of 8 x 11, 21 per row, rows from the bottom; the glyph's
# baseline is the third row of its cell (the text pen sits 2 below the line).

def draw_font(cv, s_first, mono):
    for n, ch in enumerate(art_font.CELL_CHARS):
        s = (n % 21) * 8 + s_first
        t = (n // 21) * 11
        rows = art_font.glyph_rows(ch, mono)
        for r, line in enumerate(rows):
            ty = t + 10 - r      # accent rows at 10 and 9, the cap line at 8, descenders at 1 and 0
            for x, px in enumerate(line):
                if px == '#':
                    cv.a[ty, s + x] = (255, 255, 255, 1.0)


def make_interface():
    cv = Canvas(SIZE)
    draw_font(cv, 0, False)
    draw_font(cv, 168, True)

    # frame1 strips: (cell origin s, t, width, height, look, shadow)
    cv.put(1, 487, strip(100, 26, 'bar'))
    cv.put(102, 487, strip(100, 26, 'title'))
    cv.put(304, 486, strip(52, 26, 'button'))
    cv.put(304, 459, strip(52, 26, 'pressed'))
    cv.put(112, 161, strip(28, 16, 'small'))
    cv.put(83, 161, strip(28, 16, 'small'))
    cv.put(240, 242, strip(65, 24, 'track'))
    cv.put(289, 219, strip(16, 16, 'fill'))
    cv.put(262, 133, strip(51, 26, 'field'))
    cv.put(357, 487, strip(68, 26, 'popup'))
    # frame0: the vertical track
    cv.put(102, 248, vstrip(20, 40))
    # tabs (98 x 26 centred at (253, 499) selected and (253, 472) not)
    cv.put(204, 486, tab_piece(98, 26, True))
    cv.put(204, 459, tab_piece(98, 26, False))
    # frame2 panels: windows and boxes (body inside the shadow margins)
    m = (9, 14, 91, 96)
    cv.put(1, 358, panel9(100, m, 'window_bar'))
    cv.put(102, 358, panel9(100, m, 'window'))
    cv.put(203, 358, panel9(100, m, 'sub'))
    cv.put(304, 358, panel9(100, m, 'raised'))
    cv.put(405, 358, panel9(100, m, 'alert'))
    cv.put(1, 289, panel9(68, (2, 2, 66, 66), 'list'))
    cv.put(70, 315, panel9(42, (8, 13, 34, 40), 'balloon'))
    # elements (centred pieces)
    cv.put(139, 178, check_piece(False, False))
    cv.put(139, 197, check_piece(True, False))
    cv.put(83, 123, check_piece(False, True))
    cv.put(83, 142, check_piece(True, True))
    # the down arrow's cell overlaps the corner of frame1 type 5; the arrow wins
    cv.a[169:187, 76:90] = 0
    cv.put(76, 188, arrow_piece(True))
    cv.put(76, 169, arrow_piece(False))
    cv.put(262, 267, thumb_piece())
    cv.put(208, 133, file_button())
    # pieces the game places itself (see render/hl_graph.h)
    cv.put(13, 103, zap_box(False))
    cv.put(33, 103, zap_box(True))
    cv.put(56, 106, menu_arrow())
    for k in range(6):
        cv.put(341 + 12 * k, 65, file_icon(k))
    # cursors
    for (i, j), kind in CURSORS.items():
        cv.put(32 * i + 200, 32 * j + 293, cursor(kind))
    # window colours, sampled by the game at column 319
    for idx, row in SWATCH_ROWS.items():
        r, g, b = THEME[idx]
        cv.a[row - 3:row + 4, 316:323] = (r, g, b, 1.0)
    return cv


# [SECTION] output ----------------------------------------------------------------

def png_info():
    # A gAMA chunk of 1/2.2 tells the loader the values are already what the
    # screen should show, so the sampled window colours are exact.
    info = PngImagePlugin.PngInfo()
    info.add(b'gAMA', struct.pack('>I', 45455))
    return info


def save_png(img, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, pnginfo=png_info(), optimize=True)


def save_bmp24(rgb, path):
    """A 24-bit uncompressed BMP, bottom row first, rows padded to 4 bytes."""
    h, w = rgb.shape[:2]
    row = (w * 3 + 3) & ~3
    data = bytearray()
    for y in range(h - 1, -1, -1):
        line = rgb[y][:, ::-1].astype(np.uint8).tobytes()
        data += line + b'\0' * (row - w * 3)
    header = b'BM' + struct.pack('<IHHI', 54 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(data), 0, 0, 0, 0)
    with open(path, 'wb') as f:
        f.write(header + info + data)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, 'Orbrix Resources', 'bitmaps')
    os.makedirs(out, exist_ok=True)
    save_png(make_interface().image(), os.path.join(out, 'interface.png'))
    save_bmp24(np.full((32, 32, 3), 255, np.uint8), os.path.join(out, 'blank.bmp'))
    for rel, img in art_scene.all_textures():
        save_png(img, os.path.join(out, rel))
    print('wrote', out)


if __name__ == '__main__':
    main()
