#!/usr/bin/python3
"""Compares projected map points with pyproj.

The table holds groups: a line "proj <PROJ string>", then lines
"lon lat x y" with the plot offsets our projection gave (unit sphere, y up).
Map positions are only defined up to a shift, so both sides are compared
relative to the first point of the group; the error must stay within
1e-6 of the group's extent. A value that is not finite, on either side,
fails its group: comparisons with NaN are false and would let it pass.
Prints the worst group and exits 1 on failure.
"""
import math
import sys

import pyproj


def groups(path):
    found = []
    with open(path) as table:
        for line in table:
            words = line.split()
            if not words:
                continue
            if words[0] == "proj":
                found.append((" ".join(words[1:]), []))
            else:
                found[-1][1].append(tuple(float(w) for w in words))
    return found


def check(definition, rows):
    """The worst error relative to the extent, and the row where it lies;
    an infinite error at the first row that is not finite on either side."""
    proj = pyproj.Proj(definition)
    ours, theirs = [], []
    for row in rows:
        lon, lat, x, y = row
        px, py = proj(lon, lat)
        if not all(math.isfinite(v) for v in (lon, lat, x, y, px, py)):
            return math.inf, (lon, lat, x, y, px, py)
        ours.append((x, y))
        theirs.append((px, py))
    x0, y0 = ours[0]
    u0, v0 = theirs[0]
    xs = [t[0] for t in theirs]
    ys = [t[1] for t in theirs]
    extent = max(max(xs) - min(xs), max(ys) - min(ys))
    if not extent > 0:
        return math.inf, rows[0]
    worst, where = 0.0, None
    for (x, y), (u, v), row in zip(ours, theirs, rows):
        error = max(abs((x - x0) - (u - u0)), abs((y - y0) - (v - v0)))
        if error > worst:
            worst, where = error, row
    return worst / extent, where


def main():
    failed = False
    count = 0
    for definition, rows in groups(sys.argv[1]):
        count += 1
        relative, where = check(definition, rows) if rows else (math.inf, ("no points",))
        if not relative <= 1e-6:
            failed = True
            if math.isinf(relative):
                print(f"{definition}: not finite, or no extent, at {where}")
            else:
                print(f"{definition}: relative error {relative:.3g} at lon/lat {where[:2]}")
    if count == 0:
        print("no projections in the table")
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
