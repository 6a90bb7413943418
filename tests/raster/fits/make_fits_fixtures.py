#!/usr/bin/python3
"""Writes the FITS files the FITS tests read, made by astropy.

Usage: make_fits_fixtures.py FOLDER
Writes FOLDER/units.fits:
  1 primary image, 100 x 100 float32 (BITPIX -32), value x + 1000 y at (x, y),
    with the keywords OBSERVER 'O''HARA', EMPTY '', UNDEF (no value, with a
    comment), CPLX (1.0, 2.5), EXPTIME 12.5, NCOMB 7, FLAG T
  2 IMAGE extension, 30 x 20 int16 ('SCI'), value x - y
  3 BINTABLE with a variable-length column: its heap makes PCOUNT > 0
  4 IMAGE extension, 4 x 3 uint8 ('LAST'), value 10 y + x
Runs under /usr/bin/python3, where Debian's python3-astropy loads.
"""

import os
import sys

import numpy as np
from astropy.io import fits


def main():
    folder = sys.argv[1]
    y, x = np.mgrid[0:100, 0:100]
    primary = fits.PrimaryHDU((x + 1000 * y).astype(np.float32))
    h = primary.header
    h["OBSERVER"] = "O'HARA"
    h["EMPTY"] = ""
    h.append(fits.Card("UNDEF", None, "no value"))
    h["CPLX"] = complex(1.0, 2.5)
    h["EXPTIME"] = 12.5
    h["NCOMB"] = 7
    h["FLAG"] = True
    y2, x2 = np.mgrid[0:20, 0:30]
    sci = fits.ImageHDU((x2 - y2).astype(np.int16), name="SCI")
    column = fits.Column(name="COUNTS", format="PJ()",
                         array=np.array([np.arange(n, dtype=np.int32) for n in (50, 300, 700)],
                                        dtype=object))
    table = fits.BinTableHDU.from_columns([column])
    y3, x3 = np.mgrid[0:3, 0:4]
    last = fits.ImageHDU((10 * y3 + x3).astype(np.uint8), name="LAST")
    fits.HDUList([primary, sci, table, last]).writeto(os.path.join(folder, "units.fits"),
                                                       overwrite=True)


if __name__ == "__main__":
    main()
