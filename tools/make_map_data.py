#!/usr/bin/env python3
"""Writes the map data of the library directory's "map" folder:

  map0.dat               political borders         GSHHG border lines (gmt-gshhg-low)
  map1.dat               continents and lakes      Natural Earth 1:110m countries
                                                   (python3-geopandas), joined by continent
  map2.dat .. map8.dat   Europe, USA, Africa, Asia, Australia, North and South America:
                         countries (Natural Earth) and US states (DCW, gmt-dcw) by our codes
  gshhs_l.b .. gshhs_f.b shorelines: the continents of map1 as land (level 1) and their
                         lakes (level 2), in the GSHHS binary format
  wdb_rivers_l.b .. _f.b rivers: GSHHG river lines, more levels at finer resolutions

mapN.dat: little-endian 32-bit words in blocks of 20; coordinates in thousandths
of a degree as longitude + 180 and latitude + 90; before each record the record's
code (code x 1000) and a separator (-1); -1000 pads; -9000 ends the file.

GSHHS files: big-endian 32-bit words; per polygon a header of 11 words (id, points,
level | version 7 << 8, west, east, south, north in micro-degrees, area, full area,
container, ancestor) and the points as longitude (0 .. 360) and latitude in
micro-degrees.

The code tables are ours and printed by --tables (they are published in
data/map/README.md). Shapes are decimated so that every file stays within what
the shading routines hold (4,000 points a polygon and 25,000 in all for map1).

Run: python3 tools/make_map_data.py --output DIR [--tables]
"""
import argparse
import math
import pathlib
import struct
import sys

NATURAL_EARTH = "/usr/lib/python3/dist-packages/geopandas/datasets/naturalearth_lowres/naturalearth_lowres.shp"
DCW = "/usr/share/gmt-dcw/dcw-gmt.nc"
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

# Shorelines per resolution: (letter, simplification in degrees, smallest polygon in
# square degrees); rivers: (letter, highest GSHHG river level).
SHORELINES = [("l", 0.2, 0.5), ("i", 0.05, 0.05), ("h", 0.0, 0.0), ("f", 0.0, 0.0)]
RIVERS = [("l", 2), ("i", 4), ("h", 6), ("f", 11)]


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
    import numpy
    from shapely.geometry import Polygon
    names = {}
    for line in open("/usr/share/gmt-dcw/dcw-states.txt", encoding="utf-8"):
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


def write_map1(countries, output):
    out = MapFile(CONTINENT_POLYGON_POINTS)
    lakes = []
    for code, polygon in continents(countries):
        if polygon.area < 0.3:
            continue
        out.record(code, exterior(polygon, 0.05))
        lakes += [i for i in polygon.interiors if abs(_ring_area(i.coords)) > 0.5]
    for ring in lakes:
        out.record(LAKE_CODE, list(ring.coords)[:-1])
    if out.polygons > CONTINENT_POLYGONS or out.points > CONTINENT_POINTS:
        raise SystemExit("map1.dat: %d polygons of %d points are more than LAND and SEA hold"
                         % (out.polygons, out.points))
    (output / "map1.dat").write_bytes(out.data())


def _ring_area(coords):
    coords = list(coords)
    return sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(coords, coords[1:] + coords[:1])) / 2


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


def gshhs_polygon(ident, level, points):
    lons = [lon % 360 for lon, _ in points]
    lats = [lat for _, lat in points]
    micro = lambda v: int(round(v * 1e6))
    area = int(abs(_ring_area(points)) * 10)
    header = [ident, len(points), level | (7 << 8), micro(min(lons)), micro(max(lons)),
              micro(min(lats)), micro(max(lats)), area, area, -1, -1]
    words = header + [w for lon, lat in zip(lons, lats) for w in (micro(lon), micro(lat))]
    return struct.pack(">%di" % len(words), *words)


def antarctic_ring(points):
    """The Antarctic coast without the points at the pole that close it: GSHHS
    files leave the polygon open across the date line."""
    return [p for p in points if p[1] > -89.99]


def write_shorelines(countries, output):
    shapes = continents(countries)
    for letter, tolerance, smallest in SHORELINES:
        parts, ident = [], 0
        for code, polygon in shapes:
            if polygon.area < smallest:
                continue
            points = exterior(polygon, tolerance)
            if code == 1:
                points = antarctic_ring(points)
            parts.append(gshhs_polygon(ident, 1, points))
            ident += 1
            for ring in polygon.interiors:
                if abs(_ring_area(ring.coords)) > max(smallest, 0.01):
                    parts.append(gshhs_polygon(ident, 2, list(ring.coords)[:-1]))
                    ident += 1
        (output / ("gshhs_%s.b" % letter)).write_bytes(b"".join(parts))


def binned_lines(path, highest_level):
    """Line pieces of a GSHHG binned file (borders or rivers), in degrees. Each bin
    holds segments whose points are offsets from the bin's south-west corner in
    units of 1/65535 of the bin size."""
    import netCDF4
    with netCDF4.Dataset(path) as data:
        data.set_auto_mask(False)
        v = data.variables
        size = float(v["Bin_size_in_minutes"][0]) / 60.0
        nx = int(v["N_bins_in_360_longitude_range"][0])
        first_segment = v["Id_of_first_segment_in_a_bin"][:]
        segment_counts = v["N_segments_in_a_bin"][:]
        point_counts = v["N_points_for_a_segment"][:]
        levels = v["Hierarchial_level_of_a_segment"][:]
        first_point = v["Id_of_first_point_in_a_segment"][:]
        dx = v["Relative_longitude_from_SW_corner_of_bin"][:]
        dy = v["Relative_latitude_from_SW_corner_of_bin"][:]
    scale = size / 65535.0
    for b in range(len(first_segment)):
        west = (b % nx) * size
        south = 90.0 - (b // nx + 1) * size
        for s in range(int(first_segment[b]), int(first_segment[b]) + int(segment_counts[b])):
            if levels[s] > highest_level:
                continue
            start = int(first_point[s])
            points = [(west + (int(dx[i]) & 0xFFFF) * scale, south + (int(dy[i]) & 0xFFFF) * scale)
                      for i in range(start, start + int(point_counts[s]))]
            if len(points) >= 2:
                yield int(levels[s]), points


def write_borders(output):
    out = MapFile()
    for _, points in binned_lines(GSHHG / "binned_border_l.nc", 1):
        out.record(0, [((lon + 180) % 360 - 180 if lon > 180 else lon, lat) for lon, lat in points])
    (output / "map0.dat").write_bytes(out.data())


def write_rivers(output):
    pieces = list(binned_lines(GSHHG / "binned_river_l.nc", 11))
    for letter, highest in RIVERS:
        parts = [gshhs_polygon(i, level, points)
                 for i, (level, points) in enumerate(p for p in pieces if p[0] <= highest)]
        (output / ("wdb_rivers_%s.b" % letter)).write_bytes(b"".join(parts))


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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--output", required=True)
    parser.add_argument("--tables", action="store_true", help="print the code tables")
    args = parser.parse_args()
    output = pathlib.Path(args.output)
    output.mkdir(parents=True, exist_ok=True)
    countries = load_countries()
    states = load_us_states()
    tables = {}
    for number, _, _, highest in REGIONS:
        tables[number] = write_region(number, countries, states, output)
        assert max(tables[number]) <= highest, number
    write_map1(countries, output)
    write_borders(output)
    write_shorelines(countries, output)
    write_rivers(output)
    if args.tables:
        print_tables(tables)
    return 0


if __name__ == "__main__":
    sys.exit(main())
