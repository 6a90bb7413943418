#!/usr/bin/env python3
"""Writes the small TrueType and BDF files that the font reader tests and the
fuzz targets start from (tests/text/fonts and the fuzz seed folders).

A test font is made with fontTools: a notdef box, "A" (a triangle), "O" (two
contours of quadratic curves, the last point of each off the curve), "H"
whose contour starts off the curve, a blank, "L" with its stroke, "Ł" as a
composite of "L" and a bar, and "S" as a composite of "A" scaled by 1.5 in x
and 0.5 in y. The faulty variants are the same font with one table left
out, cut short or replaced; they are assembled from the tables' bytes.

Run from the repository root: python3 tools/make_font_fixtures.py [--output DIR]
"""
import argparse
import pathlib
import struct

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.tables._c_m_a_p import cmap_format_4
from fontTools.ttLib.tables._g_l_y_f import GlyphComponent

UNITS = 1000


def box_glyph():
    pen = TTGlyphPen(None)
    for contour in (((50, 0), (50, 700), (450, 700), (450, 0)),
                    ((100, 50), (400, 50), (400, 650), (100, 650))):
        pen.moveTo(contour[0])
        for p in contour[1:]:
            pen.lineTo(p)
        pen.closePath()
    return pen.glyph()


def triangle_glyph():
    pen = TTGlyphPen(None)
    pen.moveTo((0, 0))
    pen.lineTo((300, 700))
    pen.lineTo((600, 0))
    pen.closePath()
    return pen.glyph()


def stroke_glyph():
    pen = TTGlyphPen(None)
    pen.moveTo((0, 0))
    pen.lineTo((0, 700))
    pen.lineTo((100, 700))
    pen.lineTo((100, 100))
    pen.lineTo((400, 100))
    pen.lineTo((400, 0))
    pen.closePath()
    return pen.glyph()


def bar_glyph():
    pen = TTGlyphPen(None)
    pen.moveTo((-50, 300))
    pen.lineTo((250, 450))
    pen.lineTo((250, 400))
    pen.lineTo((-50, 250))
    pen.closePath()
    return pen.glyph()


def ring_glyph():
    """Two closed quadratic contours, each ending with a point off the curve."""
    pen = TTGlyphPen(None)
    for r in (350, 250):
        cx, cy = 400, 350
        pen.moveTo((cx, cy - r))
        pen.qCurveTo((cx + r, cy - r), (cx + r, cy), (cx + r, cy + r), (cx, cy + r),
                     (cx - r, cy + r), (cx - r, cy), (cx - r, cy - r), None)
        pen.closePath()
    glyph = pen.glyph()
    return glyph


def off_start_glyph():
    """One contour whose every point lies off the curve."""
    pen = TTGlyphPen(None)
    pen.qCurveTo((0, 0), (600, 0), (600, 700), (0, 700), None)
    pen.closePath()
    return pen.glyph()


def composite(parts):
    glyph = TTGlyphPen(None).glyph()
    glyph.numberOfContours = -1
    glyph.components = []
    for name, dx, dy, scale in parts:
        c = GlyphComponent()
        c.glyphName, c.x, c.y, c.flags = name, dx, dy, 0
        if scale is not None:
            c.transform = [[scale[0], 0], [0, scale[1]]]
        glyph.components.append(c)
    return glyph


def build_font(cmap_platform=3):
    order = [".notdef", "space", "A", "O", "H", "L", "bar", "Lslash", "S"]
    fb = FontBuilder(UNITS, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({0x20: "space", 0x41: "A", 0x4F: "O", 0x48: "H", 0x4C: "L",
                          0x141: "Lslash", 0x53: "S"})
    glyphs = {".notdef": box_glyph(), "space": TTGlyphPen(None).glyph(), "A": triangle_glyph(),
              "O": ring_glyph(), "H": off_start_glyph(), "L": stroke_glyph(),
              "bar": bar_glyph(), "Lslash": composite([("L", 0, 0, None), ("bar", 0, 0, None)]),
              "S": composite([("A", 10, 0, (1.5, 0.5))])}
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics({name: (700, 0) for name in order})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": "Kavrix Test", "styleName": "Regular"})
    fb.setupOS2()
    fb.setupPost()
    fb.font["head"].created = fb.font["head"].modified = 0
    return fb.font


def table_bytes(font):
    """The compiled tables of a font, by tag."""
    import io
    buffer = io.BytesIO()
    font.save(buffer)
    compiled = TTFont(io.BytesIO(buffer.getvalue()))
    return {tag: compiled.reader[tag] for tag in compiled.reader.keys()}


def assemble(tables):
    """An sfnt file of the given tables in tag order (checksums left 0)."""
    tags = sorted(tables)
    out = struct.pack(">IHHHH", 0x00010000, len(tags), 0, 0, 0)
    offset = 12 + 16 * len(tags)
    directory, data = b"", b""
    for tag in tags:
        body = tables[tag]
        directory += struct.pack(">4sIII", tag.encode("latin-1"), 0, offset + len(data), len(body))
        data += body + b"\0" * (-len(body) % 4)
    return out + directory + data


def mac_only_cmap():
    table = newTable("cmap")
    table.tableVersion = 0
    sub = cmap_format_4(4)
    sub.platformID, sub.platEncID, sub.language = 1, 0, 0
    sub.cmap = {0x41: "A"}
    table.tables = [sub]
    font = build_font()
    font["cmap"] = table
    return table_bytes(font)["cmap"]


def loca_backwards(tables):
    loca = bytearray(tables["loca"])
    # Short offsets: the third glyph's start before the second's.
    struct.pack_into(">H", loca, 4, 0)
    struct.pack_into(">H", loca, 2, 40)
    return bytes(loca)


def flat_a_font():
    """The glyph of "A" lies on the base line: yMax 0, no height to scale to."""
    tables = table_bytes(build_font())
    glyf = bytearray(tables["glyf"])
    loca = tables["loca"]
    head = tables["head"]
    long_offsets = struct.unpack_from(">h", head, 50)[0] != 0
    index = 2  # glyph order: .notdef, space, A
    start = (struct.unpack_from(">I", loca, 4 * index)[0] if long_offsets
             else 2 * struct.unpack_from(">H", loca, 2 * index)[0])
    struct.pack_into(">h", glyf, start + 8, 0)
    tables["glyf"] = bytes(glyf)
    return tables


def deep_composite_font(depth):
    """"A" reached through a chain of composites depth deep, mapped to "D"."""
    fb_font = build_font()
    glyf = fb_font["glyf"]
    order = fb_font.getGlyphOrder()
    previous = "A"
    for level in range(depth):
        name = f"deep{level}"
        glyf.glyphs[name] = composite([(previous, 0, 0, None)])
        order.append(name)
        previous = name
    fb_font.setGlyphOrder(order)
    glyf.glyphOrder = order
    fb_font["hmtx"].metrics.update({f"deep{level}": (700, 0) for level in range(depth)})
    fb_font["maxp"].numGlyphs = len(order)
    for sub in fb_font["cmap"].tables:
        sub.cmap[0x44] = previous
    return fb_font


BDF_FIXTURE = """STARTFONT 2.1
COMMENT a comment that names BITMAP does not start one
FONT -Kavrix-Fixture-Medium-R-Normal--8-80-75-75-P-0-ISO10646-1
SIZE 8 75 75
FONTBOUNDINGBOX 8 8 0 -1
CHARS 3
STARTCHAR bar
ENCODING 65
DWIDTH 8 0
BBX 8 2 0 0
BITMAP
3C
ff
ENDCHAR
STARTCHAR dot
ENCODING 66
DWIDTH 3 0
BBX 1 1 1 5
BITMAP
80
ENDCHAR
STARTCHAR extra
ENCODING 67
DWIDTH 5 0
BBX 4 1 0 0
BITMAP
F0
ENDCHAR
STARTCHAR beyond the count
ENCODING 68
DWIDTH 9 0
BBX 4 1 0 0
BITMAP
F0
ENDCHAR
ENDFONT
"""


def main():
    parser = argparse.ArgumentParser(description="Writes the font fixtures.")
    parser.add_argument("--output", help="folder for the fixtures (default: tests/text/fonts)")
    args = parser.parse_args()
    root = pathlib.Path(__file__).resolve().parent.parent
    folder = pathlib.Path(args.output) if args.output else root / "tests/text/fonts"
    folder.mkdir(parents=True, exist_ok=True)
    good = table_bytes(build_font())
    variants = {
        "good.ttf": good,
        "no_glyf.ttf": {t: b for t, b in good.items() if t != "glyf"},
        "short_head.ttf": {**good, "head": good["head"][:36]},
        "mac_cmap.ttf": {**good, "cmap": mac_only_cmap()},
        "loca_backwards.ttf": {**good, "loca": loca_backwards(good)},
        "flat_a.ttf": flat_a_font(),
        "deep_composite.ttf": table_bytes(deep_composite_font(12)),
    }
    for name, tables in variants.items():
        (folder / name).write_bytes(assemble(tables))
    (folder / "fixture.bdf").write_text(BDF_FIXTURE, encoding="ascii")


if __name__ == "__main__":
    main()
