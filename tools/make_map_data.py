#!/usr/bin/env python3
"""Writes the map data of the library directory's "map" folder:

  map0.dat               political borders         GSHHG border lines (gmt-gshhg-low)
  map1.dat               continents and lakes      Natural Earth 1:110m countries
                                                   (python3-geopandas), joined by continent;
                                                   lakes of GSHHG's low resolution (gmt-gshhg-low)
  map2.dat .. map8.dat   Europe, USA, Africa, Asia, Australia, North and South America:
                         countries (Natural Earth) and US states (DCW, gmt-dcw) by our codes
  gshhs_l.b .. gshhs_f.b shorelines of GSHHG's low, intermediate, high and full
                         resolution (gmt-gshhg-low, -high, -full): polygons of land,
                         lakes, islands in lakes and ponds, in the GSHHS binary format
  wdb_rivers_l.b .. _f.b rivers of the same resolutions, in the same format

mapN.dat: little-endian 32-bit words in blocks of 20; coordinates in thousandths
of a degree as longitude + 180 and latitude + 90; before each record the record's
code (code x 1000) and a separator (-1); -1000 pads; -9000 ends the file.

GSHHS files: see tools/gshhg_binned.py, which joins GSHHG's binned pieces back
into whole polygons and lines.

The code tables are ours and printed by --tables (they are published in
data/map/README.md). Shapes are decimated so that every file stays within what
the shading routines hold (4,000 points a polygon and 25,000 in all for map1;
the GSHHS limits of SHADING_LIMITS). Antarctica keeps Natural Earth's own points,
its two points at the south pole last, so that the shading leaves its outline
open there.

--resolutions names the letters of the shoreline and river files to write
(default: those whose GSHHG files are installed). --cache DIR keeps the files
made in DIR under a key of the inputs' content and the generator's, so that
build trees sharing DIR make them once.

Run: python3 tools/make_map_data.py --output DIR [--resolutions lihf] [--cache DIR] [--tables]
"""
import argparse
import hashlib
import os
import pathlib
import shutil
import struct
import sys
import tempfile
import time

import numpy

from gshhg_binned import MICRO, binned_lines, shoreline_polygons, write_gshhs

NATURAL_EARTH = "/usr/lib/python3/dist-packages/geopandas/datasets/naturalearth_lowres/naturalearth_lowres.shp"
DCW = "/usr/share/gmt-dcw/dcw-gmt.nc"
DCW_STATES = "/usr/share/gmt-dcw/dcw-states.txt"
GSHHG = pathlib.Path("/usr/share/gmt-gshhg")

# Codes of map1.dat, in the order of the shading keywords ANTA .. LAKE. Europe
# and Asia form one landmass (code 3); code 5 holds no record of its own.
CONTINENT_CODES = {"Antarctica": 1, "Africa": 2, "Asia": 3, "Europe": 3, "Oceania": 4,
                   "North America": 6, "South America": 7}
LAKE_CODE = 8

# Europe: codes 15, 29 and 31 stand for the groups the shading routine expands
# (15: 34, 35, 40, 43, 45; 29: 36, 44; 31: 33, 37, 38, 39, 41, 42, 46).
EUROPE = {
    1: "Albania", 2: "Austria", 3: "Belgium", 4: "Bulgaria", 5: "Denmark", 6: "Finland",
    7: "France", 8: "Germany", 9: "Greece", 10: "Hungary", 11: "Iceland", 12: "Ireland",
    13: "Italy", 14: "Luxembourg", 16: "Netherlands", 17: "Norway", 18: "Poland",
    19: "Portugal", 20: "Romania", 21: "Spain", 22: "Sweden", 23: "Switzerland",
    24: "United Kingdom", 25: "Turkey", 26: "Cyprus",
    33: "Belarus", 34: "Bosnia and Herz.", 35: "Croatia", 36: "Czechia", 37: "Estonia",
    38: "Latvia", 39: "Lithuania", 40: "North Macedonia", 41: "Moldova", 42: "Russia",
    43: "Serbia", 44: "Slovakia", 45: "Slovenia", 46: "Ukraine", 47: "Kosovo",
    48: "Montenegro",
}
EUROPE_GROUPS = {15: "former Yugoslavia (34, 35, 40, 43, 45)",
                 29: "former Czechoslovakia (36, 44)",
                 31: "former Soviet Union in Europe (33, 37, 38, 39, 41, 42, 46)"}

# Regions of map2 .. map8: (file, title, Natural Earth continent or None, highest code).
REGIONS = [(2, "Europe", None, 52), (3, "USA", None, 51), (4, "Africa", "Africa", 52),
           (5, "Asia", "Asia", 51), (6, "Australia", "Oceania", 14),
           (7, "North America", "North America", 32), (8, "South America", "South America", 13)]

# The GSHHG resolutions the library reads, by the letters of their files: low,
# intermediate, high and full.
RESOLUTIONS = "lihf"
# What the GSHHS shading holds per resolution (the full one is never shaded):
# points of one polygon, polygons and points of the sea store, and the fewest
# points a polygon needs to join the sea.
SHADING_LIMITS = {"l": (8200, 300, 50000, 20), "i": (35000, 600, 200000, 50),
                  "h": (170000, 1200, 900000, 100)}
# Polygons wholly south of this latitude are closed along the pole when shaded.
SOUTH_POLAR = -60
NATIONAL_BORDERS = 1


def rings_of(geometry):
    """Polygons of a shapely geometry."""
    if geometry.is_empty:
        return []
    if geometry.geom_type == "Polygon":
        return [geometry]
    return [g for g in getattr(geometry, "geoms", []) if g.geom_type == "Polygon"]


def load_countries():
    import fiona
    from shapely.geometry import shape
    with fiona.open(NATURAL_EARTH) as source:
        return [(f["properties"]["continent"], f["properties"]["name"], shape(f["geometry"]))
                for f in source]


def load_us_states():
    """US states and the District of Columbia from DCW, by name."""
    import netCDF4
    from shapely.geometry import Polygon
    names = {}
    for line in open(DCW_STATES, encoding="utf-8"):
        parts = line.split(None, 2)
        if len(parts) == 3 and parts[0] == "US":
            names[parts[1]] = parts[2].strip()
    states = {}
    with netCDF4.Dataset(DCW) as data:
        for code, name in names.items():
            lon_var = data.variables.get("US%s_lon" % code)
            lat_var = data.variables.get("US%s_lat" % code)
            if lon_var is None or lat_var is None:
                continue
            lon_var.set_auto_mask(False)
            lat_var.set_auto_mask(False)
            lons = numpy.asarray(lon_var[:], dtype=float)
            lats = numpy.asarray(lat_var[:], dtype=float)
            # 65535 separates the polygons of a state.
            breaks = numpy.flatnonzero((lons == 65535) | (lats == 65535))
            lons = lon_var.getncattr("min") + lons / lon_var.getncattr("scale")
            lons = numpy.where(lons > 180, lons - 360, lons)
            lats = lat_var.getncattr("min") + lats / lat_var.getncattr("scale")
            polygons = []
            for begin, end in zip(numpy.r_[0, breaks + 1], numpy.r_[breaks, len(lons)]):
                if end - begin >= 3:
                    polygons.append(Polygon(numpy.column_stack((lons[begin:end], lats[begin:end]))))
            states[name] = [q for p in polygons for q in rings_of(p.buffer(0))]
    return states


def simplified(polygon, tolerance):
    return polygon.simplify(tolerance, preserve_topology=True) if tolerance > 0 else polygon


def exterior(polygon, tolerance):
    coords = list(simplified(polygon, tolerance).exterior.coords)
    return coords[:-1] if len(coords) > 3 and coords[0] == coords[-1] else coords


def continent_of(continent, polygon):
    """The continent a polygon lies on: overseas parts of European countries
    (French Guiana) join the continent around them."""
    point = polygon.representative_point()
    if continent == "Europe" and point.y < 15:
        return "South America" if point.x < -30 else None
    return continent


def continents(countries):
    """(code, polygon) of the joined continents, largest first within a code."""
    from shapely.ops import unary_union
    groups = {}
    for continent, _, geometry in countries:
        for polygon in rings_of(geometry.buffer(0)):
            code = CONTINENT_CODES.get(continent_of(continent, polygon))
            if code is not None:
                groups.setdefault(code, []).append(polygon)
    result = []
    for code in sorted(groups):
        polygons = rings_of(unary_union(groups[code]))
        result.extend((code, p) for p in sorted(polygons, key=lambda p: -p.area))
    return result


# What the shading routines hold: points of one polygon of map1.dat, polygons
# and points of the whole of it (LAND and SEA), and points of one country.
CONTINENT_POLYGON_POINTS = 4000
CONTINENT_POLYGONS = 500
CONTINENT_POINTS = 25000
COUNTRY_POLYGON_POINTS = 25000


class MapFile:
    """Words of a mapN.dat file."""

    def __init__(self, polygon_limit=COUNTRY_POLYGON_POINTS):
        self.words = []
        self.polygon_limit = polygon_limit
        self.polygons = 0
        self.points = 0

    def record(self, code, points):
        if len(points) > self.polygon_limit:
            raise SystemExit("a polygon of %d points is more than the readers hold" % len(points))
        self.polygons += 1
        self.points += len(points)
        self.words += [int(round(code * 1000)), -1]
        for lon, lat in points:
            lon = min(max(lon, -180.0), 180.0)
            lat = min(max(lat, -90.0), 90.0)
            self.words += [int(round((lon + 180) * 1000)), int(round((lat + 90) * 1000))]

    def data(self):
        words = self.words + [-9000]
        words += [-1000] * (-len(words) % 20)
        return struct.pack("<%di" % len(words), *words)


# Shapes of map1.dat smaller than this (square degrees) are left out: islands,
# and lakes alike.
SMALLEST_AREA = 0.3
# Tolerance of the simplified outlines of map1.dat, degrees.
CONTINENT_TOLERANCE = 0.05
# The shading outlines a polygon of code 1 with more than this many points
# without its last two points and leaves it open: Antarctica, whose outline
# is closed along the south pole, so that no line runs from its coast to the
# pole on polar maps. Every other polygon of code 1 must stay at or below it.
OPEN_OUTLINE_POINTS = 500
ANTARCTICA = 1
SOUTH_POLE = -90.0


def antarctic_outline(polygon):
    """The points of a polygon of code 1: Natural Earth's own points (more than
    OPEN_OUTLINE_POINTS for the one that reaches the pole), its two points at the
    pole last; the others simplified, within OPEN_OUTLINE_POINTS."""
    coords = list(polygon.exterior.coords)[:-1]
    at_pole = [i for i, (_, lat) in enumerate(coords) if lat <= SOUTH_POLE + 1e-9]
    if not at_pole:
        points = exterior(polygon, CONTINENT_TOLERANCE)
        if len(points) > OPEN_OUTLINE_POINTS:
            raise SystemExit("map1.dat: an Antarctic island of %d points would be left open"
                             % len(points))
        return points
    n = len(coords)
    last = [i for i in at_pole if (i + 1) % n not in at_pole]
    if len(at_pole) != 2 or len(last) != 1:
        raise SystemExit("map1.dat: Antarctica reaches the pole in %d points, not in two"
                         % len(at_pole))
    points = coords[last[0] + 1:] + coords[:last[0] + 1]
    if len(points) <= OPEN_OUTLINE_POINTS:
        raise SystemExit("map1.dat: Antarctica has %d points, too few to be left open at the pole"
                         % len(points))
    return points


def gshhg_lakes(continent_shapes):
    """The lakes (level 2) of GSHHG's low resolution of at least SMALLEST_AREA,
    simplified as the continents are and cut to the continent polygons as
    map1.dat holds them, so that the even-odd fills of LAND and SEA leave open
    exactly the lakes: lists of points, largest first. GSHHG gives the wide
    stretches of rivers it holds as polygons of level 2 too ("river-lakes",
    the Amazon, the Ob), marked by a negative area: they are left out."""
    from shapely.geometry import Polygon
    shapes = shoreline_polygons(GSHHG / "binned_GSHHS_l.nc")
    starts = shapes.starts()
    lakes = []
    for i in numpy.flatnonzero((shapes.levels == 2) & (shapes.area_full >= 0)).tolist():
        a, b = starts[i], starts[i] + shapes.counts[i]
        lon = shapes.lon[a:b] / MICRO
        lon = numpy.where(lon > 180, lon - 360, lon)
        lat = shapes.lat[a:b] / MICRO
        if lon.max() - lon.min() > 180:
            continue  # across the date line: none of the large lakes
        lake = Polygon(numpy.column_stack((lon, lat))).buffer(0)
        if lake.area < SMALLEST_AREA:
            continue
        lake = simplified(lake, CONTINENT_TOLERANCE)
        for land in continent_shapes:
            if not land.intersects(lake):
                continue
            for piece in rings_of(lake.intersection(land)):
                if piece.area >= SMALLEST_AREA / 10:
                    lakes.append((piece.area, exterior(piece, 0)))
    lakes.sort(key=lambda r: -r[0])
    return [points for _, points in lakes]


def write_map1(countries, output):
    from shapely.geometry import Polygon
    out = MapFile(CONTINENT_POLYGON_POINTS)
    written = []
    for code, polygon in continents(countries):
        if polygon.area < SMALLEST_AREA:
            continue
        if code == ANTARCTICA:
            points = antarctic_outline(polygon)
        else:
            points = exterior(polygon, CONTINENT_TOLERANCE)
        out.record(code, points)
        written.append(Polygon(points).buffer(0))
    for points in gshhg_lakes(written):
        out.record(LAKE_CODE, points)
    if out.polygons > CONTINENT_POLYGONS or out.points > CONTINENT_POINTS:
        raise SystemExit("map1.dat: %d polygons of %d points are more than LAND and SEA hold"
                         % (out.polygons, out.points))
    (output / "map1.dat").write_bytes(out.data())


def region_table(file_number, countries, states):
    """{code: name} and {name: [polygons]} of one region file."""
    if file_number == 2:
        table = EUROPE
        shapes = {n: rings_of(g) for _, n, g in countries if n in EUROPE.values()}
    elif file_number == 3:
        table = {i + 1: name for i, name in enumerate(sorted(states))}
        shapes = states
    else:
        continent = next(r[2] for r in REGIONS if r[0] == file_number)
        names = sorted(n for c, n, _ in countries if c == continent)
        table = {i + 1: name for i, name in enumerate(names)}
        shapes = {n: rings_of(g) for c, n, g in countries if c == continent}
    return table, shapes


def write_region(file_number, countries, states, output):
    table, shapes = region_table(file_number, countries, states)
    records = []
    for code, name in table.items():
        for polygon in shapes.get(name, []):
            if polygon.area < 0.002:
                continue
            records.append((polygon.area, code, exterior(polygon, 0.02)))
    # Larger shapes first, so that enclaves are filled after their surroundings.
    records.sort(key=lambda r: -r[0])
    out = MapFile()
    for _, code, points in records:
        out.record(code, points)
    (output / ("map%d.dat" % file_number)).write_bytes(out.data())
    return table


def thinned_ring(lon, lat, keep):
    """A closed ring (its last point repeating the first) of micro-degrees cut
    to keep points: the points whose triangle with their neighbours is
    smallest go, never two neighbours in one pass."""
    while len(lon) > keep:
        x = numpy.cumsum(numpy.r_[lon[0], (numpy.diff(lon) + 180 * MICRO) % (360 * MICRO) - 180 * MICRO])
        x, y = x.astype(float), lat.astype(float)
        area = numpy.abs((x[:-2] - x[2:]) * (y[1:-1] - y[2:]) - (x[1:-1] - x[2:]) * (y[:-2] - y[2:]))
        drop = numpy.zeros(len(lon), dtype=bool)
        excess = len(lon) - keep
        for i in (numpy.argsort(area, kind="stable") + 1).tolist():
            if excess == 0:
                break
            if not (drop[i - 1] or drop[i + 1]):
                drop[i] = True
                excess -= 1
        lon, lat = lon[~drop], lat[~drop]
    return lon, lat


def fit_to_shading(shapes, letter):
    """Thins the few land and lake polygons that exceed what the GSHHS
    shading of the resolution holds (the closure of a polar polygon along
    the pole adds two points), and stops when the sea store would overflow."""
    limit, store_polygons, store_points, sea_minimum = SHADING_LIMITS[letter]
    shaded = (shapes.levels == 1) | (shapes.levels == 2)
    starts = shapes.starts()
    polar = numpy.maximum.reduceat(shapes.lat, starts) < SOUTH_POLAR * MICRO
    room = limit - 2 * polar
    for i in numpy.flatnonzero(shaded & (shapes.counts > room)).tolist():
        a = shapes.starts()[i]
        b = a + shapes.counts[i]
        shapes.replace(i, *thinned_ring(shapes.lon[a:b], shapes.lat[a:b], int(room[i])))
    read = shapes.counts + 2 * polar
    sea = shaded & (read > sea_minimum)
    if sea.sum() > store_polygons or read[sea].sum() > store_points:
        raise SystemExit("gshhs_%s.b: %d sea polygons of %d points are more than the shading holds"
                         % (letter, sea.sum(), read[sea].sum()))
    return shapes


def write_shorelines(output, letters):
    for letter in letters:
        shapes = shoreline_polygons(GSHHG / ("binned_GSHHS_%s.nc" % letter))
        if letter in SHADING_LIMITS:
            shapes = fit_to_shading(shapes, letter)
        write_gshhs(output / ("gshhs_%s.b" % letter), shapes)


def write_rivers(output, letters):
    for letter in letters:
        lines = binned_lines(GSHHG / ("binned_river_%s.nc" % letter))
        lines.levels = lines.levels + 1  # the WDB II river classes count from 1
        write_gshhs(output / ("wdb_rivers_%s.b" % letter), lines)


def write_borders(output):
    lines = binned_lines(GSHHG / "binned_border_l.nc")
    out = MapFile()
    starts = lines.starts()
    for i in numpy.flatnonzero(lines.levels == NATIONAL_BORDERS).tolist():
        lon = lines.lon[starts[i]:starts[i] + lines.counts[i]] / MICRO
        lat = lines.lat[starts[i]:starts[i] + lines.counts[i]] / MICRO
        out.record(0, list(zip(numpy.where(lon > 180, lon - 360, lon).tolist(), lat.tolist())))
    (output / "map0.dat").write_bytes(out.data())


def print_tables(tables):
    print("| code | continent or area |\n|---:|---|")
    for name, code in [("Antarctica", 1), ("Africa", 2), ("Eurasia (Europe and Asia)", 3),
                       ("Australia and Oceania", 4), ("North America", 6),
                       ("South America", 7), ("lakes", 8)]:
        print("| %d | %s |" % (code, name))
    for number, title, _, highest in REGIONS:
        table = dict(tables[number])
        if number == 2:
            table.update({k: "group: " + v for k, v in EUROPE_GROUPS.items()})
        print("\n### map%d.dat: %s (codes 1 to %d)\n\n| code | country |\n|---:|---|"
              % (number, title, highest))
        for code in sorted(table):
            print("| %d | %s |" % (code, table[code]))


def installed_resolutions():
    return "".join(r for r in RESOLUTIONS if (GSHHG / ("binned_GSHHS_%s.nc" % r)).exists())


def make_files(output, letters):
    """Writes every file into output; the code tables of the region files."""
    countries = load_countries()
    states = load_us_states()
    tables = {}
    for number, _, _, highest in REGIONS:
        tables[number] = write_region(number, countries, states, output)
        assert max(tables[number]) <= highest, number
    write_map1(countries, output)
    write_borders(output)
    write_shorelines(output, letters)
    write_rivers(output, letters)
    return tables


def input_files(letters):
    """What the files are made from: the sources' data and this generator."""
    here = pathlib.Path(__file__).resolve().parent
    files = sorted(pathlib.Path(NATURAL_EARTH).parent.glob("*"))
    files += [pathlib.Path(DCW), pathlib.Path(DCW_STATES), GSHHG / "binned_border_l.nc",
              GSHHG / "binned_GSHHS_l.nc"]
    files += [GSHHG / ("binned_%s_%s.nc" % (kind, r)) for r in letters for kind in ("GSHHS", "river")]
    return files + [here / "make_map_data.py", here / "gshhg_binned.py"]


def cache_key(letters):
    digest = hashlib.sha256(letters.encode())
    for path in input_files(letters):
        digest.update(str(path).encode())
        with open(path, "rb") as f:
            for block in iter(lambda: f.read(1 << 20), b""):
                digest.update(block)
    return digest.hexdigest()[:32]


def link_or_copy(source, target):
    target.unlink(missing_ok=True)
    try:
        os.link(source, target)
    except OSError:
        shutil.copyfile(source, target)
    # The build compares the files' times with the generator's.
    os.utime(target)


def make_cached(cache, output, letters, kept_entries=3):
    """The files from the cache entry of the inputs' content, made there first
    when missing. Entries are made in a folder of their own and renamed into
    place, so build trees sharing the cache never see half an entry."""
    cache.mkdir(parents=True, exist_ok=True)
    entry = cache / cache_key(letters)
    if not entry.is_dir():
        work = pathlib.Path(tempfile.mkdtemp(prefix="making-", dir=cache))
        work.chmod(0o755)
        try:
            make_files(work, letters)
            work.rename(entry)
        except OSError:
            if not entry.is_dir():
                raise
        finally:
            shutil.rmtree(work, ignore_errors=True)
    try:
        os.utime(entry)
        for name in sorted(p.name for p in entry.iterdir()):
            link_or_copy(entry / name, output / name)
    except FileNotFoundError:
        # Another tree removed the entry meanwhile.
        make_files(output, letters)
    remove_old_entries(cache, kept_entries)


def remove_old_entries(cache, kept_entries, abandoned_after=3600):
    """Removes the least recently used entries beyond kept_entries, and the
    work folders of runs that ended without finishing an hour ago."""
    entries, abandoned = [], []
    for p in cache.iterdir():
        try:
            modified = p.stat().st_mtime
        except FileNotFoundError:
            continue
        if p.name.startswith("making-"):
            if modified < time.time() - abandoned_after:
                abandoned.append(p)
        elif p.is_dir():
            entries.append((modified, p))
    entries.sort(reverse=True)
    for old in abandoned + [p for _, p in entries[kept_entries:]]:
        shutil.rmtree(old, ignore_errors=True)



def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--output", required=True)
    parser.add_argument("--resolutions", default=None,
                        help="letters of the shoreline and river files (default: those installed)")
    parser.add_argument("--cache", help="folder of files made before, shared by build trees")
    parser.add_argument("--tables", action="store_true", help="print the code tables")
    args = parser.parse_args()
    letters = installed_resolutions() if args.resolutions is None else args.resolutions
    if any(r not in RESOLUTIONS for r in letters):
        parser.error("resolutions are letters of %s" % RESOLUTIONS)
    output = pathlib.Path(args.output)
    output.mkdir(parents=True, exist_ok=True)
    if args.cache and not args.tables:
        make_cached(pathlib.Path(args.cache), output, letters)
        return 0
    tables = make_files(output, letters)
    if args.tables:
        print_tables(tables)
    return 0


if __name__ == "__main__":
    sys.exit(main())
