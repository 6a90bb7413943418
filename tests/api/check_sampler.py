#!/usr/bin/python3
"""Checks the font sampler's pages as their readers show them: every glyph
cell of every alphabet of every font holds ink, apart from the Greek
positions J, V, j and v, which hold no letter.

Usage: check_sampler.py LAYOUT

LAYOUT is the list the sampler wrote with --layout, one line per alphabet:
"font extension alphabet first-y last-y glyphs". The pages are the files
font-<font>.<extension> next to it: PNG pictures are decoded, PostScript
pages rendered by ghostscript. Cells lie 200 + 68 column plot units from the
left and 68 row units below first-y, 40 to a row, as the sampler draws them.
"""
import collections
import os
import sys

import png

import postscript_page

LEFT, CELL, COLUMNS, PAGE_WIDTH = 200, 68, 40, 2969
EMPTY_GREEK = {ord(c) - 31 for c in "JVjv"}


def png_ink(path):
    """Lit pixels in plot units: the picture covers the page, and the
    background is the colour of its lower right corner (the reference line
    runs along the top)."""
    width, height, rows, _ = png.Reader(filename=path).asRGB8()
    rows = [bytes(row) for row in rows]
    scale = width / PAGE_WIDTH
    background = rows[-1][-3:]
    blank = background * width
    points = []
    for r, row in enumerate(rows):
        if row == blank:
            continue
        for c in range(width):
            if row[3 * c:3 * c + 3] != background:
                points.append(((c + 0.5) / scale, (r + 0.5) / scale))
    return points


def cells(block):
    """The glyph cells of one alphabet as (character number, x0, y0, x1, y1)."""
    _, _, _, first_y, _, glyphs = block
    for k in range(glyphs):
        x = LEFT + (k % COLUMNS) * CELL
        y = first_y + (k // COLUMNS) * CELL
        yield k + 2, x - 2, y - 10, x + CELL - 10, y + CELL - 10


def main():
    layout = sys.argv[1]
    folder = os.path.dirname(os.path.abspath(layout))
    pages = collections.defaultdict(list)
    with open(layout) as f:
        for line in f:
            font, extension, alphabet, y0, y1, glyphs = line.split()
            pages[(font, extension)].append((font, extension, alphabet, int(y0), int(y1),
                                             int(glyphs)))
    failures = []
    for (font, extension), blocks in sorted(pages.items()):
        path = os.path.join(folder, "font-%s.%s" % (font, extension))
        if extension == "png":
            points = png_ink(path)
        else:
            points, _ = postscript_page.ink_points(path, 100)
        # Ink by squares of 4 plot units, looked up square by square per cell.
        inked = {(int(x) // 4, int(y) // 4) for x, y in points}
        for block in blocks:
            for s, x0, y0, x1, y1 in cells(block):
                ink = any((gx, gy) in inked for gx in range(x0 // 4, x1 // 4)
                          for gy in range(y0 // 4, y1 // 4))
                empty = block[2] == "GREEK" and s in EMPTY_GREEK
                if ink == empty:
                    failures.append("%s %s %s character %d: %s" % (
                        font, extension, block[2], s, "ink" if empty else "no ink"))
    if failures:
        print("\n".join(failures[:40]))
        sys.exit(1)
    print("%d pages checked" % len(pages))


main()
