"""The matplotlib side of the contour comparison (bench/peers/contours): the
same 1000 x 1000 grid and 20 levels as kavrix_contour.c, computed here with
numpy, drawn by matplotlib's contour and written through the Agg backend
(PNG) or the PDF backend. Prints the seconds of the contour call
("contour") and of the same lines computed by contourpy, the library that
matplotlib's contour runs ("points").

    /usr/bin/python3 matplotlib_contour.py PNG|PDF file
"""
import sys
import time

import contourpy

from matplotlib_peer import contour_surface, open_figure


def main():
    fmt, out = sys.argv[1], sys.argv[2]
    x, z, levels = contour_surface()
    fig, ax = open_figure(fmt, "Contour lines of a 1000 x 1000 grid, 20 levels")
    ax.set_xlim(0.0, 6.3)
    ax.set_ylim(0.0, 6.3)
    # matplotlib takes rows along y, hence z.T.
    start = time.perf_counter()
    ax.contour(x, x, z.T, levels=levels, colors="black", linewidths=1.0)
    contour_seconds = time.perf_counter() - start
    fig.savefig(out, format=fmt.lower())

    start = time.perf_counter()
    generator = contourpy.contour_generator(x, x, z.T)
    for level in levels:
        generator.lines(level)
    points_seconds = time.perf_counter() - start
    print("contour %.6f\npoints %.6f" % (contour_seconds, points_seconds))


if __name__ == "__main__":
    main()
