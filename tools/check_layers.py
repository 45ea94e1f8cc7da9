#!/usr/bin/env python3
"""check_layers.py -- fails when a source folder includes a folder above it.

The game's folders form layers; each may include only its own folder and the
layers below it. Tests, tools and benches sit outside the layers.
"""
import os
import re
import sys

# Lowest first. Folders on one line are one layer and may include each other.
LAYERS = [
    ["core", "platform"],
    ["sim", "region"],
    ["render"],
    ["devices"],
    ["ui"],
    ["app"],
]
# platform is beside core, not above it: neither includes the other.
APART = {("core", "platform"), ("platform", "core")}

RANK = {folder: i for i, layer in enumerate(LAYERS) for folder in layer}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"', re.M)


def main(root):
    bad = []
    for folder in RANK:
        base = os.path.join(root, folder)
        if not os.path.isdir(base):
            continue
        for dirpath, _, files in os.walk(base):
            for name in files:
                if not name.endswith((".cpp", ".h", ".c")):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for target in INCLUDE.findall(text):
                    if target not in RANK or target == folder:
                        continue
                    if RANK[target] > RANK[folder] or (folder, target) in APART:
                        bad.append(f"{os.path.relpath(path, root)} includes {target}/ (above or beside {folder}/)")
    for line in bad:
        print(line)
    print(f"layers: {len(bad)} upward include(s)")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")))
