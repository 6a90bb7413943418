#!/usr/bin/python3
"""Checks the picture of tests/api/axis_page.c as a reader sees it: ticks,
grid lines, labels and titles stand where the axis layout puts them.

Usage: check_axis_page.py postscript|png PAGE LENGTHS

PAGE is the plot file, LENGTHS the label and title lengths the program
measured with nlmess ("kind index length" per line). PostScript pages are
rendered by ghostscript at 300 dpi and carried back to plot units through
the page's origin (the "cm ... translate" of its setup, in device units of
0.1417322835 points) and the device scale found from the reference line
from plot (0, 0) to (1000, 0); a landscape page is turned, so that plot x
runs up the paper. PNG pictures are read by python3-png; their scale comes
from the reference line along the top row. Ink is what differs from the
background, which is dark on pixel pictures.

The layout (plot units, y growing down): the axis system has its lower
left corner at (400, 1300) and lengths 1001 by 501, scaled 0..10 step 2 by
0..5 step 1, with 2 ticks per label, major ticks 24 and minor ticks 16
long, labels 24 beyond the major ticks, characters 36 high and title lines
1.5 heights apart. The logarithmic axis starts at (400, 1900), 901 long,
over the exponents 0..3.
"""
import math
import sys

import postscript_page

DPI = 300
PX, PY, NX, NY = 400, 1300, 1001, 501
MAJOR, MINOR, DIST, C = 24, 16, 24, 36


class Picture:
    """Ink of the picture at plot coordinates."""

    def __init__(self, width, height, gray, to_pixel, unit):
        self.width, self.height, self.gray = width, height, gray
        # Pictures may have a dark background: ink is what differs from the
        # colour of the bottom right corner, which nothing on the page touches.
        self.background = gray[width * height - 1]
        self.to_pixel = to_pixel
        self.unit = unit  # plot units per pixel

    def dark_pixel(self, col, row):
        if 0 <= col < self.width and 0 <= row < self.height:
            return abs(self.gray[row * self.width + col] - self.background) > 127
        return False

    def dark_near(self, x, y, radius):
        """Any dark pixel within radius plot units of (x, y)."""
        col, row = self.to_pixel(x, y)
        r = int(math.ceil(radius / self.unit))
        return any(self.dark_pixel(int(col) + i, int(row) + j)
                   for i in range(-r, r + 1) for j in range(-r, r + 1))

    def dark_in(self, x0, y0, x1, y1):
        """Dark pixels whose centres map into the plot box."""
        c0, r0 = self.to_pixel(x0, y0)
        c1, r1 = self.to_pixel(x1, y1)
        count = 0
        for col in range(int(min(c0, c1)), int(max(c0, c1)) + 1):
            for row in range(int(min(r0, r1)), int(max(r0, r1)) + 1):
                count += self.dark_pixel(col, row)
        return count


def postscript_picture(path):
    page = postscript_page.render(path, DPI)

    def to_pixel(x, y):
        return ((y * page.scale + page.ox) / page.unit - 0.5,
                page.height - 0.5 - (x * page.scale + page.oy) / page.unit)

    return Picture(page.width, page.height, page.gray, to_pixel, page.unit / page.scale)


def png_picture(path):
    import png
    width, height, rows, info = png.Reader(filename=path).asRGBA8()
    gray = bytearray()
    for row in rows:
        gray.extend(min(row[i], row[i + 1], row[i + 2]) for i in range(0, len(row), 4))
    background = gray[width * height - 1]
    top = [abs(gray[col] - background) > 127 for col in range(width)]
    last = max(i for i, d in enumerate(top) if d)
    scale = (last + 1) / 1000.0

    def to_pixel(x, y):
        return x * scale, y * scale

    return Picture(width, height, bytes(gray), to_pixel, 1.0 / scale)


def read_lengths(path):
    lengths = {}
    with open(path) as f:
        for line in f:
            kind, index, length = line.split()
            lengths.setdefault(kind, {})[int(index)] = int(length)
    return lengths


def main():
    kind, page, lengths_file = sys.argv[1:4]
    pic = postscript_picture(page) if kind == "postscript" else png_picture(page)
    lengths = read_lengths(lengths_file)
    failures = []
    near = max(2.0, 1.5 * pic.unit)

    def tick(x, y, dx, dy, length, what):
        """A tick from (x, y) of length along (dx, dy): ink at its middle,
        and for a minor tick none where a major tick would still be."""
        if not pic.dark_near(x + dx * length / 2, y + dy * length / 2, near):
            failures.append("no %s at (%d, %d)" % (what, x, y))
        if length == MINOR and pic.dark_near(x + dx * 22, y + dy * 22, 0):
            failures.append("%s at (%d, %d) is too long" % (what, x, y))

    # The lower and upper X axes and the left Y axis: a tick per half label
    # step, the majors at the labels, pointing away from the system.
    for k in range(11):
        length = MAJOR if k % 2 == 0 else MINOR
        tick(PX + 100 * k, PY, 0, 1, length, "lower X tick")
        tick(PX + 100 * k, PY - NY + 1, 0, -1, length, "upper X tick")
        tick(PX, PY - 50 * k, -1, 0, length, "left Y tick")
    # Grid lines at the inner labels, over the whole system.
    for k in range(1, 5):
        for t in (0.25, 0.75):
            if not pic.dark_near(PX + 200 * k, PY - t * NY, near):
                failures.append("no vertical grid line at x %d" % (PX + 200 * k))
            if not pic.dark_near(PX + t * NX, PY - 100 * k, near):
                failures.append("no horizontal grid line at y %d" % (PY - 100 * k))
    # Decade ticks of the logarithmic axis at 1..9 times each power of ten.
    for decade in range(4):
        for j in range(1, 10):
            value = decade + math.log10(j)
            if value > 3:
                break
            length = MAJOR if j == 1 else MINOR
            tick(400 + round(300 * value), 1900, 0, 1, length, "decade tick %d" % j)

    # Labels: X labels centred under their ticks below the major ticks, Y
    # labels ending at one line left of the ticks. Every box holds ink and
    # the label bands hold no ink outside the boxes.
    # Text ink may spill into the pixels around its box.
    margin = max(3.0, 2 * pic.unit)

    def labels(boxes, band, what, below=0):
        for i, (x0, y0, x1, y1) in enumerate(boxes):
            if pic.dark_in(x0, y0, x1, y1) == 0:
                failures.append("no ink in %s %d" % (what, i))
        stray = 0
        bx0, by0, bx1, by1 = band
        step = pic.unit
        y = by0
        while y <= by1:
            x = bx0
            while x <= bx1:
                inside = any(x0 - margin <= x <= x1 + margin and
                             y0 - margin <= y <= y1 + margin + below
                             for x0, y0, x1, y1 in boxes)
                if not inside and pic.dark_near(x, y, 0):
                    if stray < 5:
                        print("stray %s ink at (%.1f, %.1f)" % (what, x, y))
                    stray += 1
                x += step
            y += step
        if stray:
            failures.append("%d dark pixels in the %s band outside the labels" % (stray, what))

    top = PY + MAJOR + DIST
    x_boxes = []
    for i, w in sorted(lengths["x"].items()):
        x = math.trunc(PX + 0.5 + 200 * i - w / 2)
        x_boxes.append((x, top, x + w, top + C))
    labels(x_boxes, (PX - 80, top - 6, PX + NX + 80, top + C), "X label")
    right = PX - MAJOR - DIST
    y_boxes = []
    for i, w in sorted(lengths["y"].items()):
        y = math.trunc(PY - 0.5 - 100 * i - C // 2)
        y_boxes.append((right - w, y, right, y + C))
    widest = max(lengths["y"].values())
    labels(y_boxes, (right - widest - 8, PY - NY - 20, right + 8, PY + 20), "Y label")
    log_boxes = []
    for i, w in sorted(lengths["log"].items()):
        x = math.trunc(400 + 0.5 + 300 * i - w / 2)
        log_boxes.append((x, 1948, x + w, 1948 + C))
    labels(log_boxes, (320, 1942, 1400, 1948 + C), "log label")
    # Title lines 1 and 2 above the system, centred, 1.5 heights apart, the
    # nearer line 3 heights above the upper axis plus two empty lines.
    title_boxes = []
    for i, w in sorted(lengths["title"].items()):
        y = math.trunc(PY - NY - (4 - (i + 1)) * 1.5 * C - 3 * C)
        x = PX + (NX - w) // 2
        title_boxes.append((x, y, x + w, y + C))
    # Descenders reach half a height below the cell.
    labels(title_boxes, (PX, title_boxes[0][1] - 30, PX + NX, title_boxes[1][3] + 30), "title",
           C // 2)

    if failures:
        print("\n".join(failures[:30]))
        sys.exit(1)
    print("ticks, grid lines, labels and titles where the layout puts them")


main()
