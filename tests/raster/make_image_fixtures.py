#!/usr/bin/python3
"""Writes the picture files the image reader tests read, made by real tools
(Pillow, ImageMagick, netpbm, libtiff tools), with the pixels Pillow decodes
from each after the readers' conversion rules: 16-bit samples keep their
high byte, small depths are scaled to 0..255, a background composites the
opacity of an alpha channel (tRNS opacity is kept), floating-point grey is scaled from its smallest to its largest value.

Usage: make_image_fixtures.py FOLDER FORMAT   (FORMAT: bmp, gif, png or tiff)
Writes NAME.EXT, NAME.rgb (the expected RGB bytes), NAME.alpha (expected
opacities, where the reader keeps them) and manifest.txt with a line
"NAME.EXT WIDTH HEIGHT ALPHA" per file (ALPHA 1 when NAME.alpha exists).
Runs under /usr/bin/python3, where Debian's python3-pil loads.
"""

import os
import subprocess
import sys

from PIL import Image, PngImagePlugin

W, H = 37, 23  # odd sizes: partial bytes at every depth, partial tiles and strips


def picture():
    """An RGBA test picture: gradients, a few hard edges and varied opacity."""
    im = Image.new("RGBA", (W, H))
    px = im.load()
    for y in range(H):
        for x in range(W):
            r = (x * 255) // (W - 1)
            g = (y * 255) // (H - 1)
            b = ((x + y) * 37) % 256
            a = 255 if x < 8 else (x * 7 + y * 11) % 256
            px[x, y] = (r, g, b, a)
    return im


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def pipe(args, out_path, data=None, in_path=None):
    with open(out_path, "wb") as out:
        if in_path is not None:
            with open(in_path, "rb") as src:
                subprocess.run(args, check=True, stdin=src, stdout=out, stderr=subprocess.DEVNULL)
        else:
            subprocess.run(args, check=True, input=data, stdout=out, stderr=subprocess.DEVNULL)


class Fixtures:
    def __init__(self, folder):
        self.folder = folder
        self.lines = []
        self.base = picture()
        self.rgb = self.base.convert("RGB")
        self.grey = self.base.convert("L")

    def path(self, name):
        return os.path.join(self.folder, name)

    def expect(self, name, rgb, alpha=None):
        """Records the expected pixels of a file: RGB bytes and opacities."""
        with open(self.path(name) + ".rgb", "wb") as f:
            f.write(bytes(rgb))
        if alpha is not None:
            with open(self.path(name) + ".alpha", "wb") as f:
                f.write(bytes(alpha))
        im = Image.open(self.path(name))
        self.lines.append("%s %d %d %d\n" % (name, im.size[0], im.size[1], alpha is not None))

    def expect_pillow(self, name, opacity=False, background=None):
        """Expected pixels as Pillow decodes the file."""
        im = Image.open(self.path(name))
        im.load()
        if im.mode in ("I;16", "I;16B", "I;16L", "I"):
            grey = [min(max(v, 0), 65535) >> 8 for v in im.getdata()]
            self.expect(name, [g for v in grey for g in (v, v, v)])
            return
        rgba = list(im.convert("RGBA").getdata())
        rgb = [c for p in rgba for c in p[:3]]
        alpha = [p[3] for p in rgba]
        if background is not None:
            rgb = [composite(a, c, background[k % 3]) for k, c, a in
                   ((k, c, alpha[k // 3]) for k, c in enumerate(rgb))]
            opacity = False
        self.expect(name, rgb, alpha if opacity else None)

    def write_manifest(self):
        with open(self.path("manifest.txt"), "w") as f:
            f.writelines(self.lines)


def composite(alpha, colour, background):
    a = alpha / 255.0
    return int(a * colour + (1.0 - a) * background + 0.5)


def png_fixtures(fx):
    rgb, grey, base = fx.rgb, fx.grey, fx.base
    pal = rgb.quantize(200)
    saves = [
        ("grey8.png", grey, {}, False),
        ("grey1.png", grey.convert("1"), {}, False),
        ("rgb8.png", rgb, {}, False),
        ("rgba8.png", base, {}, True),
        ("greyalpha8.png", base.convert("LA"), {}, True),
        ("palette8.png", pal, {}, False),
        ("palette4.png", rgb.quantize(16), {"bits": 4}, False),
        ("palette2.png", rgb.quantize(4), {"bits": 2}, False),
        ("palette1.png", rgb.quantize(2), {"bits": 1}, False),
        ("palette_trns.png", pal, {"transparency": bytes(range(0, 250, 2))}, True),
        ("grey_trns.png", grey, {"transparency": 77}, True),
        ("rgb_trns.png", rgb, {"transparency": rgb.getpixel((3, 4))}, True),
        ("grey16.png", grey.point(lambda v: v * 257).convert("I"), {}, False),
    ]
    for name, im, options, opacity in saves:
        im.save(fx.path(name), **options)
        fx.expect_pillow(name, opacity)
    rgba_file, rgb_file = fx.path("source_rgba.png"), fx.path("source_rgb.png")
    base.save(rgba_file)
    rgb.save(rgb_file)
    # ImageMagick: 16-bit samples and Adam7.
    for name, src, options, opacity in [
        ("rgb16.png", rgb_file, ["-depth", "16"], False),
        ("rgba16.png", rgba_file, ["-depth", "16"], True),
        ("rgb8_interlaced.png", rgb_file, ["-interlace", "PNG"], False),
        ("rgba16_interlaced.png", rgba_file, ["-depth", "16", "-interlace", "PNG"], True),
    ]:
        kind = ("PNG64" if opacity else "PNG48") if "16" in name else "PNG24"
        # ImageMagick adds a white bKGD, which Pillow ignores and our reader
        # composites; the netpbm files below test the background.
        run("/usr/bin/convert", src, *options, "-define", "png:exclude-chunk=bKGD",
            "%s:%s" % (kind, fx.path(name)))
        fx.expect_pillow(name, opacity)
    # netpbm: small grey depths, interlaced palette, alpha with a background.
    grey_pgm = fx.path("grey.pgm")
    grey.save(grey_pgm)
    for maxval, name in [(3, "grey2.png"), (15, "grey4.png")]:
        scaled = fx.path("grey%d.pgm" % maxval)
        pipe(["pamdepth", str(maxval)], scaled, in_path=grey_pgm)
        pipe(["pnmtopng"], fx.path(name), in_path=scaled)
        fx.expect_pillow(name)
    pal.convert("RGB").save(fx.path("pal.ppm"))
    pipe(["pnmtopng", "-interlace"], fx.path("palette_interlaced.png"), in_path=fx.path("pal.ppm"))
    fx.expect_pillow("palette_interlaced.png")
    rgb.save(fx.path("rgb.ppm"))
    base.getchannel("A").save(fx.path("alpha.pgm"))
    pipe(["pnmtopng", "-alpha=" + fx.path("alpha.pgm"), "-background=rgb:20/40/c0"],
         fx.path("rgba_background.png"), in_path=fx.path("rgb.ppm"))
    fx.expect_pillow("rgba_background.png", background=(0x20, 0x40, 0xC0))
    pipe(["pnmtopng", "-alpha=" + fx.path("alpha.pgm"), "-background=rgb:20/40/c0", "-interlace"],
         fx.path("rgba_background_interlaced.png"), in_path=fx.path("rgb.ppm"))
    fx.expect_pillow("rgba_background_interlaced.png", background=(0x20, 0x40, 0xC0))
    # Palettes with tRNS and a bKGD chunk: only an alpha channel is composited,
    # so these keep their opacity. Pillow writes the plain one (the bKGD chunk
    # passed through as it stands), pnmtopng the interlaced one.
    background = PngImagePlugin.PngInfo()
    background.add(b"bKGD", bytes([7]))
    pal.save(fx.path("palette_trns_background.png"), transparency=bytes(range(0, 250, 2)),
             pnginfo=background)
    key = "rgb:%02x/%02x/%02x" % pal.convert("RGB").getpixel((3, 4))
    pipe(["pnmtopng", "-interlace", "-transparent=" + key, "-background=rgb:20/40/c0"],
         fx.path("palette_trns_background_interlaced.png"), in_path=fx.path("pal.ppm"))
    for name in ["palette_trns_background.png", "palette_trns_background_interlaced.png"]:
        require_chunks(fx.path(name), ["PLTE", "tRNS", "bKGD"])
        fx.expect_pillow(name, opacity=True)


def require_chunks(path, chunks):
    """Fails unless pngcheck finds the file sound and holding the chunks."""
    out = subprocess.run(["pngcheck", "-v", path], check=True, capture_output=True,
                         text=True).stdout
    missing = [c for c in chunks if "chunk " + c not in out]
    if missing:
        sys.exit("%s lacks %s:\n%s" % (path, " ".join(missing), out))


def gif_fixtures(fx):
    rgb = fx.rgb
    big = rgb.resize((W * 2, H * 2))
    for name, im, options in [
        ("plain.gif", rgb.quantize(256), {"interlace": False}),
        ("interlaced.gif", big.quantize(256), {"interlace": True}),
        ("colours16.gif", rgb.quantize(16), {"interlace": False}),
        ("colours2.gif", rgb.quantize(2), {"interlace": False}),
        ("comment.gif", rgb.quantize(64), {"interlace": False, "comment": b"\x2c" * 40}),
    ]:
        im.save(fx.path(name), **options)
        fx.expect_pillow(name)
    rgb.save(fx.path("rgb.ppm"))
    pipe(["pnmquant", "256"], fx.path("quant.ppm"), in_path=fx.path("rgb.ppm"))
    pipe(["pamtogif"], fx.path("netpbm.gif"), in_path=fx.path("quant.ppm"))
    fx.expect_pillow("netpbm.gif")
    pipe(["pamtogif", "-interlace"], fx.path("netpbm_interlaced.gif"), in_path=fx.path("quant.ppm"))
    fx.expect_pillow("netpbm_interlaced.gif")
    run("/usr/bin/convert", fx.path("rgb.ppm"), "-interlace", "GIF", fx.path("magick_interlaced.gif"))
    fx.expect_pillow("magick_interlaced.gif")
    run("/usr/bin/convert", fx.path("rgb.ppm"), "-colors", "8", fx.path("magick8.gif"))
    fx.expect_pillow("magick8.gif")


def bmp_fixtures(fx):
    rgb, grey = fx.rgb, fx.grey
    for name, im in [
        ("rgb24.bmp", rgb),
        ("palette8.bmp", rgb.quantize(256)),
        ("grey8.bmp", grey),
        ("mono1.bmp", grey.convert("1")),
        ("rgba32.bmp", fx.base),
    ]:
        im.save(fx.path(name))
        fx.expect_pillow(name)
    rgb.save(fx.path("rgb.ppm"))
    pipe(["pnmquant", "16"], fx.path("q16.ppm"), in_path=fx.path("rgb.ppm"))
    for bpp, src in [(4, "q16.ppm"), (8, "q16.ppm"), (24, "rgb.ppm")]:
        name = "netpbm%d.bmp" % bpp
        pipe(["ppmtobmp", "-bpp=%d" % bpp], fx.path(name), in_path=fx.path(src))
        fx.expect_pillow(name)
    pipe(["ppmtobmp", "-os2"], fx.path("os2.bmp"), in_path=fx.path("q16.ppm"))
    fx.expect_pillow("os2.bmp")
    # ImageMagick: the 12-byte OS/2 header of 24-bit files, and bit fields
    # with an alpha mask (the 124-byte header) for a picture with opacity.
    run("/usr/bin/convert", fx.path("rgb.ppm"), "BMP2:" + fx.path("os2_24.bmp"))
    require_bmp_header(fx.path("os2_24.bmp"), 12)
    fx.expect_pillow("os2_24.bmp")
    fx.base.save(fx.path("source_rgba.png"))
    run("/usr/bin/convert", fx.path("source_rgba.png"), "BMP:" + fx.path("rgba_fields.bmp"))
    require_bmp_header(fx.path("rgba_fields.bmp"), 124, compression=3, alpha_mask=True)
    fx.expect_pillow("rgba_fields.bmp", opacity=True)
    for name, options in [
        ("rle8.bmp", ["-colors", "200", "-compress", "RLE", "BMP3:"]),
        ("v5.bmp", ["BMP:"]),
        ("rgb565.bmp", ["-define", "bmp:subtype=RGB565", "BMP:"]),
        ("rgb555.bmp", ["-define", "bmp:subtype=RGB555", "BMP:"]),
    ]:
        target = options[-1] + fx.path(name)
        run("/usr/bin/convert", fx.path("rgb.ppm"), "-type", "TrueColor" if "rle" not in name
            else "Palette", *options[:-1], target)
        fx.expect_pillow(name)


def require_bmp_header(path, size, compression=None, alpha_mask=False):
    """Fails unless the BMP file has the information header (and, where
    given, the compression and a non-zero alpha mask) a fixture stands for."""
    with open(path, "rb") as f:
        head = f.read(58)
    got = int.from_bytes(head[14:18], "little")
    comp = int.from_bytes(head[30:34], "little") if got >= 40 else 0
    alpha = int.from_bytes(head[54:58], "little") if got >= 56 else 0
    if got != size or (compression is not None and comp != compression) or \
            (alpha_mask and alpha == 0):
        sys.exit("%s: header %d, compression %d, alpha mask %#x" % (path, got, comp, alpha))


def float_expectation(im, white_is_zero=False):
    values = list(im.getdata())
    finite = [v for v in values if v == v and abs(v) != float("inf")]
    low, high = min(finite), max(finite)
    grey = []
    for v in values:
        g = 0 if high == low or v != v or abs(v) == float("inf") else \
            int((v - low) * 255.0 / (high - low) + 0.5) % 256
        grey.append(255 - g if white_is_zero else g)
    return [g for v in grey for g in (v, v, v)]


def tiff_fixtures(fx):
    rgb, grey = fx.rgb, fx.grey
    pal = rgb.quantize(200)
    made = []
    for name, im, options in [
        ("rgb.tif", rgb, {}),
        ("grey.tif", grey, {}),
        ("mono.tif", grey.convert("1"), {}),
        ("palette.tif", pal, {}),
        ("rgb_packbits.tif", rgb, {"compression": "packbits"}),
        ("grey_lzw.tif", grey, {"compression": "tiff_lzw"}),
        ("grey16.tif", grey.point(lambda v: v * 257).convert("I;16"), {}),
    ]:
        im.save(fx.path(name), **options)
        made.append(name)
    # libtiff tools: compressions, the predictor, strips, tiles, big-endian.
    for name, src, options in [
        ("rgb_lzw_predictor.tif", "rgb.tif", ["-c", "lzw:2", "-r", "4"]),
        ("grey_lzw_predictor_be.tif", "grey.tif", ["-B", "-c", "lzw:2", "-r", "5"]),
        ("rgb_packbits_strips.tif", "rgb.tif", ["-c", "packbits", "-r", "4"]),
        ("rgb_tiles.tif", "rgb.tif", ["-t", "-w", "16", "-l", "16"]),
        ("palette_tiles_lzw.tif", "palette.tif", ["-c", "lzw", "-t", "-w", "16", "-l", "16"]),
        ("grey16_be.tif", "grey16.tif", ["-B"]),
        ("rgb_tiles_lzw_be.tif", "rgb.tif", ["-B", "-c", "lzw:2", "-t", "-w", "32", "-l", "16"]),
    ]:
        run("tiffcp", *options, fx.path(src), fx.path(name))
        made.append(name)
    grey.save(fx.path("grey.pgm"))
    pipe(["pnmtotiff", "-miniswhite"], fx.path("miniswhite.tif"), in_path=fx.path("grey.pgm"))
    pipe(["pamdepth", "15"], fx.path("grey4.pgm"), in_path=fx.path("grey.pgm"))
    pipe(["pnmtotiff", "-minisblack"], fx.path("grey4.tif"), in_path=fx.path("grey4.pgm"))
    run("/usr/bin/convert", fx.path("rgb.tif"), "-depth", "16", fx.path("rgb16.tif"))
    made += ["miniswhite.tif", "grey4.tif", "rgb16.tif"]
    for name in made:
        fx.expect_pillow(name)
    floats = Image.new("F", (W, H))
    floats.putdata([((x - 18) * (y - 11)) / 7.5 for y in range(H) for x in range(W)])
    floats.save(fx.path("float.tif"))
    fx.expect("float.tif", float_expectation(floats))
    run("tiffcp", "-c", "lzw", "-t", "-w", "16", "-l", "16", fx.path("float.tif"),
        fx.path("float_tiles.tif"))
    fx.expect("float_tiles.tif", float_expectation(floats))


def main():
    folder, kind = sys.argv[1], sys.argv[2]
    fx = Fixtures(folder)
    {"png": png_fixtures, "gif": gif_fixtures, "bmp": bmp_fixtures, "tiff": tiff_fixtures}[kind](fx)
    fx.write_manifest()


if __name__ == "__main__":
    main()
