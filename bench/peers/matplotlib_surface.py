"""The matplotlib side of the surface comparison (bench/peers/surface): the
same lit surface as kavrix_surface.c, computed here with numpy on a 500 x 500
grid, drawn by plot_surface with every row and column (shaded by matplotlib's
light source) and written through the Agg backend. Prints the seconds of the
plot_surface call ("surface").

    /usr/bin/python3 matplotlib_surface.py PNG file
"""
import sys
import time

import numpy as np

from matplotlib_peer import plt

GRID = 500


def main():
    out = sys.argv[2]
    x = np.linspace(0.0, 10.0, GRID)
    # z[i, j] at (x[i], x[j]); matplotlib takes rows along y, hence the
    # meshgrid with "ij" indexing.
    xx, yy = np.meshgrid(x, x, indexing="ij")
    z = 5 + 4 * np.sin(xx / 2) * np.cos(yy / 3)
    fig = plt.figure(figsize=(8.535, 6.035), dpi=100)
    ax = fig.add_subplot(projection="3d")
    ax.set_title("Lit surface of a 500 x 500 grid")
    ax.set_zlim(0.0, 10.0)
    start = time.perf_counter()
    ax.plot_surface(xx, yy, z, rstride=1, cstride=1, cmap="viridis", shade=True,
                    antialiased=False, linewidth=0)
    surface_seconds = time.perf_counter() - start
    fig.savefig(out, format="png")
    print("surface %.6f" % surface_seconds)


if __name__ == "__main__":
    main()
