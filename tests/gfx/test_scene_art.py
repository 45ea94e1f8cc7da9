"""test_scene_art.py -- the shipped planet and rock textures read well where the game magnifies or repeats them.

The planet is stretched round a whole world, so from orbit one texel covers
tens of kilometres: a hard jump between neighbouring texels is seen as a
square. The rock mesh repeats its texture once per cell, so any large feature
shows up as a regular pattern; only even grain may vary.
"""
import os
import sys
import unittest

import numpy as np
from PIL import Image

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
UNIVERSE = os.path.join(ROOT, "Orbrix Resources", "bitmaps", "universe")


class SceneArt(unittest.TestCase):
    def test_planet_has_no_hard_steps_between_texels(self):
        a = np.asarray(Image.open(os.path.join(UNIVERSE, "planet.png")).convert("RGB"), float)
        dx = np.abs(np.diff(a, axis=1)).max(axis=2)
        dy = np.abs(np.diff(a, axis=0)).max(axis=2)
        # one texel in a thousand may still change by a quarter of the range
        self.assertLess(np.percentile(dx, 99.9), 64)
        self.assertLess(np.percentile(dy, 99.9), 64)
        # seas and land both: blue where the water is, green or sand elsewhere
        blue = (a[..., 2] > a[..., 0] + 30) & (a[..., 2] > a[..., 1])
        self.assertGreater(blue.mean(), 0.35)
        self.assertLess(blue.mean(), 0.85)

    def test_rock_grain_has_no_feature_that_repeats_from_cell_to_cell(self):
        a = np.asarray(Image.open(os.path.join(UNIVERSE, "asteroid.png")).convert("L"), float)
        h, w = a.shape
        blocks = a[: h - h % 8, : w - w % 8].reshape(8, h // 8, 8, w // 8).mean(axis=(1, 3))
        # an eighth of the texture looks like any other eighth
        self.assertLess(blocks.std(), 4.0)
        # and it is not a flat colour
        self.assertGreater(a.std(), 2.0)

    def test_planet_detail_fades_to_no_change_with_distance_and_tiles(self):
        a = np.asarray(Image.open(os.path.join(UNIVERSE, "planet detail.png")).convert("RGB"), float)
        self.assertEqual(np.abs(a[..., 0] - a[..., 1]).max() + np.abs(a[..., 1] - a[..., 2]).max(), 0,
                         "a tint would colour the ground")
        g = a[..., 0]
        # Drawn as 2 x texel x ground: near the ground it must show...
        self.assertGreater(g.std(), 12.0)
        # ...and its small mipmaps (2 x 2 means) must sit at mid grey, or the
        # planet seen from afar turns darker or lighter.
        h, w = g.shape
        level = g.reshape(16, h // 16, 16, w // 16).mean(axis=(1, 3))
        self.assertLess(np.abs(level - 128).max(), 10.0)
        self.assertLess(abs(g.mean() - 128), 1.5)
        # Repeated thousands of times round the planet: no seam where it wraps.
        inner = np.abs(np.diff(g, axis=1)).mean()
        self.assertLess(np.abs(g[:, 0] - g[:, -1]).mean(), 2 * inner)
        self.assertLess(np.abs(g[0, :] - g[-1, :]).mean(), 2 * inner)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
