"""Flattened outlines of the filled fonts, read from TrueType files with fontTools.

Used by make_font_tables.py. A glyph becomes closed polygons (one per contour,
the first point repeated at the end) in the units of the filled alphabets: 200
per capital height, x from the glyph's leftmost point, y up from the base line.
The character output joins the contours of a glyph into one polygon, with a
bridge point between two contours, and fills it by the even-odd rule; that
polygon must hold at most MAX_POINTS points, so each glyph is flattened as
finely as that limit allows.

Only Debian's python3 loads fontTools (python3-fonttools): run under /usr/bin/python3.
"""
import math

from fontTools.pens.basePen import BasePen
from fontTools.ttLib import TTFont

UNITS = 200        # table units per capital height
MAX_POINTS = 157   # outline points of one glyph, bridges included
# Flattening tolerances in table units, finest first.
TOLERANCES = (0.25, 0.35, 0.5, 0.75, 1.0, 1.5, 2.0, 3.0, 4.0, 6.0)

DEJAVU_DIR = "/usr/share/fonts/truetype/dejavu"

# The Bitstream Vera licence of the DejaVu fonts (Debian package fonts-dejavu-core),
# which has to travel with every copy of data made from them.
DEJAVU_NOTICE = """\
Glyph outlines derived from the DejaVu fonts (Debian package fonts-dejavu-core).
Copyright (c) 2003 by Bitstream, Inc. All Rights Reserved. Bitstream Vera is a
trademark of Bitstream, Inc. DejaVu changes are in public domain.

Permission is hereby granted, free of charge, to any person obtaining a copy
of the fonts accompanying this license ("Fonts") and associated
documentation files (the "Font Software"), to reproduce and distribute the
Font Software, including without limitation the rights to use, copy, merge,
publish, distribute, and/or sell copies of the Font Software, and to permit
persons to whom the Font Software is furnished to do so, subject to the
following conditions:

The above copyright and trademark notices and this permission notice shall
be included in all copies of one or more of the Font Software typefaces.

The Font Software may be modified, altered, or added to, and in particular
the designs of glyphs or characters in the Fonts may be modified and
additional glyphs or characters may be added to the Fonts, only if the fonts
are renamed to names not containing either the words "Bitstream" or the word
"Vera".

This License becomes null and void to the extent applicable to Fonts or Font
Software that has been modified and is distributed under the "Bitstream
Vera" names.

The Font Software may be sold as part of a larger software package but no
copy of one or more of the Font Software typefaces may be sold by itself.

THE FONT SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS
OR IMPLIED, INCLUDING BUT NOT LIMITED TO ANY WARRANTIES OF MERCHANTABILITY,
FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT OF COPYRIGHT, PATENT,
TRADEMARK, OR OTHER RIGHT. IN NO EVENT SHALL BITSTREAM OR THE GNOME
FOUNDATION BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, INCLUDING
ANY GENERAL, SPECIAL, INDIRECT, INCIDENTAL, OR CONSEQUENTIAL DAMAGES,
WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF
THE USE OR INABILITY TO USE THE FONT SOFTWARE OR FROM OTHER DEALINGS IN THE
FONT SOFTWARE.

Except as contained in this notice, the names of Gnome, the Gnome
Foundation, and Bitstream Inc., shall not be used in advertising or
otherwise to promote the sale, use or other dealings in this Font Software
without prior written authorization from the Gnome Foundation or Bitstream
Inc., respectively. For further information, contact: fonts at gnome dot
org."""


class FlatteningPen(BasePen):
    """Collects the contours of a glyph as polylines in font units, quadratic and
    cubic curves cut into chords that stay within a tolerance of the curve."""

    def __init__(self, glyph_set, tolerance):
        super().__init__(glyph_set)
        self.tolerance = tolerance
        self.contours = []
        self.current = None

    def _moveTo(self, pt):
        self.current = [pt]

    def _lineTo(self, pt):
        self.current.append(pt)

    def _qCurveToOne(self, p1, p2):
        p0 = self.current[-1]
        ddx, ddy = p0[0] - 2 * p1[0] + p2[0], p0[1] - 2 * p1[1] + p2[1]
        n = self.segments(math.hypot(ddx, ddy) / 4)
        for k in range(1, n + 1):
            t = k / n
            a, b, c = (1 - t) ** 2, 2 * t * (1 - t), t * t
            self.current.append((a * p0[0] + b * p1[0] + c * p2[0],
                                 a * p0[1] + b * p1[1] + c * p2[1]))

    def _curveToOne(self, p1, p2, p3):
        p0 = self.current[-1]
        bend = max(math.hypot(p0[0] - 2 * p1[0] + p2[0], p0[1] - 2 * p1[1] + p2[1]),
                   math.hypot(p1[0] - 2 * p2[0] + p3[0], p1[1] - 2 * p2[1] + p3[1]))
        n = self.segments(bend * 3 / 4)
        for k in range(1, n + 1):
            t = k / n
            a, b, c, d = (1 - t) ** 3, 3 * t * (1 - t) ** 2, 3 * t * t * (1 - t), t ** 3
            self.current.append((a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0],
                                 a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]))

    def segments(self, error_of_one_chord):
        """Chords for a curve whose single chord strays by error_of_one_chord; the
        error falls with the square of the chord count."""
        return max(1, math.ceil(math.sqrt(error_of_one_chord / self.tolerance)))

    def _closePath(self):
        if self.current:
            self.contours.append(self.current)
        self.current = None

    _endPath = _closePath


def polygon_points(contours):
    """Points of the joined polygon: each closed contour, and one bridge point
    after every contour but the first."""
    return sum(len(c) for c in contours) + max(0, len(contours) - 1)


class OutlineFont:
    def __init__(self, path):
        self.font = TTFont(path)
        self.glyph_set = self.font.getGlyphSet()
        self.cmap = self.font.getBestCmap()
        pen = FlatteningPen(self.glyph_set, 1.0)
        self.glyph_set[self.cmap[ord("H")]].draw(pen)
        cap_height = max(y for c in pen.contours for _, y in c)
        self.scale = UNITS / cap_height

    def contours(self, char, tolerance):
        """Closed integer polygons of one character in table units (x not yet moved)."""
        pen = FlatteningPen(self.glyph_set, tolerance / self.scale)
        self.glyph_set[self.cmap[ord(char)]].draw(pen)
        out = []
        for contour in pen.contours:
            points = []
            for x, y in contour:
                p = (round(x * self.scale), round(y * self.scale))
                if not points or points[-1] != p:
                    points.append(p)
            while len(points) > 1 and points[-1] == points[0]:
                points.pop()
            if len(points) >= 3:
                out.append(points + [points[0]])
        return out

    def glyph(self, char):
        """The finest flattening of char whose joined polygon fits the limit, as
        closed polylines with the leftmost point at x = 0."""
        for tolerance in TOLERANCES:
            contours = self.contours(char, tolerance)
            if polygon_points(contours) <= MAX_POINTS:
                break
        else:
            raise ValueError(f"{char!r} needs more than {MAX_POINTS} points")
        if not contours:
            return []
        left = min(x for c in contours for x, _ in c)
        return [tuple((x - left, y) for x, y in c) for c in contours]
