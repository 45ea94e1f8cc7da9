# art_font.py -- the game's pixel font: glyph bitmaps for the proportional and the monospaced blocks
#
# Each glyph is a list of rows, top row first. Rows 0..6 stand on the
# baseline (cap height 7, x-height 5), rows 7..8 are descenders. A glyph of
# fewer than 9 rows is given as (first_row, rows). Proportional widths are the
# advance minus one column of spacing (the advance table lives in the game's
# drawing layer); the monospaced block draws every glyph in 5 columns.

def _g(*rows, top=0):
    return (top, list(rows))


PROP = {
    ' ': _g(''),
    'A': _g('..##..', '.#..#.', '#....#', '#....#', '######', '#....#', '#....#'),
    'B': _g('####.', '#...#', '#...#', '####.', '#...#', '#...#', '####.'),
    'C': _g('.####.', '#....#', '#.....', '#.....', '#.....', '#....#', '.####.'),
    'D': _g('#####.', '#....#', '#....#', '#....#', '#....#', '#....#', '#####.'),
    'E': _g('####', '#...', '#...', '###.', '#...', '#...', '####'),
    'F': _g('####', '#...', '#...', '###.', '#...', '#...', '#...'),
    'G': _g('.####.', '#....#', '#.....', '#..###', '#....#', '#....#', '.####.'),
    'H': _g('#....#', '#....#', '#....#', '######', '#....#', '#....#', '#....#'),
    'I': _g('#', '#', '#', '#', '#', '#', '#'),
    'J': _g('...#', '...#', '...#', '...#', '...#', '#..#', '.##.'),
    'K': _g('#...#', '#..#.', '#.#..', '##...', '#.#..', '#..#.', '#...#'),
    'L': _g('#...', '#...', '#...', '#...', '#...', '#...', '####'),
    'M': _g('#.....#', '##...##', '#.#.#.#', '#..#..#', '#.....#', '#.....#', '#.....#'),
    'N': _g('#....#', '##...#', '#.#..#', '#..#.#', '#...##', '#....#', '#....#'),
    'O': _g('.#####.', '#.....#', '#.....#', '#.....#', '#.....#', '#.....#', '.#####.'),
    'P': _g('####.', '#...#', '#...#', '####.', '#....', '#....', '#....'),
    'Q': _g('.#####.', '#.....#', '#.....#', '#.....#', '#...#.#', '#....#.', '.####.#'),
    'R': _g('####.', '#...#', '#...#', '####.', '#.#..', '#..#.', '#...#'),
    'S': _g('.###', '#...', '#...', '.##.', '...#', '...#', '###.'),
    'T': _g('#####', '..#..', '..#..', '..#..', '..#..', '..#..', '..#..'),
    'U': _g('#....#', '#....#', '#....#', '#....#', '#....#', '#....#', '.####.'),
    'V': _g('#...#', '#...#', '#...#', '#...#', '.#.#.', '.#.#.', '..#..'),
    'W': _g('#.....#', '#.....#', '#.....#', '#..#..#', '#.#.#.#', '##...##', '#.....#'),
    'X': _g('#...#', '#...#', '.#.#.', '..#..', '.#.#.', '#...#', '#...#'),
    'Y': _g('#...#', '#...#', '.#.#.', '..#..', '..#..', '..#..', '..#..'),
    'Z': _g('#####', '....#', '...#.', '..#..', '.#...', '#....', '#####'),
    'a': _g('.###.', '....#', '.####', '#...#', '.####', top=2),
    'b': _g('#....', '#....', '####.', '#...#', '#...#', '#...#', '####.'),
    'c': _g('.###', '#...', '#...', '#...', '.###', top=2),
    'd': _g('....#', '....#', '.####', '#...#', '#...#', '#...#', '.####'),
    'e': _g('.###.', '#...#', '#####', '#....', '.###.', top=2),
    'f': _g('.##', '#..', '###', '#..', '#..', '#..', '#..'),
    'g': _g('.####', '#...#', '#...#', '#...#', '.####', '....#', '.###.', top=2),
    'h': _g('#....', '#....', '####.', '#...#', '#...#', '#...#', '#...#'),
    'i': _g('#', '.', '#', '#', '#', '#', '#'),
    'j': _g('..#', '...', '..#', '..#', '..#', '..#', '..#', '..#', '##.'),
    'k': _g('#...', '#...', '#..#', '#.#.', '##..', '#.#.', '#..#'),
    'l': _g('#.', '#.', '#.', '#.', '#.', '#.', '.#'),   # a foot tells it from I
    'm': _g('###.##.', '#..#..#', '#..#..#', '#..#..#', '#..#..#', top=2),
    'n': _g('####.', '#...#', '#...#', '#...#', '#...#', top=2),
    'o': _g('.###.', '#...#', '#...#', '#...#', '.###.', top=2),
    'p': _g('####.', '#...#', '#...#', '#...#', '####.', '#....', '#....', top=2),
    'q': _g('.####', '#...#', '#...#', '#...#', '.####', '....#', '....#', top=2),
    'r': _g('#.#', '##.', '#..', '#..', '#..', top=2),
    's': _g('.###', '#...', '.##.', '...#', '###.', top=2),
    't': _g('.#.', '###', '.#.', '.#.', '.#.', '..#', top=1),
    'u': _g('#...#', '#...#', '#...#', '#...#', '.####', top=2),
    'v': _g('#...#', '#...#', '.#.#.', '.#.#.', '..#..', top=2),
    'w': _g('#.....#', '#..#..#', '#..#..#', '#.#.#.#', '.#...#.', top=2),
    'x': _g('#...#', '.#.#.', '..#..', '.#.#.', '#...#', top=2),
    'y': _g('#...#', '#...#', '#...#', '#...#', '.####', '....#', '.###.', top=2),
    'z': _g('#####', '...#.', '..#..', '.#...', '#####', top=2),
    '0': _g('.###.', '#...#', '#..##', '#.#.#', '##..#', '#...#', '.###.'),
    '1': _g('..#..', '.##..', '..#..', '..#..', '..#..', '..#..', '.###.'),
    '2': _g('.###.', '#...#', '....#', '...#.', '..#..', '.#...', '#####'),
    '3': _g('.###.', '#...#', '....#', '..##.', '....#', '#...#', '.###.'),
    '4': _g('...#.', '..##.', '.#.#.', '#..#.', '#####', '...#.', '...#.'),
    '5': _g('#####', '#....', '####.', '....#', '....#', '#...#', '.###.'),
    '6': _g('..##.', '.#...', '#....', '####.', '#...#', '#...#', '.###.'),
    '7': _g('#####', '....#', '...#.', '..#..', '.#...', '.#...', '.#...'),
    '8': _g('.###.', '#...#', '#...#', '.###.', '#...#', '#...#', '.###.'),
    '9': _g('.###.', '#...#', '#...#', '.####', '....#', '...#.', '.##..'),
    '!': _g('#', '#', '#', '#', '#', '.', '#'),
    '@': _g('.#####.', '#.....#', '#..##.#', '#.#.#.#', '#..###.', '#......', '.#####.'),
    '#': _g('.#.#.', '.#.#.', '#####', '.#.#.', '#####', '.#.#.', '.#.#.'),
    '$': _g('.#..', '.###', '##..', '.##.', '..##', '###.', '..#.'),
    '%': _g('##...#', '##..#.', '...#..', '..#...', '.#....', '#..##.', '...##.'),
    '^': _g('..#..', '.#.#.', '#...#'),
    '&': _g('.##...', '#..#..', '#..#..', '.##...', '#.#.#.', '#..#..', '.##.#.'),
    '*': _g('#.#', '.#.', '###', '.#.', '#.#', top=1),
    '(': _g('..#', '.#.', '#..', '#..', '#..', '.#.', '..#'),
    ')': _g('#..', '.#.', '..#', '..#', '..#', '.#.', '#..'),
    '-': _g('####', top=4),
    '_': _g('#####', top=7),
    '+': _g('..#..', '..#..', '#####', '..#..', '..#..', top=1),
    '=': _g('#####', '.....', '#####', top=2),
    '[': _g('###', '#..', '#..', '#..', '#..', '#..', '###'),
    ']': _g('###', '..#', '..#', '..#', '..#', '..#', '###'),
    '|': _g('.#.', '.#.', '.#.', '.#.', '.#.', '.#.', '.#.', '.#.', '.#.'),
    '\\': _g('#....', '#....', '.#...', '..#..', '...#.', '....#', '....#'),
    "'": _g('#', '#'),
    ':': _g('#', '.', '.', '#', top=2),
    ';': _g('.#', '..', '..', '.#', '#.', top=2),
    '<': _g('...#', '..#.', '.#..', '#...', '.#..', '..#.', '...#'),
    '.': _g('#', top=6),
    '>': _g('#...', '.#..', '..#.', '...#', '..#.', '.#..', '#...'),
    ',': _g('#', '#', top=6),
    '?': _g('.##.', '#..#', '...#', '..#.', '.#..', '....', '.#..'),
    '/': _g('...#', '..#.', '..#.', '.#..', '.#..', '#...', '#...'),
    '`': _g('#.', '.#'),
}

# Five-column versions of the wide glyphs for the monospaced block; every
# other glyph is centred in five columns.
MONO_WIDE = {
    'A': _g('.###.', '#...#', '#...#', '#####', '#...#', '#...#', '#...#'),
    'C': _g('.###.', '#...#', '#....', '#....', '#....', '#...#', '.###.'),
    'D': _g('####.', '#...#', '#...#', '#...#', '#...#', '#...#', '####.'),
    'G': _g('.###.', '#...#', '#....', '#.###', '#...#', '#...#', '.###.'),
    'H': _g('#...#', '#...#', '#...#', '#####', '#...#', '#...#', '#...#'),
    'M': _g('#...#', '##.##', '#.#.#', '#.#.#', '#...#', '#...#', '#...#'),
    'N': _g('#...#', '##..#', '#.#.#', '#..##', '#...#', '#...#', '#...#'),
    'O': _g('.###.', '#...#', '#...#', '#...#', '#...#', '#...#', '.###.'),
    'Q': _g('.###.', '#...#', '#...#', '#...#', '#.#.#', '#..#.', '.##.#'),
    'U': _g('#...#', '#...#', '#...#', '#...#', '#...#', '#...#', '.###.'),
    'W': _g('#...#', '#...#', '#...#', '#.#.#', '#.#.#', '##.##', '#...#'),
    'm': _g('##.#.', '#.#.#', '#.#.#', '#.#.#', '#.#.#', top=2),
    'w': _g('#...#', '#...#', '#.#.#', '#.#.#', '.#.#.', top=2),
    '@': _g('.###.', '#...#', '#.###', '#.#.#', '#.##.', '#....', '.###.'),
    '%': _g('##..#', '##.#.', '...#.', '..#..', '.#...', '.#.##', '#..##'),
    '&': _g('.#...', '#.#..', '#.#..', '.#...', '#.#.#', '#..#.', '.##.#'),
    # Digits are three columns wide, centred in the cell, so that a point or
    # comma drawn between two digit cells of a number has a blank column on
    # either side and never reads as part of a digit ("1.0" as "10").
    '0': _g('###', '#.#', '#.#', '#.#', '#.#', '#.#', '###'),
    '1': _g('.#.', '##.', '.#.', '.#.', '.#.', '.#.', '###'),
    '2': _g('###', '..#', '..#', '###', '#..', '#..', '###'),
    '3': _g('###', '..#', '..#', '.##', '..#', '..#', '###'),
    '4': _g('#.#', '#.#', '#.#', '###', '..#', '..#', '..#'),
    '5': _g('###', '#..', '#..', '###', '..#', '..#', '###'),
    '6': _g('###', '#..', '#..', '###', '#.#', '#.#', '###'),
    '7': _g('###', '..#', '..#', '.#.', '.#.', '.#.', '.#.'),
    '8': _g('###', '#.#', '#.#', '###', '#.#', '#.#', '###'),
    '9': _g('###', '#.#', '#.#', '###', '..#', '..#', '###'),
    # The numbers' point and comma are twice as tall as the text's: a single
    # texel was easy to miss beside the digits and vanished when the screen
    # is drawn smaller than the logical one. One column is all the room the
    # six-unit cells leave with a blank column either side; the comma still
    # reaches below the line where the point stops on it.
    '.': _g('#', '#', top=5),
    ',': _g('#', '#', '#', top=5),
}

# Column of the point and the comma in the monospaced block. A number draws
# them half a cell after a digit cell, which puts column 2 in the middle of
# the three blank columns between two digits.
MONO_COLUMN = {'.': 2, ',': 2}

# Cell order of the font blocks: space, digits, then capitals and small
# letters interleaved (A a B b ...), then the punctuation; after them the
# Latin-1 letters 0xC0..0xFF in code order and the inverted ! and ?.
CELL_CHARS = ' 0123456789' + ''.join(a + b for a, b in zip('ABCDEFGHIJKLMNOPQRSTUVWXYZ',
                                                            'abcdefghijklmnopqrstuvwxyz')) + \
    "!@#$%^&*()-_+=[]|\\':;<.>,?/`" + ''.join(chr(c) for c in range(0xC0, 0x100)) + '\u00a1\u00bf'

# Accented letters: the plain letter each is drawn on, and its mark. Marks
# sit above the letter (two rows over the capitals, in the ascender rows over
# the small letters) or, for the cedilla, below it.
MARKS = {
    'grave': ['#.', '.#'], 'acute': ['.#', '#.'], 'circ': ['.#.', '#.#'], 'tilde': ['.#.#', '#.#.'],
    'uml': ['#.#'], 'ring': ['.#.', '#.#'], 'cedilla': ['.#.', '##.'],
}
ACCENTED = {}
for _base, _chars in (('A', '\u00c0\u00c1\u00c2\u00c3\u00c4\u00c5'), ('E', '\u00c8\u00c9\u00ca\u00cb'),
                      ('I', '\u00cc\u00cd\u00ce\u00cf'), ('O', '\u00d2\u00d3\u00d4\u00d5\u00d6'),
                      ('U', '\u00d9\u00da\u00db\u00dc'),
                      ('a', '\u00e0\u00e1\u00e2\u00e3\u00e4\u00e5'), ('e', '\u00e8\u00e9\u00ea\u00eb'),
                      ('i', '\u00ec\u00ed\u00ee\u00ef'), ('o', '\u00f2\u00f3\u00f4\u00f5\u00f6'),
                      ('u', '\u00f9\u00fa\u00fb\u00fc')):
    _marks = ['grave', 'acute', 'circ', 'tilde', 'uml', 'ring'] if _base in 'Aa' else \
        (['grave', 'acute', 'circ', 'tilde', 'uml'] if _base in 'Oo' else ['grave', 'acute', 'circ', 'uml'])
    for _ch, _m in zip(_chars, _marks):
        ACCENTED[_ch] = (_base, _m)
ACCENTED.update({'\u00c7': ('C', 'cedilla'), '\u00e7': ('c', 'cedilla'), '\u00d1': ('N', 'tilde'),
                 '\u00f1': ('n', 'tilde'), '\u00dd': ('Y', 'acute'), '\u00fd': ('y', 'acute'),
                 '\u00ff': ('y', 'uml')})
# Drawn whole rather than composed.
EXTRA = {
    '\u00df': _g('.##.', '#..#', '#..#', '#.#.', '#..#', '#..#', '#.#.'),   # sharp s
    '\u00a1': _g('#', '.', '#', '#', '#', '#', '#', top=2),                  # inverted !
    '\u00bf': _g('..#.', '....', '..#.', '.#..', '#...', '#..#', '.##.', top=2),   # inverted ?
}
# The dotless stem the accented i's are drawn on.
DOTLESS_I = _g('#', '#', '#', '#', '#', top=2)


def compose(ch, mono):
    """(top, rows) of an accented letter, rows counted from -2 (two above the cap line)."""
    base, mark = ACCENTED[ch]
    if base == 'i':
        top, rows = DOTLESS_I
    else:
        top, rows = (MONO_WIDE.get(base) if mono else None) or PROP[base]
    marks = MARKS[mark]
    w = max(max(len(r) for r in rows), max(len(m) for m in marks))
    grid = {}
    bw = max(len(r) for r in rows)
    for i, r in enumerate(rows):
        grid[top + i] = '.' * ((w - bw) // 2) + r
    mw = len(marks[0])
    if mark == 'cedilla':
        first = top + len(rows)
    else:
        first = top - len(marks)
    for i, m in enumerate(marks):
        grid[first + i] = '.' * ((w - mw) // 2) + m
    lo = min(grid)
    return lo, [grid.get(r, '').ljust(w, '.') for r in range(lo, max(grid) + 1)]

ADVANCE = {}
for _chars, _adv in ((',.', 2), ("!':;I`il", 3), (' ()*[]frt|', 4), ('$/?EFJLScjks', 5),
                     ('+-0123456789=BKPRZ\\^_abdeghnopquvxyz', 6), ('<>ACDGHNTUVXY', 7),
                     ('#%&OQmw', 8), ('@MW', 9)):
    for _c in _chars:
        ADVANCE[_c] = _adv
# An accented letter advances as its plain letter; the i's are widened to
# carry their marks.
for _ch, (_base, _m) in ACCENTED.items():
    ADVANCE[_ch] = 4 if _base in 'Ii' else ADVANCE[_base]
ADVANCE.update({'\u00df': 6, '\u00a1': 3, '\u00bf': 5})


def glyph_rows(ch, mono):
    """Eleven rows of the glyph (two above the cap line, nine from it down),
    each a string; mono centres it in five columns. A character without a
    picture gives blank rows."""
    if ch in ACCENTED:
        top, rows = compose(ch, mono)
    elif ch in EXTRA:
        top, rows = EXTRA[ch]
    elif ch in PROP:
        top, rows = (MONO_WIDE.get(ch) if mono else None) or PROP[ch]
    else:
        top, rows = 0, ['']
    width = max((len(r) for r in rows), default=0)
    full = ['' for _ in range(11)]
    for i, r in enumerate(rows):
        full[top + 2 + i] = r.ljust(width, '.')
    full = [r.ljust(width, '.') for r in full]
    if mono:
        pad = MONO_COLUMN.get(ch, (5 - width) // 2 if width < 5 else 0)
        full = [('.' * pad + r).ljust(5, '.') for r in full]
    return full
