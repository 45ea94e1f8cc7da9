#!/usr/bin/python3
# make_icons.py -- generates the application icon in the hicolor sizes: a fighter seen from above on a night-blue disc
#
# Usage: tools/make_icons.py [output folder]   (default: desktop/icons)
# Writes <folder>/<N>x<N>/apps/orbrix.png for every size below. Needs
# python3-pil only. The shape is drawn as polygons on a grid of 64 units,
# eight times over-sampled and reduced, so that every size is drawn from the
# same outline; small sizes drop the detail lines that would blur to grey.
import os
import sys

from PIL import Image, ImageDraw, ImageFilter

SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
OVERSAMPLE = 8

DISC = (22, 34, 62, 255)          # the interface's slate blue, darker
DISC_RIM = (96, 200, 230, 255)    # its cyan accent
HULL = (232, 236, 244, 255)
HULL_SHADE = (150, 162, 184, 255)
CANOPY = (70, 190, 235, 255)
FLAME = (255, 170, 40, 255)
FLAME_CORE = (255, 240, 170, 255)

# Half the ship (x >= 32), nose up, in units of a 64-unit square; mirrored.
BODY = [(32, 5), (36, 14), (37.5, 24), (38, 40), (37, 49), (32, 52)]
WING = [(37, 27), (55, 43), (56, 49), (38, 46)]
ENGINE = [(40, 38), (44, 38), (45, 53), (39, 53)]
CANOPY_SHAPE = [(32, 15), (34.2, 21), (34.2, 27), (32, 29)]


def mirrored(half):
    right = [(x, y) for x, y in half]
    left = [(64 - x, y) for x, y in reversed(half)]
    return right + left


def scaled(points, k):
    return [(x * k, y * k) for x, y in points]


def draw_icon(size):
    big = size * OVERSAMPLE
    k = big / 64.0
    img = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    rim = max(1.5, 64.0 / size) * k    # at least a pixel and a half at every size
    d.ellipse((0.5 * k, 0.5 * k, 63.5 * k, 63.5 * k), fill=DISC_RIM)
    d.ellipse((0.5 * k + rim, 0.5 * k + rim, 63.5 * k - rim, 63.5 * k - rim), fill=DISC)

    # Engine flames first, under the hull.
    for sx in (1, -1):
        cx = 32 + sx * 10
        d.polygon(scaled([(cx - 2.6, 52), (cx + 2.6, 52), (cx, 61)], k), fill=FLAME)
        d.polygon(scaled([(cx - 1.3, 52), (cx + 1.3, 52), (cx, 57)], k), fill=FLAME_CORE)
    wing_r = WING
    wing_l = [(64 - x, y) for x, y in WING]
    eng_r = ENGINE
    eng_l = [(64 - x, y) for x, y in ENGINE]
    for poly in (wing_r, wing_l):
        d.polygon(scaled(poly, k), fill=HULL_SHADE if size >= 48 else HULL)
    for poly in (eng_r, eng_l):
        d.polygon(scaled(poly, k), fill=HULL)
    d.polygon(scaled(mirrored(BODY), k), fill=HULL)
    d.polygon(scaled(mirrored(CANOPY_SHAPE), k), fill=CANOPY)
    if size >= 48:
        # Panel lines and wing-tip lights only where they stay sharp.
        line = max(1, int(0.6 * k))
        d.line(scaled([(32, 31), (32, 50)], k), fill=HULL_SHADE, width=line)
        for sx in (1, -1):
            tip = (32 + sx * 23.5, 46)
            r = 1.4 * k
            d.ellipse((tip[0] * k - r, tip[1] * k - r, tip[0] * k + r, tip[1] * k + r),
                      fill=(90, 255, 120, 255) if sx > 0 else (255, 80, 80, 255))
    return img.resize((size, size), Image.LANCZOS)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "desktop", "icons")
    for size in SIZES:
        folder = os.path.join(out, "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        img = draw_icon(size)
        # No time stamp or other metadata: a second run writes the same bytes.
        img.save(os.path.join(folder, "orbrix.png"), optimize=True)
    print("wrote %d icons to %s" % (len(SIZES), out))


if __name__ == "__main__":
    main()
