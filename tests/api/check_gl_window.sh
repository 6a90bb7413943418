#!/usr/bin/env bash
# The OpenGL window program twice: as the system is, it plots in an OpenGL
# window without a word; with EGL finding no driver (an empty vendor list
# for the GL dispatch library), metafl prints warning 181 and the plot goes
# to an ordinary window. Either way the program ends normally and the PNG
# taken from the window (checked by pngcheck, read by Pillow) shows the box.
# Usage: check_gl_window.sh PROGRAM
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

box_is_red() {
    pngcheck -q gl_window.png
    /usr/bin/python3 - <<'PY'
from PIL import Image
image = Image.open("gl_window.png").convert("RGB")
assert image.size == (300, 200), image.size
assert image.getpixel((101, 91)) == (255, 0, 0), image.getpixel((101, 91))
assert image.getpixel((20, 20)) == (255, 255, 255), image.getpixel((20, 20))
PY
    rm gl_window.png
}

"$program" > with_driver.txt
if grep -q "181" with_driver.txt; then
    echo "warning 181 although OpenGL contexts can be made:"; cat with_driver.txt; exit 1
fi
grep -q "Fileformat:   GL" with_driver.txt
box_is_red

__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent/vendor.json "$program" > without_driver.txt
grep -q "181: OPENGL is not supported" without_driver.txt || { cat without_driver.txt; exit 1; }
box_is_red
