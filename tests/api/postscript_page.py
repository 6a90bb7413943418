"""A PostScript page of the test programs as ghostscript renders it, with
what carries its pixels back to plot units: the page's origin (the
"cm ... translate" of its setup, in device units of 0.1417322835 points)
and the device scale found from the reference line from plot (0, 0) to
(1000, 0), which the programs draw first. A landscape page is turned, so
that plot x runs up the paper and plot y to the right.
"""
import os
import re
import subprocess
import tempfile

POINTS_PER_UNIT = 0.1417322835  # the "cm" of the PostScript prolog


class RenderedPage:
    """Gray pixels (one byte each, rows from the top of the paper), the
    page's origin in device units, the device units per plot unit and the
    device units per pixel."""

    def __init__(self, width, height, gray, origin, scale, unit):
        self.width, self.height, self.gray = width, height, gray
        self.ox, self.oy = origin
        self.scale = scale
        self.unit = unit


def read_pgm(path):
    """A binary PGM: P5, width, height and maximum, with # comments between."""
    with open(path, "rb") as f:
        data = f.read()
    fields, at = [], 0
    while len(fields) < 4:
        token = re.compile(rb"\s*(#[^\n]*\n|\S+)").match(data, at)
        at = token.end()
        if not token.group(1).startswith(b"#"):
            fields.append(token.group(1))
    return int(fields[1]), int(fields[2]), data[at + 1:]


def render(path, dpi):
    return render_pages(path, dpi)[0]


def render_pages(path, dpi):
    """Every page of the file; the origin and scale of the first serve all."""
    with open(path) as f:
        text = f.read()
    origin = re.search(r"(-?[\d.]+)\s+cm\s+(-?[\d.]+)\s+cm\s+translate", text)
    reference = re.search(r"(-?\d+) (-?\d+) u (-?\d+) (-?\d+) d", text.split("%%EndProlog")[1])
    # The reference line runs up the paper.
    scale = (int(reference.group(4)) - int(reference.group(2))) / 1000.0
    pages = []
    with tempfile.TemporaryDirectory() as work:
        subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pgmraw",
                        "-r%d" % dpi, "-sPAPERSIZE=a4", "-dFIXEDMEDIA",
                        "-sOutputFile=" + os.path.join(work, "page-%d.pgm"), path], check=True)
        for number in range(1, len(os.listdir(work)) + 1):
            width, height, gray = read_pgm(os.path.join(work, "page-%d.pgm" % number))
            pages.append(RenderedPage(width, height, gray,
                                      (float(origin.group(1)), float(origin.group(2))),
                                      scale, 72.0 / dpi / POINTS_PER_UNIT))
    return pages


def ink_points(path, dpi, skip_reference=True):
    """Centres of the dark pixels of the rendered page in plot units, and the
    size of a pixel in plot units. The reference line at plot y 0 is left out
    unless skip_reference is false."""
    page = render(path, dpi)
    points = []
    for row in range(page.height):
        line = page.gray[row * page.width:(row + 1) * page.width]
        for col in (i for i, v in enumerate(line) if v < 128):
            dev_x = (col + 0.5) * page.unit - page.ox
            dev_y = (page.height - row - 0.5) * page.unit - page.oy
            x, y = dev_y / page.scale, dev_x / page.scale
            if y > 15 or not skip_reference:
                points.append((x, y))
    return points, page.unit / page.scale
