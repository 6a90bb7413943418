#!/usr/bin/env bash
# Installs the Debian packages Kavrix needs, skipping those already present.
# Safe to run again.
#   scripts/install-deps.sh           what building and the demo need
#                                     (scripts/demo.sh, scripts/install.sh)
#   scripts/install-deps.sh --tests   that, and what the tests need (scripts/test.sh)
set -euo pipefail

# Building the library, the Ruby extension and the demo.
build_packages=(
    build-essential cmake pkg-config
    zlib1g-dev
    libdeflate-dev  # packs PNG rows and PDF streams: zlib's format, faster at the same size
    python3  # generates the Ruby module functions
    ruby ruby-dev
    # Fonts of the drawing layer: found by fontconfig, drawn by FreeType;
    # "Arial", "Courier" and "Times" are answered by the Liberation faces.
    libfreetype-dev libfontconfig-dev fonts-liberation2 fonts-dejavu-core
    libx11-dev  # the X11 presenter shows the screen windows on a display
    # OpenGL windows (metafl "GL"): contexts through EGL, the fixed pipeline,
    # GLU's tessellator for glyphs; Mesa's EGL and its drivers (the software
    # renderer among them) draw them with or without a display, for the
    # demo's GL page and the tests.
    libegl-dev libgl-dev libopengl-dev libglu1-mesa-dev libegl-mesa0 libgl1-mesa-dri
    # Sources of the map data that tools/make_map_data.py makes at build time:
    # GSHHG shorelines (low and intermediate resolution), borders and rivers,
    # DCW US states, Natural Earth countries.
    gmt-gshhg-low gmt-dcw python3-geopandas python3-fiona python3-shapely python3-netcdf4
)

# The tests: their frameworks, and the real readers that check our output.
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev
    ruby-minitest
    hershey-fonts-data  # source of the stroked fonts, read only by tools/make_font_tables.py
    fonts-dejavu-core python3-fonttools  # outlines of the filled fonts, for the same generator
    fonts-urw-base35  # AFM metrics of the standard PostScript fonts, for tools/make_ps_font_widths.py
    xfonts-75dpi pcf2bdf  # Helvetica bitmaps, converted by tools/make_bdf_fonts.py
    # scripts/test.sh builds with clang (the libFuzzer targets of tests/fuzz
    # share the sanitizer build's library), ninja and lld.
    clang libclang-rt-dev ninja-build lld
    pngcheck python3-png
    # Readers of BMP, TIFF and PPM, and makers of the image readers' fixtures and fuzz seeds.
    python3-pil imagemagick netpbm libtiff-tools
    python3-numpy  # independent projection of the 3D box corners in the graf3d tests
    python3-astropy fitsverify  # maker and checker of the FITS fixtures
    assimp-utils python3-meshio  # readers of the PLY files of 3D output
    hp2xx default-jdk-headless
    # A virtual X server for the tests of the X11 presenter, a window manager
    # on it, and the XTEST extension's library through which the tests type
    # and click as a person at the server does.
    xvfb openbox libxtst-dev
    ghostscript  # renders the PostScript and EPS output in the tests
    python3-pyproj  # reference projections and geodesics for the map tests
    locales  # the locale sources from which a test makes a decimal-comma locale
    gmt-gshhg-high gmt-gshhg-full  # the high and full resolution shorelines and rivers the map tests read
    qpdf poppler-utils  # PDF tests: structure check, page info, rendering, fonts and text
    desktop-file-utils  # checks the menu entry that kavrix-setup installs
    giflib-tools  # reader of GIF
    libxml2-utils w3c-sgml-lib librsvg2-bin libwmf-bin  # readers of SVG and WMF
    ipe libreoffice-draw libreoffice-impress  # heavy readers: IPE; CGM, WMF and EMF
    texlive-latex-recommended texlive-fonts-recommended  # LaTeX of IPE labels (xcolor, Times)
)

packages=("${build_packages[@]}")
tests=no
for argument in "$@"; do
    case "$argument" in
        --tests) tests=yes ;;
        *) echo "scripts/install-deps.sh: unknown argument '$argument'" >&2
           echo "usage: scripts/install-deps.sh [--tests]" >&2; exit 2 ;;
    esac
done
[ "$tests" = no ] || packages+=("${test_packages[@]}")

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
