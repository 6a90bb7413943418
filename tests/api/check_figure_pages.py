#!/usr/bin/python3
"""Checks the five pages of tests/api/figures_page.c as readers render them:
ink where the program says a figure passes, and none where it says the page
stays empty.

Usage: check_figure_pages.py postscript|pdf FILE EXPECTED

EXPECTED holds one line "page ink|blank x y" per place, in plot units.
PostScript files are rendered by ghostscript and carried back to plot units
through the page's origin and the reference line from plot (0, 0) to
(1000, 0) (see postscript_page.py). PDF files are rendered by poppler's
pdftoppm; their pages are shown landscape, the page of 2969 by 2099 plot
units filling the picture. Ink is a pixel clearly darker than the white paper in some colour.
"""
import os
import subprocess
import sys
import tempfile

import postscript_page

DPI = 200
PAGE_WIDTH, PAGE_HEIGHT = 2969, 2099  # the default page DA4L in plot units
INK_RADIUS = 3.5    # plot units within which ink must be found
BLANK_RADIUS = 4.0  # plot units within which no ink may be


class Picture:
    def __init__(self, width, height, pixel, to_pixel, to_plot, unit):
        self.width, self.height, self.pixel = width, height, pixel
        self.to_pixel, self.to_plot = to_pixel, to_plot  # plot units <-> pixel centres
        self.unit = unit  # plot units per pixel

    def ink_within(self, x, y, radius):
        col, row = self.to_pixel(x, y)
        r = int(radius / self.unit) + 1
        for i in range(-r, r + 1):
            for j in range(-r, r + 1):
                if (i * i + j * j) * self.unit ** 2 > radius ** 2:
                    continue
                c, w = int(round(col)) + i, int(round(row)) + j
                if 0 <= c < self.width and 0 <= w < self.height and self.pixel(c, w):
                    return True
        return False


def postscript_pictures(path):
    pictures = []
    for page in postscript_page.render_pages(path, DPI):
        def to_pixel(x, y, page=page):
            return ((y * page.scale + page.ox) / page.unit - 0.5,
                    page.height - 0.5 - (x * page.scale + page.oy) / page.unit)

        def to_plot(c, r, page=page):
            return (((page.height - 0.5 - r) * page.unit - page.oy) / page.scale,
                    ((c + 0.5) * page.unit - page.ox) / page.scale)

        def pixel(c, r, page=page):
            return page.gray[r * page.width + c] < 240

        pictures.append(Picture(page.width, page.height, pixel, to_pixel, to_plot,
                                page.unit / page.scale))
    return pictures


def read_ppm(path):
    """A binary PPM (P6) as its width, height and RGB bytes."""
    with open(path, "rb") as f:
        data = f.read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    return int(fields[1]), int(fields[2]), data[at + 1:]


def pdf_pictures(path):
    pictures = []
    with tempfile.TemporaryDirectory() as work:
        subprocess.run(["pdftoppm", "-r", str(DPI), path, os.path.join(work, "page")],
                       check=True)
        for name in sorted(os.listdir(work), key=lambda n: int(n.split("-")[1].split(".")[0])):
            width, height, rgb = read_ppm(os.path.join(work, name))
            unit = PAGE_WIDTH / width

            def to_pixel(x, y, width=width, height=height):
                return (x * width / PAGE_WIDTH - 0.5, y * height / PAGE_HEIGHT - 0.5)

            def to_plot(c, r, width=width, height=height):
                return ((c + 0.5) * PAGE_WIDTH / width, (r + 0.5) * PAGE_HEIGHT / height)

            def pixel(c, r, width=width, rgb=rgb):
                p = rgb[3 * (r * width + c):3 * (r * width + c) + 3]
                return min(p) < 240

            pictures.append(Picture(width, height, pixel, to_pixel, to_plot, unit))
    return pictures


def main():
    kind, path, expected = sys.argv[1:4]
    pictures = postscript_pictures(path) if kind == "postscript" else pdf_pictures(path)
    if len(pictures) != 5:
        sys.exit("%s: %d pages instead of 5" % (path, len(pictures)))
    failures = []
    with open(expected) as f:
        for line in f:
            page, what, x, y = line.split()
            picture = pictures[int(page) - 1]
            x, y = float(x), float(y)
            if what == "ink" and not picture.ink_within(x, y, INK_RADIUS):
                failures.append("page %s: no ink at (%.1f, %.1f)" % (page, x, y))
            if what == "blank" and picture.ink_within(x, y, BLANK_RADIUS):
                failures.append("page %s: ink at (%.1f, %.1f)" % (page, x, y))
    if failures:
        sys.exit("%s:\n  %s" % (path, "\n  ".join(failures)))


if __name__ == "__main__":
    main()
