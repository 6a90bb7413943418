"""The matplotlib side of the filled-contour comparison
(bench/peers/filled_contours): the same 1000 x 1000 grid and 20 levels as
kavrix_filled_contour.c filled by ax.contourf and written through the Agg
backend (PNG) or the PDF backend, and the Delaunay triangulations of 10^5
and 10^6 random points by matplotlib.tri.Triangulation (qhull), which
ax.tricontourf runs on scattered points. Prints the seconds of the
contourf call ("filled") and of the two triangulations ("tri100k", "tri1m").

    /usr/bin/python3 matplotlib_filled_contour.py PNG|PDF file
"""
import sys
import time

import matplotlib.tri as mtri
import numpy as np

from matplotlib_peer import contour_surface, open_figure


def triangulate(n):
    """Seconds to triangulate n random points."""
    rng = np.random.default_rng(25)
    x, y = rng.random(n), rng.random(n)
    start = time.perf_counter()
    triangles = mtri.Triangulation(x, y).triangles
    spent = time.perf_counter() - start
    if len(triangles) < n:
        sys.exit("too few triangles")
    return spent


def main():
    fmt, out = sys.argv[1], sys.argv[2]
    x, z, levels = contour_surface()
    fig, ax = open_figure(fmt, "Filled contours of a 1000 x 1000 grid, 20 levels")
    ax.set_xlim(0.0, 6.3)
    ax.set_ylim(0.0, 6.3)
    # matplotlib takes rows along y, hence z.T.
    start = time.perf_counter()
    ax.contourf(x, x, z.T, levels=levels, extend="both")
    filled_seconds = time.perf_counter() - start
    fig.savefig(out, format=fmt.lower())
    print("filled %.6f" % filled_seconds)
    print("tri100k %.6f" % triangulate(100000))
    print("tri1m %.6f" % triangulate(1000000))


if __name__ == "__main__":
    main()
