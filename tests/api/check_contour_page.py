#!/usr/bin/python3
"""Checks the three pages of tests/api/contour_page.c as readers render them:
ink on the contour circles and paper between them, and on the labelled
pages the labels' ink beside the circles and nowhere else.

Usage: check_contour_page.py postscript|pdf FILE EXPECTED

EXPECTED holds, in plot units, lines "page ink|blank x y" (ink must be, or
must not be, within a few units), "page ring cx cy r" (a circle the page's
lines follow), "page near band x1 y1 x2 y2" (every pixel of ink inside the
box lies within band of a ring) and "page text count x1 y1 x2 y2" (at least
count pixels of ink inside the box lie more than 6 units off every ring:
the labels). Pages are rendered as check_figure_pages.py renders them:
PostScript by ghostscript, PDF by poppler's pdftoppm.
"""
import math
import sys

import check_figure_pages as pages

OFF_RING = 6.0  # plot units from a ring beyond which ink is not the line's


def ink_in_box(picture, x1, y1, x2, y2):
    """The plot points of the ink pixels whose centres lie inside the box."""
    corners = [picture.to_pixel(x, y) for x in (x1, x2) for y in (y1, y2)]
    c1, c2 = (int(f(c for c, _ in corners)) for f in (min, max))
    r1, r2 = (int(f(r for _, r in corners)) for f in (min, max))
    for r in range(max(r1, 0), min(r2 + 2, picture.height)):
        for c in range(max(c1, 0), min(c2 + 2, picture.width)):
            if not picture.pixel(c, r):
                continue
            x, y = picture.to_plot(c, r)
            if x1 <= x <= x2 and y1 <= y <= y2:
                yield x, y


def ring_distance(rings, x, y):
    return min(abs(math.hypot(x - cx, y - cy) - r) for cx, cy, r in rings)


def check(kind, path, expected):
    pictures = pages.postscript_pictures(path) if kind == "postscript" else pages.pdf_pictures(path)
    if len(pictures) != 3:
        return ["%d pages instead of 3" % len(pictures)]
    with open(expected) as f:
        lines = [line.split() for line in f]
    rings = {}
    for fields in lines:
        if fields[1] == "ring":
            rings.setdefault(int(fields[0]), []).append(tuple(map(float, fields[2:5])))
    failures = []
    for fields in lines:
        page, what = int(fields[0]), fields[1]
        picture = pictures[page - 1]
        numbers = list(map(float, fields[2:]))
        if what == "ink" and not picture.ink_within(*numbers, pages.INK_RADIUS):
            failures.append("page %d: no ink at (%.1f, %.1f)" % (page, *numbers))
        elif what == "blank" and picture.ink_within(*numbers, pages.BLANK_RADIUS):
            failures.append("page %d: ink at (%.1f, %.1f)" % (page, *numbers))
        elif what == "near":
            band, box = numbers[0], numbers[1:]
            far = [(x, y) for x, y in ink_in_box(picture, *box)
                   if ring_distance(rings[page], x, y) > band]
            if far:
                failures.append("page %d: %d pixels of ink more than %g from the lines, "
                                "first at (%.1f, %.1f)" % (page, len(far), band, *far[0]))
        elif what == "text":
            count, box = numbers[0], numbers[1:]
            off = sum(1 for x, y in ink_in_box(picture, *box)
                      if ring_distance(rings[page], x, y) > OFF_RING)
            if off < count:
                failures.append("page %d: %d pixels of label ink, fewer than %d"
                                % (page, off, count))
    return failures


def main():
    kind, path, expected = sys.argv[1:4]
    failures = check(kind, path, expected)
    if failures:
        sys.exit("%s:\n  %s" % (path, "\n  ".join(failures)))


main()
