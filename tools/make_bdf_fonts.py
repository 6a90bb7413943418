#!/usr/bin/env python3
"""Writes the twelve BDF bitmap fonts of bmpfnt into data/fonts:

  helve10, helve12, helve14, helve18   the Adobe Helvetica bitmaps of the X
                                       fonts at 75 dpi (Debian xfonts-75dpi),
                                       converted from PCF by pcf2bdf
  complx10 ... complx18, simplx8 ... simplx14
                                       the library's complex and simplex
                                       stroke fonts (from the Hershey data, as
                                       tools/make_font_tables.py builds them)
                                       drawn one pixel wide at that pixel size

Glyphs are encoded by Unicode code point. The pixel size N of a file is the
height of its character cell; capitals are 0.72 N high, as in the Helvetica
bitmaps, so that the families line up.

Run from the repository root: python3 tools/make_bdf_fonts.py [--output DIR]
"""
import argparse
import gzip
import pathlib
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import make_code_set_tables  # noqa: E402
import make_font_tables  # noqa: E402

X_FONTS = pathlib.Path("/usr/share/fonts/X11/75dpi")
HELVETICA_SIZES = (10, 12, 14, 18)
STROKE_FONTS = (("complx", "timesr", 264, (10, 12, 14, 18)),
                ("simplx", "rowmans", 133, (8, 10, 12, 14)))
CAP_UNITS = 21       # capital height of the stroke fonts in glyph units
BLANK_UNITS = 9      # width of their blank
CAP_FACTOR = 0.72    # capital height per pixel size


def helvetica(size):
    with tempfile.TemporaryDirectory() as work:
        pcf = pathlib.Path(work) / "font.pcf"
        pcf.write_bytes(gzip.decompress((X_FONTS / f"helvR{size}-ISO8859-1.pcf.gz").read_bytes()))
        return subprocess.run(["pcf2bdf", str(pcf)], check=True, capture_output=True,
                              text=True).stdout


def code_point(code):
    return code if code <= 126 else ord(make_code_set_tables.LIBRARY_CODES[code - 127])


def line_pixels(x0, y0, x1, y1):
    """The pixels of a one pixel wide line, stepping along its longer axis."""
    steps = max(abs(round(x1) - round(x0)), abs(round(y1) - round(y0)), 1)
    return {(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps))
            for i in range(steps + 1)}


def raster_glyph(glyph, scale):
    pixels = set()
    for points, dx, dy in glyph:
        pts = [((x + dx) * scale, (y + dy) * scale) for x, y in points]
        if len(pts) == 1:
            pts = pts * 2
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            pixels |= line_pixels(x0, y0, x1, y1)
    return pixels


def glyph_record(name, cp, pixels, advance):
    lines = [f"STARTCHAR {name}", f"ENCODING {cp}", f"SWIDTH {advance * 72} 0",
             f"DWIDTH {advance} 0"]
    if not pixels:
        return lines + ["BBX 0 0 0 0", "BITMAP", "ENDCHAR"]
    xs = [x for x, _ in pixels]
    ys = [y for _, y in pixels]
    x0, y0, w, h = min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1
    lines += [f"BBX {w} {h} {x0} {y0}", "BITMAP"]
    row_bytes = (w + 7) // 8
    for y in range(y0 + h - 1, y0 - 1, -1):
        bits = 0
        for x in range(w):
            if (x0 + x, y) in pixels:
                bits |= 1 << (8 * row_bytes - 1 - x)
        lines.append(f"{bits:0{2 * row_bytes}X}")
    return lines + ["ENDCHAR"]


def stroke_font(name, jhf, last_code, size):
    source = make_font_tables.RomanSource(make_font_tables.read_jhf(
        pathlib.Path(make_font_tables.HERSHEY_DIR) / f"{jhf}.jhf"))
    scale = round(CAP_FACTOR * size) / CAP_UNITS
    records = [glyph_record("space", 32, set(), max(1, round(BLANK_UNITS * scale)))]
    for code in range(33, last_code + 1):
        glyph = source.library_glyph(code)
        pixels = raster_glyph(glyph, scale)
        ink = max((x for x, _ in pixels), default=0) + 1
        records.append(glyph_record(f"c{code}", code_point(code), pixels, ink + 1))
    ascent = round(CAP_FACTOR * size) + 2
    header = [
        "STARTFONT 2.1",
        f"FONT -Kavrix-{name}-Medium-R-Normal--{size}-{size * 10}-75-75-P-0-ISO10646-1",
        f"SIZE {size} 75 75",
        f"FONTBOUNDINGBOX {size} {size} 0 {ascent - size}",
        "COMMENT Drawn from the Hershey glyph data of the library's stroke fonts",
        "STARTPROPERTIES 3",
        f"PIXEL_SIZE {size}",
        f"FONT_ASCENT {ascent}",
        f"FONT_DESCENT {size - ascent}",
        "ENDPROPERTIES",
        f"CHARS {len(records)}",
    ]
    body = [line for record in records for line in record]
    return "\n".join(header + body + ["ENDFONT", ""])


def main():
    parser = argparse.ArgumentParser(description="Writes the BDF bitmap fonts.")
    parser.add_argument("--output", help="folder for the fonts (default: data/fonts)")
    args = parser.parse_args()
    root = pathlib.Path(__file__).resolve().parent.parent
    folder = pathlib.Path(args.output) if args.output else root / "data/fonts"
    folder.mkdir(parents=True, exist_ok=True)
    for size in HELVETICA_SIZES:
        (folder / f"helve{size}.bdf").write_text(helvetica(size), encoding="latin-1")
    for name, jhf, last_code, sizes in STROKE_FONTS:
        for size in sizes:
            (folder / f"{name}{size}.bdf").write_text(stroke_font(name, jhf, last_code, size),
                                                      encoding="ascii")


if __name__ == "__main__":
    main()
