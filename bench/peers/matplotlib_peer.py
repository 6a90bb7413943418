"""What the matplotlib sides of the peer comparisons (bench/peers) share:
the page every peer draws on, and the surface of the contour comparisons.
Importing it selects the Agg backend (PNG) before pyplot loads."""
import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

SIZE = 1000
LEVELS = 20


def open_figure(fmt, title):
    """One axis system with a title on a page of 853 by 603 pixels at 100 dpi
    (matplotlib truncates the pixel count, so half a pixel more) for PNG, or
    A4 landscape in inches for PDF."""
    size = (8.535, 6.035) if fmt == "PNG" else (11.69, 8.27)
    fig, ax = plt.subplots(figsize=size, dpi=100)
    ax.set_title(title)
    return fig, ax


def contour_surface():
    """x, z and the levels every side of the contour comparisons computes:
    hills and valleys over [0, 2 pi]^2, z[i, j] at (x[i], x[j]), and 20
    levels spread over its range."""
    x = np.linspace(0.0, 2 * np.pi, SIZE)
    z = np.sin(3 * x)[:, None] * np.cos(2 * x)[None, :] + 0.5 * np.sin(x[:, None] + x[None, :])
    levels = [-1.5 + 3.0 * (k + 0.5) / LEVELS for k in range(LEVELS)]
    return x, z, levels
