"""The points of the plot comparison alone (bench/peers/run): what
matplotlib_plot.py does before it draws, the interpreter's start, numpy and
the one million points, so that its CPU time can be taken off the plot's.

    /usr/bin/python3 matplotlib_points_only.py
"""
import numpy as np

POINTS = 1_000_000


def main():
    x = np.linspace(0.0, 100.0, POINTS)
    y = np.exp(-x / 25.0) * np.sin(x)
    print(float(x.sum() + y.sum()))


if __name__ == "__main__":
    main()
