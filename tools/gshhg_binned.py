"""Whole shapes from GSHHG's binned netCDF files (Debian's gmt-gshhg-* packages),
and the GSHHS format they are written in.

A binned file cuts every shape at the edges of square bins (Bin_size_in_minutes;
N_bins_in_360_longitude_range bins a row, rows from the north). A bin names its
first segment and their number; a segment its first point; a point is an offset
from its bin's south-west corner in 1/65535 of the bin size. Shoreline segments
also carry a packed word (points << 9 | level << 6 | entry side << 3 | exit side;
entry side 4: the segment closes within its bin) and the GSHHS id of their
polygon, and the file lists the polygons' areas (at full resolution, and at its
own resolution as millionths of that) and containers. A piece that leaves a bin
ends on the edge point where the next piece of its shape begins, so pieces are
joined by their end points, in whole units of that grid.
"""
import numpy

# Levels of the shoreline polygons kept: land, lake, island in a lake, pond.
# Antarctica comes twice, as its ice front (level 1) and as its grounding
# line (level 6); the ice front is the coastline, so level 6 is left out.
HIGHEST_SHORELINE_LEVEL = 4
GRID = 65535  # offsets per bin side
CLOSED_IN_BIN = 4
GSHHS_VERSION = 7
GSHHS_HEADER_WORDS = 11
MICRO = 1000000


class BinnedFile:
    """The segments of a binned file and their points' offsets in their bins."""

    def __init__(self, path, names):
        import netCDF4
        with netCDF4.Dataset(path) as data:
            data.set_auto_mask(False)
            v = data.variables
            self.minutes = int(v["Bin_size_in_minutes"][0])
            self.columns = int(v["N_bins_in_360_longitude_range"][0])
            self.rows = int(v["N_bins_in_180_degree_latitude_range"][0])
            per_bin = v["N_segments_in_a_bin"][:].astype(numpy.int64)
            self.first_point = v["Id_of_first_point_in_a_segment"][:].astype(numpy.int64)
            self.extra = {name: v[name][:] for name in names}
            # Offsets run to 65535: the files' 16-bit integers read unsigned.
            self.dx = v["Relative_longitude_from_SW_corner_of_bin"][:].view(numpy.uint16)
            self.dy = v["Relative_latitude_from_SW_corner_of_bin"][:].view(numpy.uint16)
        if self.columns * self.minutes != 360 * 60 or self.rows * self.minutes != 180 * 60:
            raise SystemExit("%s: the bins do not cover the globe" % path)
        if per_bin.sum() != len(self.first_point) or len(per_bin) != self.columns * self.rows:
            raise SystemExit("%s: the bins do not hold the segments" % path)
        self.counts = numpy.diff(numpy.append(self.first_point, len(self.dx)))
        if (self.counts < 1).any():
            raise SystemExit("%s: a segment without points" % path)
        self.bin_of = numpy.repeat(numpy.arange(len(per_bin)), per_bin)

    def grid_x(self, points, bins):
        """Grid units east of longitude 0, wrapping at 360 degrees."""
        return ((bins % self.columns) * GRID + self.dx[points]) % (self.columns * GRID)

    def grid_y(self, points, bins):
        """Grid units north of the south pole."""
        return (self.rows - 1 - bins // self.columns) * GRID + self.dy[points]

    def key_height(self):
        return self.rows * GRID + 1

    def end_keys(self, segments):
        """One number per place on the grid (x * key_height + y), of the first
        and the last point of each segment."""
        height = self.key_height()
        bins = self.bin_of[segments]
        first = self.first_point[segments]
        last = first + self.counts[segments] - 1
        return (self.grid_x(first, bins) * height + self.grid_y(first, bins),
                self.grid_x(last, bins) * height + self.grid_y(last, bins))

    def micro_degrees(self, points, bins):
        """Longitudes (0 to 360) and latitudes of points in micro-degrees,
        rounded in whole numbers (worked in place: the full resolution has
        eleven million points)."""
        units = 60 * GRID
        lon = bins % self.columns
        lon *= GRID
        lon += self.dx[points]
        lon %= self.columns * GRID
        lat = self.rows - 1 - bins // self.columns
        lat *= GRID
        lat += self.dy[points]
        for v in (lon, lat):
            v *= 2 * self.minutes * MICRO
            v += units
            v //= 2 * units
        lat -= 90 * MICRO
        return lon, lat


def end_codes(group, start_keys, end_keys):
    """One number per first and per last point of the segments, equal where
    two segments of one group (polygon or level, from 0) meet."""
    keys, inverse = numpy.unique(numpy.concatenate([start_keys, end_keys]), return_inverse=True)
    codes = numpy.concatenate([group, group]) * len(keys) + inverse
    return codes[:len(group)], codes[len(group):]


def pair_ends(start_codes, end_codes_):
    """successor[i]: the segment whose first point is segment i's last point,
    or -1. Where several ends meet at one point, the n-th end (in segment
    order) takes the n-th start there."""
    starts = numpy.argsort(start_codes, kind="stable")
    ends = numpy.argsort(end_codes_, kind="stable")
    sorted_starts, sorted_ends = start_codes[starts], end_codes_[ends]
    target = numpy.searchsorted(sorted_starts, sorted_ends) + _rank_within_equal(sorted_ends)
    found = target < len(starts)
    found[found] = sorted_starts[target[found]] == sorted_ends[found]
    successor = numpy.full(len(start_codes), -1, dtype=numpy.int64)
    successor[ends[found]] = starts[target[found]]
    return successor


def _rank_within_equal(values):
    """0, 1, 2, ... along each run of equal values of a sorted array."""
    same = numpy.r_[False, values[1:] == values[:-1]]
    index = numpy.arange(len(values))
    return index - numpy.maximum.accumulate(numpy.where(same, 0, index))


def _repeated(values):
    """Whether each value occurs more than once."""
    _, inverse, counts = numpy.unique(values, return_inverse=True, return_counts=True)
    return counts[inverse] > 1


def follow_chains(successor):
    """The segments in the order of their chains: open chains from their heads
    first, then the closed ones. Returns the order, where each chain starts in
    it, and whether each chain comes back to its start."""
    count = len(successor)
    has_predecessor = numpy.zeros(count, dtype=bool)
    has_predecessor[successor[successor >= 0]] = True
    seen = numpy.zeros(count, dtype=bool)
    nexts = successor.tolist()
    order, starts, closed = [], [], []
    for head in numpy.flatnonzero(~has_predecessor).tolist() + list(range(count)):
        if seen[head]:
            continue
        starts.append(len(order))
        s = head
        while s >= 0 and not seen[s]:
            seen[s] = True
            order.append(s)
            s = nexts[s]
        closed.append(s == head)
    return (numpy.asarray(order, dtype=numpy.int64), numpy.asarray(starts, dtype=numpy.int64),
            numpy.asarray(closed, dtype=bool))


def merge_touching_rings(successor, end_codes_):
    """Where several ends of one polygon meet at one point, their pairing may
    have split its ring into several rings touching there: swapping the
    successors of two ends on different rings joins those rings."""
    order, starts, _ = follow_chains(successor)
    ring = numpy.empty(len(successor), dtype=numpy.int64)
    ring[order] = numpy.repeat(numpy.arange(len(starts)), numpy.diff(numpy.append(starts, len(order))))
    parent = list(range(len(starts)))

    def root(r):
        while parent[r] != r:
            parent[r] = parent[parent[r]]
            r = parent[r]
        return r

    meetings = {}
    for s in numpy.flatnonzero(_repeated(end_codes_)).tolist():
        meetings.setdefault(int(end_codes_[s]), []).append(s)
    for ends in meetings.values():
        for a, b in zip(ends, ends[1:]):
            ra, rb = root(ring[a]), root(ring[b])
            if ra != rb:
                successor[a], successor[b] = successor[b], successor[a]
                parent[rb] = ra
    return successor


def in_chain_order(order, starts, ranking):
    """The segment order and chain starts with the chains rearranged as
    ranking lists them."""
    lengths = numpy.diff(numpy.append(starts, len(order)))[ranking]
    offsets = numpy.cumsum(lengths) - lengths
    moved = order[numpy.repeat(starts[ranking] - offsets, lengths) + numpy.arange(lengths.sum())]
    return moved, offsets


def chain_points(data, order, starts):
    """The points of the chains in micro-degrees: each segment after the first
    of its chain leaves out its first point, which the one before ended on (so
    a ring ends on the point it began with). Returns longitudes, latitudes
    and the number of points per chain."""
    skip = numpy.ones(len(order), dtype=numpy.int64)
    skip[starts] = 0
    lengths = data.counts[order] - skip
    offsets = numpy.cumsum(lengths) - lengths
    points = numpy.repeat(data.first_point[order] + skip - offsets, lengths) + numpy.arange(lengths.sum())
    lon, lat = data.micro_degrees(points, numpy.repeat(data.bin_of[order], lengths))
    per_chain = numpy.add.reduceat(lengths, starts) if len(starts) else numpy.zeros(0, numpy.int64)
    return lon, lat, per_chain


class Shapes:
    """Polygons or lines: the points of all shapes one after another, in
    micro-degrees, with a header's values per shape."""

    def __init__(self, ids, levels, counts, lon, lat, area=None, area_full=None, container=None):
        self.ids = numpy.asarray(ids, dtype=numpy.int64)
        self.levels = numpy.asarray(levels, dtype=numpy.int64)
        self.counts = numpy.asarray(counts, dtype=numpy.int64)
        self.lon = lon
        self.lat = lat
        zeros = numpy.zeros(len(self.ids), dtype=numpy.int64)
        self.area = zeros if area is None else area
        self.area_full = zeros if area_full is None else area_full
        self.container = zeros - 1 if container is None else container

    def starts(self):
        return numpy.cumsum(self.counts) - self.counts

    def replace(self, i, lon, lat):
        """The shapes with shape i's points replaced."""
        a = self.starts()[i]
        b = a + self.counts[i]
        self.lon = numpy.concatenate([self.lon[:a], lon, self.lon[b:]])
        self.lat = numpy.concatenate([self.lat[:a], lat, self.lat[b:]])
        self.counts[i] = len(lon)


def shoreline_polygons(path):
    """The closed shoreline polygons of a binned GSHHS file in the order of
    their GSHHS ids (by level, then by area), with their levels, areas (tenths
    of a square kilometre, at this resolution and at full resolution) and
    containers. Each polygon's last point repeats its first."""
    names = ["Embedded_npts_levels_exit_entry_for_a_segment", "Id_of_GSHHS_ID",
             "Id_of_parent_polygons", "The_km_squared_area_of_polygons",
             "Micro_fraction_of_full_resolution_area"]
    data = BinnedFile(path, names)
    packed = data.extra[names[0]].astype(numpy.int64)
    polygon_of = data.extra[names[1]].astype(numpy.int64)
    if ((packed >> 9) != data.counts).any() or (polygon_of < 0).any():
        raise SystemExit("%s: the segments disagree with their points" % path)
    level = (packed >> 6) & 7
    entry = (packed >> 3) & 7
    kept = numpy.flatnonzero(level <= HIGHEST_SHORELINE_LEVEL)
    pieces = kept[entry[kept] != CLOSED_IN_BIN]
    whole = kept[entry[kept] == CLOSED_IN_BIN]
    start_codes, ends = end_codes(polygon_of[pieces], *data.end_keys(pieces))
    successor = pair_ends(start_codes, ends)
    if (successor < 0).any():
        raise SystemExit("%s: %d shoreline pieces do not join" % (path, (successor < 0).sum()))
    order, starts, closed = follow_chains(merge_touching_rings(successor, ends))
    if not closed.all():
        raise SystemExit("%s: a shoreline does not close" % path)
    # The rings of joined pieces and the polygons within one bin, by id.
    segments = numpy.concatenate([pieces[order], whole])
    chain_starts = numpy.concatenate([starts, len(order) + numpy.arange(len(whole))])
    ids = polygon_of[segments[chain_starts]]
    if len(numpy.unique(ids)) != len(ids):
        raise SystemExit("%s: a shoreline polygon falls into several rings" % path)
    ranking = numpy.argsort(ids, kind="stable")
    segments, chain_starts = in_chain_order(segments, chain_starts, ranking)
    ids = ids[ranking]
    lon, lat, counts = chain_points(data, segments, chain_starts)
    # The files give each polygon's area at full resolution, and its area at
    # this resolution as millionths of that.
    area_full = numpy.floor(data.extra[names[3]][ids] * 10 + 0.5)
    fraction = data.extra[names[4]][ids].astype(float)
    area = numpy.where(fraction > 0, numpy.floor(area_full * fraction / MICRO + 0.5), area_full)
    return Shapes(ids, level[segments[chain_starts]], counts, lon, lat, area.astype(numpy.int64),
                  area_full.astype(numpy.int64), data.extra[names[2]][ids].astype(numpy.int64))


def binned_lines(path):
    """The lines of a binned river or border file, pieces joined where exactly
    one piece of the same level goes on from a piece's end; levels as the file
    numbers them (from 0)."""
    names = ["Hierarchial_level_of_a_segment"]
    data = BinnedFile(path, names)
    level = data.extra[names[0]].astype(numpy.int64)
    if (level < 0).any():
        raise SystemExit("%s: a negative level" % path)
    segments = numpy.arange(len(level))
    start_keys, end_keys = data.end_keys(segments)
    start_codes, ends = end_codes(level, start_keys, end_keys)
    successor = pair_ends(start_codes, ends)
    # Where lines branch or meet they stay apart, and they are broken at the
    # date line, across which a reader would join them straight over the map.
    successor[_repeated(ends)] = -1
    successor[numpy.isin(successor, segments[_repeated(start_codes)])] = -1
    successor[end_keys // data.key_height() == data.columns // 2 * GRID] = -1
    order, starts, _ = follow_chains(successor)
    lon, lat, counts = chain_points(data, order, starts)
    return Shapes(numpy.arange(len(starts)), level[order[starts]], counts, lon, lat)


def unwrapped_longitudes(shapes):
    """Longitudes of each shape in micro-degrees, made continuous: steps across
    0/360 degrees become steps of less than 180 degrees."""
    lon, starts = shapes.lon, shapes.starts()
    step = numpy.diff(lon, prepend=lon[:1])
    step = (step + 180 * MICRO) % (360 * MICRO) - 180 * MICRO
    step[starts] = 0
    run = numpy.cumsum(step)
    return run - numpy.repeat(run[starts] - lon[starts], shapes.counts)


def extents_and_crossings(shapes):
    """West and east ends of each shape in micro-degrees (west from -180 to
    180 degrees, east beyond 180 when the shape crosses the date line; 0 and
    360 for a shape round a pole) and the GSHHS crossing bits: 1 Greenwich,
    2 the date line."""
    starts = shapes.starts()
    run = unwrapped_longitudes(shapes)
    west = numpy.minimum.reduceat(run, starts)
    east = numpy.maximum.reduceat(run, starts)
    shift = ((west + 180 * MICRO) // (360 * MICRO)) * (360 * MICRO)
    west, east = west - shift, east - shift
    round_pole = numpy.abs(run[starts + shapes.counts - 1] - run[starts]) > 180 * MICRO
    west = numpy.where(round_pole, 0, west)
    east = numpy.where(round_pole, 360 * MICRO, east)
    greenwich = ((west < 0) & (east > 0)) | (east > 360 * MICRO) | round_pole
    date_line = (east > 180 * MICRO) | round_pole
    return west, east, greenwich.astype(numpy.int64) | (date_line.astype(numpy.int64) << 1)


def write_gshhs(path, shapes):
    """Writes the shapes as a GSHHS file of version 7: per shape a header of 11
    big-endian words (id, points, flags: level | version << 8 | crossings << 16,
    west, east, south, north in micro-degrees, area and full-resolution area in
    tenths of a square kilometre, container, ancestor: -1) and the points as
    longitude (0 to 360) and latitude in micro-degrees."""
    counts, starts = shapes.counts, shapes.starts()
    west, east, crossings = extents_and_crossings(shapes)
    header = numpy.column_stack([
        shapes.ids, counts, shapes.levels | (GSHHS_VERSION << 8) | (crossings << 16), west, east,
        numpy.minimum.reduceat(shapes.lat, starts), numpy.maximum.reduceat(shapes.lat, starts),
        shapes.area, shapes.area_full, shapes.container, numpy.full(len(counts), -1, numpy.int64)])
    words = GSHHS_HEADER_WORDS + 2 * counts
    offsets = numpy.cumsum(words) - words
    out = numpy.empty(int(words.sum()), dtype=">i4")
    out[(offsets[:, None] + numpy.arange(GSHHS_HEADER_WORDS)).ravel()] = header.ravel()
    first_word = numpy.repeat(offsets + GSHHS_HEADER_WORDS - 2 * starts, counts)
    first_word += 2 * numpy.arange(len(shapes.lon))
    out[first_word] = shapes.lon
    out[first_word + 1] = shapes.lat
    out.tofile(str(path))
