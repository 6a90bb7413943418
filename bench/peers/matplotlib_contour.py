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

import matplotlib

matplotlib.use("Agg")
import contourpy  # noqa: E402
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

SIZE = 1000
LEVELS = 20


def main():
    fmt, out = sys.argv[1], sys.argv[2]
    x = np.linspace(0.0, 2 * np.pi, SIZE)
    # z[i, j] at (x[i], x[j]); matplotlib takes rows along y, hence z.T.
    z = np.sin(3 * x)[:, None] * np.cos(2 * x)[None, :] + 0.5 * np.sin(x[:, None] + x[None, :])
    levels = [-1.5 + 3.0 * (k + 0.5) / LEVELS for k in range(LEVELS)]
    size = (8.535, 6.035) if fmt == "PNG" else (11.69, 8.27)
    fig, ax = plt.subplots(figsize=size, dpi=100)
    ax.set_title("Contour lines of a 1000 x 1000 grid, 20 levels")
    ax.set_xlim(0.0, 6.3)
    ax.set_ylim(0.0, 6.3)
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
