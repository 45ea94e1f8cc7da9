"""source_scan.py -- the source walk the tree checks share: each C/C++ file of a
folder, raw and with its comments and strings blanked.

Blanking keeps every line break, so a match's line number is the file's own;
character literals are blanked too, so a quote inside one cannot open a string.
"""
import os
import re

SOURCE_ENDINGS = (".cpp", ".h", ".c")
BLANK = re.compile(r"//[^\n]*|/\*.*?\*/|\"(?:\\.|[^\"\\\n])*\"|'(?:\\.|[^'\\\n])'", re.S)


def blank_comments(text):
    """The text with comments, strings and character literals turned to spaces."""
    return BLANK.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def sources(root, folder):
    """(path relative to root, raw text, blanked text) of every source file
    under root/folder, in a fixed order."""
    base = os.path.join(root, folder)
    for dirpath, dirs, files in os.walk(base):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_ENDINGS):
                continue
            path = os.path.join(dirpath, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                raw = f.read()
            yield os.path.relpath(path, root), raw, blank_comments(raw)
