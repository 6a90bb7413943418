#!/usr/bin/python3
"""Checks that the ink of every string of a text page lies inside the box
that nlmess measured for it.

Usage: check_text_ink.py hpgl|postscript PAGE BOXES

PAGE is the plot file of tests/api/text_page.c, BOXES the list it wrote:
one line "x y angle height length" per string (plot units, degrees; x, y the
upper left corner of the string's first cell). The page starts with a line
from (0, 0) to (1000, 0), which gives the device scale.

A string's box runs along its writing direction from its corner to the
measured length (with a small allowance for the line width and rounding),
and across it from half a height above the cell to half a height below the
base line: the margins of the text box that frames and shields strings.
Every drawn point must lie in some box, and every box must hold ink.

HPGL pages are read as the plotter's pen moves. PostScript pages are
rendered by ghostscript; every dark pixel is ink. Its centre is carried
back to plot units through the page's origin (the "cm ... translate" of
its setup, in device units of 0.1417322835 points) and the device scale
found from the reference line; a landscape page is turned, so that plot x
runs up the paper and plot y to the right.
"""
import math
import re
import sys

import postscript_page

DPI = 100


def read_boxes(path):
    boxes = []
    with open(path) as f:
        for line in f:
            x, y, angle, height, length = (int(v) for v in line.split())
            boxes.append((x, y, angle, height, length))
    return boxes


def hpgl_points(path):
    """Drawn segment ends in plot units, without the reference line."""
    with open(path) as f:
        records = re.findall(r"(PU|PD)(-?\d+),(-?\d+);", f.read())
    steps = [(kind == "PD", int(x), int(y)) for kind, x, y in records]
    # The reference line: a move to (0, H s) and a draw to (1000 s, H s).
    (_, x0, y0), (_, x1, _) = steps[0], steps[1]
    scale = (x1 - x0) / 1000.0
    page_height = y0 / scale
    points = []
    for i in range(2, len(steps)):
        if not steps[i][0]:
            continue
        for _, x, y in (steps[i - 1], steps[i]):
            points.append((x / scale, page_height - y / scale))
    return points, 1.0 / scale


def inside(box, point, slack):
    x, y, angle, h, length = box
    a = angle * math.pi / 180
    dx, dy = point[0] - x, point[1] - y
    u = dx * math.cos(a) - dy * math.sin(a)
    v = dx * math.sin(a) + dy * math.cos(a)
    along = 0.06 * h + slack
    return -along <= u <= length + along and -0.5 * h - slack <= v <= 1.5 * h + slack


def main():
    kind, page, boxes_file = sys.argv[1:4]
    boxes = read_boxes(boxes_file)
    if kind == "hpgl":
        points, slack = hpgl_points(page)
    elif kind == "postscript":
        points, slack = postscript_page.ink_points(page, DPI)
        slack *= 2  # the line width and the pixel grid
    else:
        sys.exit("unknown page kind " + kind)
    slack += 1.5  # the corner is rounded to whole plot units
    failures = []
    inked = [0] * len(boxes)
    for p in points:
        hits = [i for i, b in enumerate(boxes) if inside(b, p, slack)]
        if not hits:
            failures.append("ink outside every box at (%.2f, %.2f)" % p)
        for i in hits:
            inked[i] += 1
    for i, n in enumerate(inked):
        if n == 0:
            failures.append("no ink in box %d %s" % (i + 1, boxes[i]))
    if failures:
        print("\n".join(failures[:20]))
        sys.exit(1)
    print("%d points in %d boxes" % (len(points), len(boxes)))


main()
