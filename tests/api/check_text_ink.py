#!/usr/bin/python3
"""Checks that the ink of every string of a text page lies inside the box
that nlmess measured for it, and that ink lies where the page says.

Usage: check_text_ink.py hpgl|postscript PAGE BOXES

PAGE is the plot file of a test page (tests/api/text_page.c,
formula_page.c), BOXES the list it wrote: one line "x y angle height length"
per string (plot units, degrees; x, y the upper left corner of the string's
first cell), or "x y angle height length above below" where the string may
reach other distances above its cell and below its base line (formulas);
and lines "line x0 y0 x1 y1 above below" where a straight stroke must be
drawn, with no other ink within above (below) plot units over (under) its
middle. The page starts with a line from (0, 0) to (1000, 0), which gives
the device scale.

A string's box runs along its writing direction from its corner to the
measured length (with a small allowance for the line width and rounding),
and across it from half a height above the cell to half a height below the
base line (the margins of the text box that frames and shields strings),
or the given distances. Every drawn point must lie in some box, and every
box must hold ink.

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
FINE_DPI = 300  # pages with expected strokes: a pixel is 1.7 plot units


def read_boxes(path):
    """The boxes as (x, y, angle, height, length, above, below) and the lines
    as (x0, y0, x1, y1, above, below)."""
    boxes, lines = [], []
    with open(path) as f:
        for line in f:
            fields = line.split()
            if fields[0] == "line":
                lines.append(tuple(float(v) for v in fields[1:]))
                continue
            values = [int(v) for v in fields]
            if len(values) == 5:
                values += [values[3] // 2, values[3] // 2]
            boxes.append(tuple(values))
    return boxes, lines


def hpgl_points(path):
    """Points along the drawn segments, one plot unit apart, in plot units,
    without the reference line."""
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
        (_, xa, ya), (_, xb, yb) = steps[i - 1], steps[i]
        ax, ay = xa / scale, page_height - ya / scale
        bx, by = xb / scale, page_height - yb / scale
        n = max(1, int(math.hypot(bx - ax, by - ay)))
        points += [(ax + (bx - ax) * k / n, ay + (by - ay) * k / n) for k in range(n + 1)]
    return points, 1.0 / scale


def inside(box, point, slack):
    x, y, angle, h, length, above, below = box
    a = angle * math.pi / 180
    dx, dy = point[0] - x, point[1] - y
    u = dx * math.cos(a) - dy * math.sin(a)
    v = dx * math.sin(a) + dy * math.cos(a)
    along = 0.06 * h + slack
    return -along <= u <= length + along and -above - slack <= v <= h + below + slack


def check_line(line, ink, cell, slack):
    """Failures of one expected stroke: a stretch without ink on it, or ink
    beside its middle within the clear distances. ink holds the points by
    squares of cell plot units."""
    x0, y0, x1, y1, above, below = line
    length = math.hypot(x1 - x0, y1 - y0)
    nx, ny = (y1 - y0) / length, -(x1 - x0) / length  # across, pointing up the page

    def near(px, py, radius):
        cx, cy = int(px // cell), int(py // cell)
        return any(math.hypot(qx - px, qy - py) <= radius
                   for gx in range(cx - 2, cx + 3) for gy in range(cy - 2, cy + 3)
                   for qx, qy in ink.get((gx, gy), ()))

    failures = []
    for k in range(11):
        t = 0.1 + 0.08 * k
        px, py = x0 + t * (x1 - x0), y0 + t * (y1 - y0)
        if not near(px, py, slack):
            failures.append("no ink on the line %s at (%.1f, %.1f)" % (line[:4], px, py))
        for side, clear in ((1, above), (-1, below)):
            for d in range(int(slack) + 2, int(clear) + 1):
                qx, qy = px + side * d * nx, py + side * d * ny
                if clear > 0 and near(qx, qy, 0.5 * cell):
                    failures.append("ink %d units beside the line %s at (%.1f, %.1f)"
                                    % (d, line[:4], qx, qy))
                    break
    return failures


def main():
    kind, page, boxes_file = sys.argv[1:4]
    boxes, lines = read_boxes(boxes_file)
    if kind == "hpgl":
        points, slack = hpgl_points(page)
    elif kind == "postscript":
        points, slack = postscript_page.ink_points(page, FINE_DPI if lines else DPI)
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
    cell = 4.0
    ink = {}
    for p in points:
        ink.setdefault((int(p[0] // cell), int(p[1] // cell)), []).append(p)
    for line in lines:
        failures += check_line(line, ink, cell, slack)
    if failures:
        print("\n".join(failures[:20]))
        sys.exit(1)
    print("%d points in %d boxes" % (len(points), len(boxes)))


main()
