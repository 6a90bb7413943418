"""The matplotlib side of the peer comparison (bench/peers/run): the same plot
as kavrix_plot.c, the one million points computed here with numpy, written
through the Agg backend (PNG) or the PDF backend.

    /usr/bin/python3 matplotlib_plot.py PNG|PDF file
"""
import sys

import numpy as np

from matplotlib_peer import open_figure

POINTS = 1_000_000


def main():
    fmt, out = sys.argv[1], sys.argv[2]
    x = np.linspace(0.0, 100.0, POINTS)
    y = np.exp(-x / 25.0) * np.sin(x)
    fig, ax = open_figure(fmt, "Damped sine, one million points")
    ax.set_xlabel("x")
    ax.set_ylabel("y")
    ax.set_xlim(0.0, 100.0)
    ax.set_ylim(-1.0, 1.0)
    ax.plot(x, y, color="red", linewidth=1.0, label="exp(-x/25) sin x")
    ax.legend(loc="upper right")
    fig.savefig(out, format=fmt.lower())


if __name__ == "__main__":
    main()
