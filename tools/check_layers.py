#!/usr/bin/env python3
"""check_layers.py -- fails when a source folder includes a folder above it,
when the drawing code writes a simulation record, or when OpenGL is used
outside the drawing code and the platform layer.

The game's folders form layers; each may include only its own folder and the
layers below it. Tests, tools and benches sit outside the layers.

The drawing code only reads the ship designs (veh), the flight states (flt)
and the settings (set): an assignment, an increment, a memset or copy into
them, or a reference or pointer that could write them, anywhere under render/
is a game rule or a piece of state in the wrong place.

OpenGL belongs to render/ (drawing) and platform/ (the context and its
entry points). Anywhere else in the layers, a call to a gl or glu function or
an include of a GL header is drawing done in the wrong folder: the folder
asks render/ through a function instead.
"""
import os
import re
import sys

from source_scan import sources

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


# The records the simulation and the settings own, and the folders that may only read them.
READ_ONLY = ("flt", "veh", "set")
READ_ONLY_IN = ("render",)
RECORD_TYPES = ("flt_struct", "veh_struct", "set_struct")

_REC = r"(?<![\w.:>])(?:%s)\b" % "|".join(READ_ONLY)
_FIELD = r"\s*(?:\[[^\]]*\])?\s*\.\s*\w+(?:\s*\[[^\]]*\])*(?:\s*\.\s*\w+(?:\s*\[[^\]]*\])*)*"
RECORD_WRITES = [
    (re.compile(_REC + _FIELD + r"\s*(?:[-+*/%&|^]|<<|>>)?=(?!=)"), "assigns to"),
    (re.compile(_REC + _FIELD + r"\s*(?:\+\+|--)"), "steps"),
    (re.compile(r"(?:\+\+|--)\s*" + _REC + _FIELD), "steps"),
    (re.compile(r"\b(?:std::)?(?:memset|memcpy|memmove|fill|fill_n|copy)\s*\(\s*&?\s*" + _REC), "fills"),
    (re.compile(r"(?<!const )\b(?:%s)\s*[&*]\s*\w+\s*=" % "|".join(RECORD_TYPES)), "takes a writable alias of"),
    (re.compile(r"(?<!const )\bauto\s*[&*]\s*\w+\s*=\s*&?\s*" + _REC), "takes a writable alias of"),
]


def record_writes(root):
    """Every line under a read-only folder that writes a simulation record."""
    bad = []
    for folder in READ_ONLY_IN:
        for rel, _, text in sources(root, folder):
            for lineno, line in enumerate(text.split("\n"), 1):
                for pattern, verb in RECORD_WRITES:
                    if pattern.search(line):
                        bad.append(f"{rel}:{lineno}: {folder}/ {verb} a simulation "
                                   f"record ({', '.join(READ_ONLY)}): {line.strip()}")
                        break
    return bad


# Folders that may talk to OpenGL; every other layer asks them.
GL_ALLOWED_IN = ("render", "platform")
GL_CALL = re.compile(r"(?<![\w.>])glu?[A-Z]\w*\s*\(")
GL_HEADER = re.compile(r'^\s*#\s*include\s*[<"](?:GL|OpenGL)/|^\s*#\s*include\s*[<"]SDL2?/SDL_opengl', re.M)


def gl_uses(root):
    """Every line outside render/ and platform/ that calls OpenGL or includes its header."""
    bad = []
    for folder in RANK:
        if folder in GL_ALLOWED_IN:
            continue
        for rel, raw, text in sources(root, folder):
            for m in GL_HEADER.finditer(raw):
                lineno = raw.count("\n", 0, m.start()) + 1
                bad.append(f"{rel}:{lineno}: {folder}/ includes an OpenGL header (only "
                           f"{'/ and '.join(GL_ALLOWED_IN)}/ may)")
            for lineno, line in enumerate(text.split("\n"), 1):
                if GL_CALL.search(line) and not line.lstrip().startswith("#"):
                    bad.append(f"{rel}:{lineno}: {folder}/ calls OpenGL (ask render/ instead): {line.strip()}")
    return bad


def main(root):
    bad = []
    for folder in RANK:
        for rel, text, _ in sources(root, folder):
            for target in INCLUDE.findall(text):
                if target not in RANK or target == folder:
                    continue
                if RANK[target] > RANK[folder] or (folder, target) in APART:
                    bad.append(f"{rel} includes {target}/ (above or beside {folder}/)")
    writes = record_writes(root)
    gl = gl_uses(root)
    for line in bad + writes + gl:
        print(line)
    print(f"layers: {len(bad)} upward include(s), {len(writes)} write(s) of a simulation record from render/, "
          f"{len(gl)} use(s) of OpenGL outside {'/ and '.join(GL_ALLOWED_IN)}/")
    return 1 if bad or writes or gl else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")))
