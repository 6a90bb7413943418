#!/usr/bin/env python3
"""Writes the stroked font tables of the library (src/text/font_tables_*.cpp).

Sources: the Hershey vector fonts of the Debian package hershey-fonts-data
(/usr/share/hershey-fonts/*.jhf) for the Roman, gothic, Greek, italic, script,
math and Cyrillic alphabets; the DejaVu outlines of the Debian package
fonts-dejavu-core, flattened by outline_fonts.py, for the filled standard
alphabets of helve, helves, helvet and serif; the 6 by 7 grid font of kavalf,
the accented letters and the symbols the sources lack are designed in this file.

Table format (one alphabet):
  coordinates  one signed 16-bit word per point: x in the low byte, y in the
               high byte, both signed; x from the glyph's left edge, y up from
               the base line. Capital height 21 (Hershey) or 7 (grid font).
  index        one record per character number s = 2, 3, ... (code - 31):
               word 0 the record length L (itself included), then stroke
               entries: a point count c and the 1-based start p of its points;
               a negative c is followed by a displacement word for that stroke
               (dx low byte, dy high byte, in half units).
Accented letters reuse the points of their base letter and of an accent,
placed by displacements, so each shape is stored once.

The filled alphabets keep separate tables of x and y (16-bit) values in units of
200 per capital height; each glyph is a list of closed contours.

Run from the repository root after installing hershey-fonts-data, fonts-dejavu-core
and python3-fonttools (fontTools loads only under Debian's /usr/bin/python3):
    /usr/bin/python3 tools/make_font_tables.py [--hershey DIR] [--dejavu DIR] [--output DIR]
"""
import argparse
import math
import pathlib

import outline_fonts

HERSHEY_DIR = "/usr/share/hershey-fonts"
BASELINE = 9  # Hershey y of the base line; y grows downwards there

# ---------------------------------------------------------------------------------------
# Glyphs: a glyph is a list of strokes; a stroke is (points, dx, dy) where points is
# a tuple of integer (x, y) pairs and (dx, dy) a displacement in glyph units (a
# multiple of 0.5).


def read_jhf(path):
    """The 96 glyphs of a .jhf file (ASCII 32..127) as lists of polylines, moved so
    that the leftmost point lies at x = 0 and the base line at y = 0, y up."""
    glyphs = []
    for line in pathlib.Path(path).read_text(encoding="latin-1").splitlines():
        if not line.strip():
            continue
        count = int(line[5:8])
        body = line[8:]
        strokes, current = [], []
        for i in range(1, count):
            a, b = body[2 * i], body[2 * i + 1]
            if a == " " and b == "R":
                if current:
                    strokes.append(current)
                current = []
            else:
                current.append((ord(a) - 82, BASELINE - (ord(b) - 82)))
        if current:
            strokes.append(current)
        glyphs.append(normalise(strokes))
    assert len(glyphs) >= 96, path
    return glyphs


def normalise(polylines):
    if not polylines:
        return []
    left = min(x for line in polylines for x, _ in line)
    return merge_polylines([[(x - left, y) for x, y in line] for line in polylines])


def merge_polylines(lines):
    """Joins polylines that meet end to end, so a glyph needs fewer pen moves."""
    lines = [list(line) for line in lines if line]
    merged = True
    while merged:
        merged = False
        for i in range(len(lines)):
            for j in range(len(lines)):
                if i == j or len(lines[i]) < 2 or len(lines[j]) < 2:
                    continue
                a, b = lines[i], lines[j]
                if a[-1] == b[0]:
                    joined = a + b[1:]
                elif a[0] == b[0]:
                    joined = a[::-1] + b[1:]
                elif a[-1] == b[-1]:
                    joined = a + b[::-1][1:]
                else:
                    continue
                lines[i] = joined
                del lines[j]
                merged = True
                break
            if merged:
                break
    return [tuple(line) for line in lines]


def plain(polylines):
    def integral(v):
        assert v == int(v), v
        return int(v)
    return [(tuple((integral(x), integral(y)) for x, y in p), 0.0, 0.0) for p in polylines]


def shifted(glyph, dx, dy):
    return [(p, sx + dx, sy + dy) for p, sx, sy in glyph]


def points_of(glyph):
    return [(x + dx, y + dy) for p, dx, dy in glyph for x, y in p]


def box(glyph):
    pts = points_of(glyph)
    if not pts:
        return (0, 0, 0, 0)
    return (min(x for x, _ in pts), min(y for _, y in pts),
            max(x for x, _ in pts), max(y for _, y in pts))


def width(glyph):
    return max(0, box(glyph)[2])


def half(v):
    return math.floor(v * 2 + 0.5) / 2


def grid(drawing):
    """Polylines from the grid notation: points "xy" separated by blanks, strokes by
    "/"; y is a digit or "a" (-2) and "b" (-1) below the base line."""
    def coord(c):
        return {"a": -2, "b": -1}.get(c, None) if c in "ab" else int(c)
    lines = []
    for stroke in drawing.split("/"):
        lines.append(tuple((int(t[0]), coord(t[1])) for t in stroke.split()))
    return plain(lines)


def circle(cx, cy, r, n=16, start=0.0, end=360.0):
    pts = []
    for k in range(n + 1):
        a = math.radians(start + (end - start) * k / n)
        pts.append((round(cx + r * math.cos(a)), round(cy + r * math.sin(a))))
    out = [pts[0]]
    for p in pts[1:]:
        if p != out[-1]:
            out.append(p)
    return tuple(out)


def mirror_x(glyph):
    w = width(glyph)
    return plain([tuple((w - (x + dx), y + dy) for x, y in p) for p, dx, dy in glyph])


def flip_y(glyph, axis):
    return plain([tuple((x + dx, axis - (y + dy)) for x, y in p) for p, dx, dy in glyph])


# ---------------------------------------------------------------------------------------
# Accents (in Hershey units, left edge at x = 0, lowest point at y = 0)

DOT = ((1, 0), (0, 1), (1, 2), (2, 1), (1, 0))
ACCENTS = {
    "dieresis": [(DOT, 0, 0), (DOT, 6, 0)],
    "acute": [(((0, 0), (4, 4)), 0, 0)],
    "grave": [(((0, 4), (4, 0)), 0, 0)],
    "circumflex": [(((0, 0), (3, 3), (6, 0)), 0, 0)],
    "caron": [(((0, 3), (3, 0), (6, 3)), 0, 0)],
    "tilde": [(((0, 0), (1, 2), (2, 2), (4, 1), (5, 1), (6, 3)), 0, 0)],
    "ring": [(circle(2, 2, 2, 8), 0, 0)],
    "breve": [(((0, 3), (1, 1), (2, 0), (4, 0), (5, 1), (6, 3)), 0, 0)],
    "dot": [(DOT, 0, 0)],
    "doubleacute": [(((0, 0), (3, 4)), 0, 0), (((0, 0), (3, 4)), 4, 0)],
}
# Hanging below the base line, top at y = 0.
CEDILLA = [(((2, 0), (1, -2), (3, -3), (3, -5), (1, -6)), 0, 0)]
OGONEK = [(((3, 0), (1, -2), (1, -4), (2, -5), (4, -5)), 0, 0)]

# The library's codes 127..264 as (base letter, accent) where composed; the
# others are drawn by special designs below.
COMPOSED = {
    127: ("A", "dieresis"), 128: ("O", "dieresis"), 129: ("U", "dieresis"),
    130: ("a", "dieresis"), 131: ("o", "dieresis"), 132: ("u", "dieresis"),
    134: ("A", "ring"), 137: ("a", "ring"), 140: ("N", "tilde"), 141: ("n", "tilde"),
    142: ("C", "cedilla"), 143: ("c", "cedilla"), 144: ("E", "dieresis"),
    145: ("I", "dieresis"), 146: ("e", "dieresis"), 147: ("dotless i", "dieresis"),
}
for first, accent in ((148, "acute"), (158, "grave"), (168, "circumflex")):
    for k, letter in enumerate("AEIOUaeiou"):
        COMPOSED[first + k] = ("dotless i" if letter == "i" else letter, accent)
COMPOSED.update({
    178: ("A", "tilde"), 179: ("a", "tilde"), 180: ("O", "tilde"), 181: ("o", "tilde"),
    182: ("Y", "acute"), 183: ("y", "acute"), 184: ("y", "dieresis"),
    191: ("A", "ogonek"), 194: ("S", "acute"), 195: ("S", "caron"), 196: ("S", "cedilla"),
    197: ("T", "caron"), 198: ("Z", "acute"), 199: ("Z", "caron"), 200: ("Z", "dot"),
    201: ("a", "ogonek"), 204: ("s", "acute"), 205: ("s", "caron"), 206: ("s", "cedilla"),
    208: ("z", "acute"), 209: ("z", "caron"), 210: ("z", "dot"),
    211: ("R", "acute"), 212: ("A", "breve"), 213: ("L", "acute"), 214: ("C", "acute"),
    215: ("C", "caron"), 216: ("E", "ogonek"), 217: ("E", "caron"), 218: ("D", "caron"),
    219: ("N", "acute"), 220: ("N", "caron"), 221: ("O", "doubleacute"), 222: ("R", "caron"),
    223: ("U", "ring"), 224: ("U", "doubleacute"), 225: ("T", "cedilla"),
    226: ("r", "acute"), 227: ("a", "breve"), 228: ("l", "acute"), 229: ("c", "acute"),
    230: ("c", "caron"), 231: ("e", "ogonek"), 232: ("e", "caron"), 234: ("n", "acute"),
    235: ("n", "caron"), 236: ("o", "doubleacute"), 237: ("r", "caron"), 238: ("u", "ring"),
    239: ("u", "doubleacute"), 240: ("t", "cedilla"), 241: ("G", "breve"), 242: ("I", "dot"),
    243: ("g", "breve"), 245: ("G", "dot"), 246: ("g", "dot"), 247: ("H", "circumflex"),
    248: ("h", "circumflex"), 251: ("J", "circumflex"), 252: ("dotless j", "circumflex"),
    253: ("U", "breve"), 254: ("u", "breve"), 255: ("C", "circumflex"),
    256: ("c", "circumflex"), 257: ("C", "dot"), 258: ("c", "dot"), 259: ("G", "circumflex"),
    260: ("g", "circumflex"), 261: ("S", "circumflex"), 262: ("s", "circumflex"),
})


class RomanSource:
    """Letters of one Hershey font with the helpers that compose accented letters."""

    def __init__(self, glyphs, weight=1, slant=0.0):
        self.glyphs = glyphs       # list of 96 polyline lists
        self.weight = weight       # 2 doubles accent strokes for the bold fonts
        self.slant = slant         # x shift per unit of height for italic accents

    def char(self, c):
        return plain(self.glyphs[ord(c) - 32])

    def letter(self, name):
        if name.startswith("dotless"):
            base = self.char(name[-1])
            # The dot is the stroke that lies wholly above the x-height.
            kept = [s for s in base if min(y for _, y in s[0]) < 15]
            return kept
        return self.char(name)

    def accent(self, name):
        strokes = list(ACCENTS[name])
        if self.weight > 1:
            strokes += [(p, dx + 0.5, dy) for p, dx, dy in strokes]
        return strokes

    def above(self, base, accent_name, gap=2):
        accent = self.accent(accent_name)
        bx0, _, bx1, btop = box(base)
        aw = box(accent)[2]
        dy = btop + gap
        dx = half((bx0 + bx1 - aw) / 2 + self.slant * dy)
        return base + shifted(accent, dx, dy)

    def compose(self, code):
        letter, accent = COMPOSED[code]
        base = self.letter(letter)
        if accent in ("cedilla", "ogonek"):
            hang = CEDILLA if accent == "cedilla" else OGONEK
            bx0, _, bx1, _ = box(base)
            aw = box(hang)[2]
            dx = half((bx0 + bx1 - aw) / 2) if accent == "cedilla" else half(bx1 - aw - 1)
            return base + shifted(hang, dx, 0)
        return self.above(base, accent)

    def stem_x(self, glyph):
        """x of the longest vertical segment of a glyph."""
        best, x_best = -1, 0
        for p, dx, _ in glyph:
            for (x0, y0), (x1, y1) in zip(p, p[1:]):
                if x0 == x1 and abs(y1 - y0) > best:
                    best, x_best = abs(y1 - y0), x0 + dx
        return x_best

    def apostrophe_after(self, base):
        """d, l, t, L with a caron: an apostrophe right of the ascender."""
        mark = self.char("'")
        top = box(base)[3]
        x = self.stem_x(base) + 3
        return base + shifted(mark, x, top - box(mark)[3])

    def special(self, code):
        c = self.char
        if code == 133:
            return sharp_s(self.weight)
        if code == 135:
            return slashed(c("O"), 21)
        if code == 138:
            return slashed(c("o"), 14)
        if code == 136:
            a, e = c("A"), c("E")
            return a + shifted(e, half(width(a) * 0.55), 0)
        if code == 139:
            a, e = c("a"), c("e")
            return a + shifted(e, width(a) - 3, 0)
        if code == 185:
            return flip_y(c("!"), 14)
        if code == 186:
            return mirror_x(flip_y(c("?"), 14))
        if code == 187:
            d = c("D")
            s = self.stem_x(d)
            return d + plain([((max(0, s - 3), 11), (s + 5, 11))])
        if code == 188:
            o = c("o")
            w = width(o)
            return o + plain([((w, 7), (w, 14), (w - 3, 19), (w - 7, 21)), ((w - 7, 16), (w, 20))])
        if code == 189:
            return plain([((0, 0), (0, 21)), ((0, 16), (8, 16), (11, 15), (12, 13), (12, 10),
                                                (11, 8), (8, 7), (0, 7))])
        if code == 190:
            p = c("p")
            s = self.stem_x(p)
            return p + plain([((s, 14), (s, 21))])
        if code in (192, 202):
            base = c("L") if code == 192 else c("l")
            s = self.stem_x(base)
            return base + plain([((max(0, s - 3), 8), (s + 4, 13))])
        if code in (193, 203):
            return self.apostrophe_after(c("L") if code == 193 else c("l"))
        if code in (207, 233):
            return self.apostrophe_after(c("t") if code == 207 else c("d"))
        if code == 244:
            return self.letter("dotless i")
        if code in (249, 250):
            base = c("H") if code == 249 else c("h")
            if code == 249:
                return base + plain([((0, 16), (width(base), 16))])
            s = self.stem_x(base)
            return base + plain([((max(0, s - 3), 17), (s + 5, 17))])
        if code == 263:
            return plain([circle(7, 10, 5, 12), ((0, 3), (3, 6)), ((14, 3), (11, 6)),
                          ((0, 17), (3, 14)), ((14, 17), (11, 14))])
        if code == 264:
            return plain([circle(10, 10, 10, 24), circle(10, 10, 5, 10, 45, 315)])
        return self.compose(code)

    def library_glyph(self, code):
        if 33 <= code <= 126:
            return self.char(chr(code))
        if code in COMPOSED:
            return self.compose(code)
        return self.special(code)


def sharp_s(weight):
    s = plain([((1, -7), (1, 16), (2, 19), (4, 21), (7, 21), (9, 19), (9, 16), (7, 13), (4, 12)),
               ((4, 12), (8, 11), (10, 9), (10, 4), (8, 1), (6, 0), (3, 0))])
    if weight > 1:
        s += shifted(s, 1, 0)
    return s


def slashed(glyph, top):
    return glyph + plain([((0, -1), (width(glyph), top + 1))])


# ---------------------------------------------------------------------------------------
# The 6 by 7 grid font of kavalf: capitals 7 high, x-height 5, letters 0..4 wide;
# every character advances 6 units.

GRID_STANDARD = {
    "!": "27 22/21 20", '"': "17 15/37 35", "#": "16 11/36 31/05 45/02 42",
    "$": "45 36 16 05 14 34 43 32 12 01/27 20", "%": "00 47/06 07 17 16 06/30 40 41 31 30",
    "&": "40 04 05 16 26 35 34 01 10 30 43", "'": "27 25", "(": "37 26 21 30",
    ")": "17 26 21 10", "*": "21 25/02 44/04 42", "+": "21 25/03 43", ",": "21 20 1b",
    "-": "03 43", ".": "21 20", "/": "00 47", "0": "10 30 41 46 37 17 06 01 10/02 45",
    "1": "15 27 20/10 30", "2": "06 17 37 46 45 00 40", "3": "06 17 37 46 45 34 24/34 43 41 30 10 01",
    "4": "30 37 02 42", "5": "47 07 04 34 43 41 30 10 01", "6": "46 37 17 06 01 10 30 41 43 34 04",
    "7": "07 47 10", "8": "14 05 06 17 37 46 45 34 14 03 01 10 30 41 43 34",
    "9": "01 10 30 41 46 37 17 06 04 13 43", ":": "25 24/21 20", ";": "25 24/21 20 1b",
    "<": "46 03 40", "=": "04 44/02 42", ">": "06 43 00", "?": "06 17 37 46 45 23 22/21 20",
    "@": "32 22 13 14 25 35 44 41/44 46 37 17 06 01 10 40", "A": "00 05 27 45 40/03 43",
    "B": "00 07 37 46 45 34 04/34 43 41 30 00", "C": "46 37 17 06 01 10 30 41",
    "D": "00 07 37 46 41 30 00", "E": "47 07 00 40/04 34", "F": "47 07 00/04 34",
    "G": "46 37 17 06 01 10 30 41 43 23", "H": "00 07/40 47/04 44", "I": "17 37/27 20/10 30",
    "J": "17 47/37 31 20 10 01", "K": "07 00/47 03/14 40", "L": "07 00 40", "M": "00 07 24 47 40",
    "N": "00 07 40 47", "O": "10 30 41 46 37 17 06 01 10", "P": "00 07 37 46 44 33 03",
    "Q": "10 30 41 46 37 17 06 01 10/22 40", "R": "00 07 37 46 45 34 04/24 40",
    "S": "46 37 17 06 05 14 34 43 41 30 10 01", "T": "07 47/27 20", "U": "07 01 10 30 41 47",
    "V": "07 20 47", "W": "07 00 23 40 47", "X": "07 40/00 47", "Y": "07 24 47/24 20",
    "Z": "07 47 00 40", "[": "37 17 10 30", "\\": "07 40", "]": "17 37 30 10", "^": "15 27 35",
    "_": "0b 4b", "`": "17 25", "a": "15 35 44 40/43 13 02 01 10 30 41",
    "b": "07 00/04 15 35 44 41 30 10 01", "c": "44 35 15 04 01 10 30 41",
    "d": "47 40/44 35 15 04 01 10 30 41", "e": "03 43 44 35 15 04 01 10 40",
    "f": "46 37 27 16 10/05 35", "g": "45 4b 3a 1a 0b/44 35 15 04 02 11 31 42",
    "h": "07 00/04 15 35 44 40", "i": "15 25 20/27 26", "j": "35 3b 2a 1a 0b/37 36",
    "k": "07 00/35 02/13 40", "l": "17 27 20/10 30", "m": "00 05/04 15 24 20/24 35 44 40",
    "n": "00 05/04 15 35 44 40", "o": "04 15 35 44 41 30 10 01 04",
    "p": "0a 05/04 15 35 44 41 30 10 01", "q": "4a 45/44 35 15 04 01 10 30 41",
    "r": "05 00/03 25 45", "s": "44 35 15 04 13 33 42 41 30 10 01", "t": "17 11 20 30/05 35",
    "u": "05 01 10 30 41/45 40", "v": "05 20 45", "w": "05 10 23 30 45", "x": "05 40/00 45",
    "y": "05 02 11 31 42/45 4b 3a 1a", "z": "05 45 00 40",
    "{": "37 27 16 15 04 13 12 21 20 30", "|": "27 2b", "}": "17 27 36 35 44 33 32 21 20 10",
    "~": "04 15 24 33 44",
}
GRID_DOTS = "17 16/37 36"
GRID_EXTRA = {  # 127..133: capitals shrunk to leave room for the dots
    127: "00 04 25 44 40/02 42/" + GRID_DOTS, 128: "10 30 41 44 35 15 04 01 10/" + GRID_DOTS,
    129: "05 01 10 30 41 45/" + GRID_DOTS,
    130: GRID_STANDARD["a"] + "/" + GRID_DOTS, 131: GRID_STANDARD["o"] + "/" + GRID_DOTS,
    132: GRID_STANDARD["u"] + "/" + GRID_DOTS, 133: "0b 06 17 37 46 45 34 24/34 43 41 30 20",
}
# Greek capitals and small letters at their Latin positions; J and V stay empty.
GRID_GREEK = {
    "A": GRID_STANDARD["A"], "B": GRID_STANDARD["B"], "C": "00 07 47", "D": "00 27 40 00",
    "E": GRID_STANDARD["E"], "F": "27 20/16 36 45 44 33 13 04 05 16", "G": GRID_STANDARD["X"],
    "H": GRID_STANDARD["H"], "I": GRID_STANDARD["I"], "K": GRID_STANDARD["K"], "L": "00 27 40",
    "M": GRID_STANDARD["M"], "N": GRID_STANDARD["N"], "O": GRID_STANDARD["O"], "P": "00 07 47 40",
    "Q": GRID_STANDARD["O"] + "/14 34", "R": GRID_STANDARD["P"], "S": "47 07 24 00 40",
    "T": GRID_STANDARD["T"], "U": "07 04 13 33 44 47/27 20",
    "W": "00 10 11 02 05 16 36 45 42 31 30 40", "X": "07 47/14 34/00 40", "Y": GRID_STANDARD["Y"],
    "Z": GRID_STANDARD["Z"],
    "a": "45 40/44 35 15 04 01 10 30 41", "b": "0a 06 17 37 46 45 34 14/34 43 41 30 10 01",
    "c": "05 22 45/22 2a", "d": "47 17 25 44 41 30 10 01 03 14 34",
    "e": "45 15 04 13 02 01 10 40/13 33", "f": "27 2a/15 04 01 10 30 41 44 35 15",
    "g": "05 4a/45 0a", "h": "05 00/04 15 35 44 4a", "i": "15 25 21 30", "k": "05 00/35 02/13 40",
    "l": "07 17 40/22 00", "m": "0a 05/01 10 30 41/45 40", "n": "05 20 45",
    "o": GRID_STANDARD["o"], "p": "05 45/15 10/35 31 40", "q": "10 30 41 46 37 17 06 01 10/04 44",
    "r": "0a 04 15 35 44 41 30 10 01", "s": "45 15 04 01 10 30 41 44 35", "t": "05 45/25 21 30",
    "u": "05 02 11 31 42 45/27 2a", "w": "15 04 01 10 21 23/21 30 41 44 35",
    "x": "47 17 06 15 35/15 03 01 10 30 4b 3a", "y": "05 01 10 30 41 45",
    "z": "07 47 14 01 10 30 4b 3a",
}

# ---------------------------------------------------------------------------------------
# Table building


class CoordinatePool:
    """The points of one coordinate table, packed into words; identical
    strokes are stored once."""

    def __init__(self):
        self.words = []
        self.starts = {}

    def place(self, points):
        """The 1-based start of the points in the table, stored when new."""
        key = tuple(points)
        if key not in self.starts:
            self.starts[key] = self.count() + 1
            for x, y in points:
                self.store(x, y)
        return self.starts[key]

    def count(self):
        return len(self.words)

    def store(self, x, y):
        assert -128 <= x <= 127 and -128 <= y <= 127, (x, y)
        self.words.append(((y & 0xFF) << 8) | (x & 0xFF))


class SeparatePool(CoordinatePool):
    """The points of one filled alphabet as separate x and y tables of signed
    16-bit values."""

    def __init__(self):
        super().__init__()
        self.xs = []
        self.ys = []

    def count(self):
        return len(self.xs)

    def store(self, x, y):
        assert -32768 <= x <= 32767 and -32768 <= y <= 32767, (x, y)
        self.xs.append(x & 0xFFFF)
        self.ys.append(y & 0xFFFF)


class Alphabet:
    def __init__(self, name, pool, char_count, own_coordinates=True):
        self.name = name
        self.pool = pool
        self.char_count = char_count
        self.own_coordinates = own_coordinates
        self.records = []

    def add(self, glyph):
        words = []
        for points, dx, dy in glyph or []:
            if len(points) < 1:
                continue
            start = self.pool.place(points)
            if dx == 0 and dy == 0:
                words += [len(points), start]
            else:
                hx, hy = int(round(dx * 2)), int(round(dy * 2))
                assert hx == dx * 2 and hy == dy * 2, (self.name, dx, dy)
                assert -128 <= hx <= 127 and -128 <= hy <= 127, (self.name, dx, dy)
                words += [-len(points), start, ((hy & 0xFF) << 8) | (hx & 0xFF)]
        self.records.append([len(words) + 1] + words)

    def index_words(self):
        return [w for record in self.records for w in record]


def signed16(w):
    return w - 0x10000 if w >= 0x8000 else w


def cpp_array(name, words):
    lines = [f"const std::int16_t {name}[] = {{"]
    values = [str(signed16(w)) for w in words]
    for i in range(0, len(values), 14):
        lines.append("    " + ", ".join(values[i:i + 14]) + ",")
    lines.append("};")
    return lines


HERSHEY_SOURCE = ["Glyph data derived from the Hershey fonts (see fonts-notice.txt)."]


class Output:
    """One generated source file."""

    def __init__(self, title, source=HERSHEY_SOURCE):
        self.lines = ["// Generated by tools/make_font_tables.py; do not edit.", f"// {title}"]
        self.lines += [f"// {line}".rstrip() for line in source]
        self.lines += ["", '#include "text/font_tables.h"', "", "namespace kavrix {", ""]
        self.arrays = set()

    def separate_pool(self, name, pool):
        self.lines += cpp_array(name + "X", pool.xs) + [""]
        self.lines += cpp_array(name + "Y", pool.ys) + [""]

    def filled_alphabet(self, symbol, alphabet, pool_name):
        """An alphabet on separate x and y tables: its coordinate count is negative."""
        index_name = symbol + "Index"
        self.lines += cpp_array(index_name, alphabet.index_words()) + [""]
        self.lines += [
            f"const AlphabetTable {symbol} = {{{pool_name}X, {pool_name}Y, "
            f"-{len(alphabet.pool.xs)}, {index_name},",
            f"    {len(alphabet.index_words())}, {alphabet.char_count}}};", ""]

    def pool(self, name, pool):
        if name not in self.arrays:
            self.lines += cpp_array(name, pool.words or [0]) + [""]
            self.arrays.add(name)

    def alphabet(self, symbol, alphabet, coords_name):
        index_name = symbol + "Index"
        self.lines += cpp_array(index_name, alphabet.index_words()) + [""]
        coords = coords_name if alphabet.own_coordinates else "nullptr"
        count = len(alphabet.pool.words) if alphabet.own_coordinates else 0
        self.lines += [
            f"const AlphabetTable {symbol} = {{{coords}, nullptr, {count}, {index_name},",
            f"    {len(alphabet.index_words())}, {alphabet.char_count}}};", ""]

    def font(self, symbol, font_type, alphabets):
        items = ", ".join(f"&{a}" for a in alphabets)
        self.lines += [f"const FontTables {symbol} = {{{font_type}, {{{items}}}}};", ""]

    def write(self, path):
        self.lines += ["} // namespace kavrix", ""]
        path.write_text("\n".join(self.lines), encoding="utf-8")


def add_letters(alphabet, glyph_of_code, codes):
    for code in codes:
        alphabet.add(glyph_of_code(code))


def build_standard(name, source, last_code, char_count):
    pool = CoordinatePool()
    alphabet = Alphabet(name, pool, char_count)
    add_letters(alphabet, source.library_glyph, range(33, last_code + 1))
    return pool, alphabet


# ---- Shared alphabets ---------------------------------------------------------------------

GREEK_LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
# Position letter -> letter of the Hershey Greek files, which run alphabetically
# through the Greek alphabet (A Alpha, C Gamma, F Zeta, H Theta, ...).
GREEK_FROM_HERSHEY = {
    "A": "A", "B": "B", "C": "C", "D": "D", "E": "E", "Z": "F", "H": "G", "Q": "H", "I": "I",
    "K": "J", "L": "K", "M": "L", "N": "M", "X": "N", "O": "O", "P": "P", "R": "Q", "S": "R",
    "T": "S", "Y": "T", "F": "U", "G": "V", "U": "W", "W": "X",
}


def greek_glyph(source, position):
    upper = position.upper()
    if upper not in GREEK_FROM_HERSHEY:
        return []
    letter = GREEK_FROM_HERSHEY[upper]
    return source.char(letter if position.isupper() else letter.lower())


def final_sigma():
    return plain([((11, 12), (9, 14), (6, 14), (3, 13), (1, 11), (0, 8), (0, 6), (1, 3), (4, 1),
                   (7, 0), (8, -2), (7, -4), (5, -6))])


def greek_accented(source, k):
    """Positions 127..146: capitals with tonos in front, small letters with tonos,
    dialytika or both above."""
    tonos = [(((0, 0), (2, 5)), 0, 0)]
    capitals = "AEHIOYW"
    if k < 7:
        base = greek_glyph(source, capitals[k])
        return plain([((0, 16), (2, 21))]) + shifted(base, 4, 0)
    rest = [("i", "dt"), ("I", "d"), ("Y", "d"), ("a", "t"), ("e", "t"), ("h", "t"), ("i", "t"),
            ("y", "dt"), ("i", "d"), ("y", "d"), ("o", "t"), ("y", "t"), ("w", "t")]
    position, marks = rest[k - 7]
    base = greek_glyph(source, position)
    _, _, bx1, btop = box(base)
    out = list(base)
    if "d" in marks:
        out += shifted(ACCENTS["dieresis"], half((bx1 - 8) / 2), btop + 2)
    if "t" in marks:
        out += shifted(tonos, half((bx1 - 2) / 2), btop + (7 if "d" in marks else 2))
    return out


def build_greek(source, pool, char_count, accented):
    alphabet = Alphabet("greek", pool, char_count, own_coordinates=pool is not None)
    for c in GREEK_LETTERS:
        alphabet.add(greek_glyph(source, c))
    for c in GREEK_LETTERS.lower():
        alphabet.add(greek_glyph(source, c))
    if accented:
        for k in range(20):
            alphabet.add(greek_accented(source, k))
        alphabet.add(final_sigma())
    return alphabet


def build_grid_greek(pool):
    """Greek letters over the grid font's points. Their advance is their width
    with no gap after them, so each stands one unit right of its pen (a
    displacement of its strokes) to keep the letters of a word apart."""
    alphabet = Alphabet("grid greek", pool, 95, own_coordinates=False)
    for c in GREEK_LETTERS + GREEK_LETTERS.lower():
        alphabet.add(shifted(grid(GRID_GREEK[c]), 1, 0) if c in GRID_GREEK else [])
    return alphabet


def build_script(scripts, name="script"):
    """The 52 letters and, at the positions of codes 127..133, the letters with
    dieresis and the sharp s."""
    pool = CoordinatePool()
    alphabet = Alphabet(name, pool, 102)
    for c in GREEK_LETTERS + GREEK_LETTERS.lower():
        alphabet.add(scripts.char(c))
    for code in range(127, 134):
        if code == 133:
            alphabet.add(sharp_s(scripts.weight))
        else:
            letter, accent = COMPOSED[code]
            alphabet.add(scripts.above(scripts.char(letter), accent))
    return pool, alphabet


def build_letters(source, name):
    """An alphabet of the 52 letters A..Z and a..z at their own positions."""
    pool = CoordinatePool()
    alphabet = Alphabet(name, pool, 95)
    for c in GREEK_LETTERS + GREEK_LETTERS.lower():
        alphabet.add(source.char(c))
    return pool, alphabet


def build_filled(outlines, name):
    """A filled standard alphabet: the characters of codes 33..133 (ASCII and the
    letters with dieresis and the sharp s), each a list of closed contours."""
    pool = SeparatePool()
    alphabet = Alphabet(name, pool, 132)
    for code in range(33, 134):
        char = chr(code) if code <= 126 else LIBRARY_LATIN[code - 127]
        alphabet.add([(points, 0, 0) for points in outlines.glyph(char)])
    return pool, alphabet


LIBRARY_LATIN = "ÄÖÜäöüß"  # codes 127..133


CYRILLIC_SMALL_FROM_COMPLEX = "abcdefghijklmnopqrstuvwxyz"  # а б в ... щ in cyrilc_1
CYRILLIC_ORDER = "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩ"


def build_cyrillic(complex_cyrillic, more_cyrillic):
    """Positions: $ % & hard sign, yeru, soft sign; < = > their small letters;
    A..^ and a..~ the letters as transliterated."""
    def from_complex(letter, small):
        k = CYRILLIC_ORDER.index(letter)
        c = CYRILLIC_SMALL_FROM_COMPLEX[k]
        return complex_cyrillic.char(c if small else c.upper())

    extra = {"Ъ": "]", "Ы": "$", "Ь": "_", "Э": "C", "Ю": "U", "Я": "^",
             "ъ": "|", "ы": "&", "ь": "~", "ю": "u", "я": "}"}

    def letter_glyph(letter):
        if letter.upper() in CYRILLIC_ORDER:
            return from_complex(letter.upper(), letter.islower())
        if letter == "э":
            es = from_complex("С", True)
            mirrored = mirror_x(es)
            w = width(mirrored)
            return mirrored + plain([((3, 7), (w, 7))])
        if letter in ("Ё", "ё"):
            base = from_complex("Е", letter == "ё")
            return complex_cyrillic.above(base, "dieresis")
        return more_cyrillic.char(extra[letter])

    capitals = {"A": "А", "B": "Б", "V": "В", "G": "Г", "D": "Д", "[": "Е", "H": "Ж", "Z": "З",
                "I": "И", "E": "Й", "K": "К", "L": "Л", "M": "М", "N": "Н", "O": "О", "P": "П",
                "R": "Р", "S": "С", "T": "Т", "Y": "У", "F": "Ф", "X": "Х", "]": "Ц", "J": "Ч",
                "Q": "Ш", "W": "Щ", "$": "Ъ", "%": "Ы", "&": "Ь", "C": "Э", "U": "Ю", "^": "Я",
                "\\": "Ё"}
    small = {"a": "а", "b": "б", "v": "в", "g": "г", "d": "д", "{": "е", "h": "ж", "z": "з",
             "i": "и", "e": "й", "k": "к", "l": "л", "m": "м", "n": "н", "o": "о", "p": "п",
             "r": "р", "s": "с", "t": "т", "y": "у", "f": "ф", "x": "х", "}": "ц", "j": "ч",
             "q": "ш", "w": "щ", "<": "ъ", "=": "ы", ">": "ь", "c": "э", "u": "ю", "~": "я",
             "|": "ё"}
    table = {**capitals, **small}
    pool = CoordinatePool()
    alphabet = Alphabet("cyrillic", pool, 95)
    codes = list(range(36, 39)) + list(range(60, 63)) + list(range(65, 95)) + list(range(97, 127))
    for code in codes:
        alphabet.add(letter_glyph(table[chr(code)]))
    return pool, alphabet


def build_math(math_source):
    jhf = lambda code: plain(math_source.glyphs[code - 32])  # noqa: E731

    def centre_y(g):
        b = box(g)
        return (b[1] + b[3]) / 2

    def slash(g):
        b = box(g)
        cx, cy = (b[0] + b[2]) / 2, centre_y(g)
        return g + plain([((round(cx - 4), round(cy - 8)), (round(cx + 4), round(cy + 8)))])

    def bar_below(g):
        b = box(g)
        return g + plain([((b[0], b[1] - 3), (b[2], b[1] - 3))])

    def side_by_side(g, times, step):
        out = []
        for k in range(times):
            out += shifted(g, k * step, 0)
        return out

    less, greater, equal, tilde = jhf(60), jhf(62), jhf(61), jhf(127)
    element = jhf(104)
    subset, superset = jhf(100), jhf(102)
    ring = plain([circle(9, 9, 9, 20)])
    prec = plain([((16, 18), (10, 16), (4, 12), (0, 9), (4, 6), (10, 2), (16, 0))])
    succ = mirror_x(prec)
    sq_subset = plain([((16, 18), (0, 18), (0, 0), (16, 0))])
    sq_superset = mirror_x(sq_subset)
    leqslant = less + plain([((16, -4), (0, 3))])
    geqslant = greater + plain([((0, -4), (16, 3))])
    arrow_right = plain([((0, 12), (16, 12)), ((0, 6), (16, 6)), ((12, 15), (19, 9), (12, 3))])
    arrow_left = mirror_x(arrow_right)
    both = plain([((4, 12), (16, 12)), ((4, 6), (16, 6)), ((4, 15), (0, 9), (4, 3)),
                  ((16, 15), (20, 9), (16, 3))])
    positions = {
        "A": jhf(119), "B": jhf(64), "C": jhf(126), "D": jhf(35), "E": jhf(120), "F": jhf(33),
        "G": jhf(34), "H": jhf(38), "I": jhf(63), "J": jhf(39), "K": jhf(122), "L": jhf(103),
        "M": jhf(101), "N": subset, "O": superset, "P": jhf(94), "Q": jhf(96),
        "R": bar_below(subset), "S": bar_below(superset), "T": jhf(121), "U": jhf(118),
        "V": jhf(113), "W": element, "X": slash(element), "Y": mirror_x(element), "Z": jhf(111),
        "a": jhf(105), "b": jhf(106), "c": jhf(107), "d": jhf(108), "e": arrow_right,
        "f": arrow_left, "g": both, "h": ring + plain([((9, 0), (9, 18)), ((0, 9), (18, 9))]),
        "i": ring + plain([((0, 9), (18, 9))]), "j": ring + shifted(plain([DOT]), 8, 8),
        "k": plain([((0, 21), (8, 0), (16, 21)), ((3, 13), (13, 13))]), "l": jhf(95),
        "m": jhf(109), "n": jhf(110), "o": plain([circle(4, 9, 4, 10)]),
        "p": plain([((0, 18), (8, 0), (16, 18))]), "q": plain([((0, 0), (8, 18), (16, 0))]),
        "r": jhf(59), "s": jhf(58), "t": jhf(99), "u": jhf(111), "v": jhf(112),
        "w": jhf(112) + plain([circle(box(jhf(112))[2] / 2, 9, 3, 8)]), "x": jhf(98),
        "y": ring + plain([((0, -2), (18, 20))]), "z": tilde + shifted(equal, 0, -5),
    }
    extended = [
        jhf(36), tilde + shifted(tilde, 0, -6), leqslant, geqslant, slash(less), slash(greater),
        slash(jhf(38)), slash(jhf(39)), slash(leqslant), slash(geqslant), prec, succ,
        slash(prec), slash(succ), bar_below(prec), bar_below(succ), slash(bar_below(prec)),
        slash(bar_below(succ)), side_by_side(less, 2, 6), side_by_side(greater, 2, 6),
        side_by_side(less, 3, 6), side_by_side(greater, 3, 6), plain([((0, -3), (8, 21))]),
        slash(bar_below(subset)), slash(bar_below(superset)), sq_subset, sq_superset,
        bar_below(sq_subset), bar_below(sq_superset), equal + shifted(plain([DOT]), 7, 14),
        tilde + shifted(plain([((0, 0), (16, 0))]), 0, -4), jhf(94), jhf(124),
        jhf(124) + plain([circle(0, 0, 10, 6, 0, 40)]),
        plain([((18, 18), (0, 9), (18, 0)), circle(0, 9, 10, 6, -25, 25)]),
        plain([circle(4, 9, 3, 10)]),
    ]
    assert len(extended) == 36
    pool = CoordinatePool()
    alphabet = Alphabet("math", pool, 131)
    for c in GREEK_LETTERS + GREEK_LETTERS.lower():
        alphabet.add(positions[c])
    for glyph in extended:
        alphabet.add(glyph)
    return pool, alphabet


def build_complex_italic(italic):
    pool = CoordinatePool()
    alphabet = Alphabet("complex italic", pool, 102)
    for c in "abcdefghijklmnopqrstuvwxyz":
        alphabet.add(italic.char(c))
    for c in "aou":
        alphabet.add(italic.above(italic.char(c), "dieresis"))
    return pool, alphabet


# ---------------------------------------------------------------------------------------


# Selector, table name, DejaVu file and font type of the filled fonts.
FILLED_FONTS = (
    ("helve", "Helve", "DejaVuSans.ttf", 11),
    ("helves", "Helves", "DejaVuSans-Bold.ttf", 12),
    ("helvet", "Helvet", "DejaVuSansMono.ttf", 13),
    ("serif", "Serif", "DejaVuSerif.ttf", 14),
)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--hershey", default=HERSHEY_DIR)
    parser.add_argument("--dejavu", default=outline_fonts.DEJAVU_DIR)
    parser.add_argument("--output", help="folder for the tables (default: src/text)")
    args = parser.parse_args()
    root = pathlib.Path(__file__).resolve().parent.parent
    src = pathlib.Path(args.output) if args.output else root / "src/text"
    h = lambda name: read_jhf(pathlib.Path(args.hershey) / f"{name}.jhf")  # noqa: E731

    # Shared alphabets: complex Greek, math, script, Cyrillic.
    shared = Output("Alphabets shared by several fonts: complex Greek, math, script, Cyrillic.")
    greek_source = RomanSource(h("greekc"))
    greek_pool = CoordinatePool()
    complex_greek = build_greek(greek_source, greek_pool, 116, accented=True)
    shared.pool("kComplexGreekCoords", greek_pool)
    shared.alphabet("kComplexGreekAlphabet", complex_greek, "kComplexGreekCoords")
    math_pool, math = build_math(RomanSource(h("mathlow")))
    shared.pool("kMathCoords", math_pool)
    shared.alphabet("kMathAlphabet", math, "kMathCoords")
    script_pool, script = build_script(RomanSource(h("scripts"), slant=0.3))
    shared.pool("kScriptCoords", script_pool)
    shared.alphabet("kScriptAlphabet", script, "kScriptCoords")
    cyr_pool, cyrillic = build_cyrillic(RomanSource(h("cyrilc_1")), RomanSource(h("cyrillic")))
    shared.pool("kCyrillicCoords", cyr_pool)
    shared.alphabet("kCyrillicAlphabet", cyrillic, "kCyrillicCoords")
    shared.write(src / "font_tables_shared.cpp")

    shared_tail = ["kMathAlphabet"]
    script_cyr = ["kScriptAlphabet", "kCyrillicAlphabet"]

    # kavalf: the grid font, its Greek over the same points, italic slanted.
    kav = Output("The default font kavalf: the 6 by 7 grid font.")
    grid_pool = CoordinatePool()
    grid_alphabet = Alphabet("grid", grid_pool, 132)
    for code in range(33, 134):
        alphabet_spec = GRID_STANDARD[chr(code)] if code <= 126 else GRID_EXTRA[code]
        grid_alphabet.add(grid(alphabet_spec))
    grid_greek = build_grid_greek(grid_pool)
    kav.pool("kGridCoords", grid_pool)
    kav.alphabet("kGridAlphabet", grid_alphabet, "kGridCoords")
    kav.alphabet("kGridGreekAlphabet", grid_greek, "kGridCoords")
    kav.font("kFontKavalf", 1, ["kGridAlphabet", "kGridGreekAlphabet"] + shared_tail +
             ["kSlantedAlphabet"] + script_cyr)
    kav.write(src / "font_tables_kavalf.cpp")

    # simplx: simplex Roman, simplex Greek over the same points.
    simplex = RomanSource(h("rowmans"))
    out = Output("The simplex font simplx.")
    pool, roman = build_standard("simplex", simplex, 133, 132)
    greek = build_greek(RomanSource(h("greeks")), pool, 95, accented=False)
    greek.own_coordinates = False
    out.pool("kSimplexCoords", pool)
    out.alphabet("kSimplexAlphabet", roman, "kSimplexCoords")
    out.alphabet("kSimplexGreekAlphabet", greek, "kSimplexCoords")
    out.font("kFontSimplex", 4, ["kSimplexAlphabet", "kSimplexGreekAlphabet"] + shared_tail +
             ["kSlantedAlphabet"] + script_cyr)
    out.write(src / "font_tables_simplex.cpp")

    # duplx and triplx: their Roman alphabets with the complex Greek.
    for name, symbol, jhf, weight, font_type in (("duplex", "Duplex", "rowmand", 2, 5),
                                                 ("triplex", "Triplex", "rowmant", 2, 6)):
        out = Output(f"The {name} font.")
        pool, roman = build_standard(name, RomanSource(h(jhf), weight=weight), 133, 132)
        out.pool(f"k{symbol}Coords", pool)
        out.alphabet(f"k{symbol}Alphabet", roman, f"k{symbol}Coords")
        out.font(f"kFont{symbol}", font_type, [f"k{symbol}Alphabet", "kComplexGreekAlphabet"] +
                 shared_tail + ["kSlantedAlphabet"] + script_cyr)
        out.write(src / f"font_tables_{name}.cpp")

    # complx: complex Roman with every library character, complex Greek and italic.
    out = Output("The complex font complx.")
    pool, roman = build_standard("complex", RomanSource(h("timesr")), 264, 233)
    out.pool("kComplexCoords", pool)
    out.alphabet("kComplexAlphabet", roman, "kComplexCoords")
    italic_pool, italic = build_complex_italic(RomanSource(h("timesi"), slant=0.25))
    out.pool("kComplexItalicCoords", italic_pool)
    out.alphabet("kComplexItalicAlphabet", italic, "kComplexItalicCoords")
    out.font("kFontComplex", 3, ["kComplexAlphabet", "kComplexGreekAlphabet"] + shared_tail +
             ["kComplexItalicAlphabet"] + script_cyr)
    out.write(src / "font_tables_complex.cpp")

    # gothic: the English gothic as Roman, the Italian gothic as italic and the
    # German gothic as script, all with the complex Greek.
    out = Output("The gothic font gothic.")
    pool, roman = build_standard("gothic", RomanSource(h("gothgbt")), 126, 95)
    out.pool("kGothicCoords", pool)
    out.alphabet("kGothicAlphabet", roman, "kGothicCoords")
    italic_pool, italic = build_letters(RomanSource(h("gothitt")), "gothic italic")
    out.pool("kGothicItalicCoords", italic_pool)
    out.alphabet("kGothicItalicAlphabet", italic, "kGothicItalicCoords")
    script_pool, script = build_script(RomanSource(h("gothgrt"), weight=2), "gothic script")
    out.pool("kGothicScriptCoords", script_pool)
    out.alphabet("kGothicScriptAlphabet", script, "kGothicScriptCoords")
    out.font("kFontGothic", 7, ["kGothicAlphabet", "kComplexGreekAlphabet"] + shared_tail +
             ["kGothicItalicAlphabet", "kGothicScriptAlphabet", "kCyrillicAlphabet"])
    out.write(src / "font_tables_gothic.cpp")

    # The filled fonts: DejaVu outlines, italic slanted, the other alphabets stroked.
    notice = outline_fonts.DEJAVU_NOTICE.splitlines()
    for selector, symbol, file, font_type in FILLED_FONTS:
        out = Output(f"The filled font {selector}.", source=notice)
        outlines = outline_fonts.OutlineFont(pathlib.Path(args.dejavu) / file)
        pool, standard = build_filled(outlines, selector)
        out.separate_pool(f"k{symbol}Coords", pool)
        out.filled_alphabet(f"k{symbol}Alphabet", standard, f"k{symbol}Coords")
        out.font(f"kFont{symbol}", font_type, [f"k{symbol}Alphabet", "kComplexGreekAlphabet"] +
                 shared_tail + ["kSlantedAlphabet"] + script_cyr)
        out.write(src / f"font_tables_{selector}.cpp")


if __name__ == "__main__":
    main()
