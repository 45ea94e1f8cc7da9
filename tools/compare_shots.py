#!/usr/bin/env python3
# compare_shots.py -- counts the pixels that differ between two folders of scene shots
#
#   compare_shots.py BEFORE_DIR AFTER_DIR [TOLERANCE] [DIFF_DIR]
#
# A pixel differs when any channel moved by more than TOLERANCE (default 8):
# software rasterizers round a few edge pixels differently when the same
# geometry reaches them by another road, and that is not a change of picture.
# With DIFF_DIR, writes one image per changed scene with the differing pixels
# in red over a dimmed copy of the "after" shot. Exits 1 when a shot is missing.
import os
import sys

import numpy as np
from PIL import Image


def main():
    if len(sys.argv) < 3:
        print("usage: compare_shots.py BEFORE_DIR AFTER_DIR [TOLERANCE] [DIFF_DIR]")
        return 2
    before, after = sys.argv[1], sys.argv[2]
    tol = int(sys.argv[3]) if len(sys.argv) > 3 else 8
    diff_dir = sys.argv[4] if len(sys.argv) > 4 else None
    if diff_dir:
        os.makedirs(diff_dir, exist_ok=True)
    missing = 0
    total = 0
    for name in sorted(os.listdir(before)):
        if not name.endswith(".png"):
            continue
        pa = os.path.join(after, name)
        if not os.path.exists(pa):
            print(f"{name:36s} missing in {after}")
            missing += 1
            continue
        a = np.asarray(Image.open(os.path.join(before, name)).convert("RGB"), dtype=np.int16)
        b = np.asarray(Image.open(pa).convert("RGB"), dtype=np.int16)
        if a.shape != b.shape:
            print(f"{name:36s} size differs {a.shape} vs {b.shape}")
            missing += 1
            continue
        delta = np.abs(a - b).max(axis=2)
        n = int((delta > tol).sum())
        exact = int((delta > 0).sum())
        total += n
        print(f"{name:36s} differing pixels {n:7d}  (any change {exact:7d}, max delta {int(delta.max()):3d})")
        if diff_dir and n:
            img = (b // 3).astype(np.uint8)
            img[delta > tol] = (255, 0, 0)
            Image.fromarray(img).save(os.path.join(diff_dir, name))
    print(f"total differing pixels {total}")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
