#!/usr/bin/env bash
# Every quick plot from a fresh program as PNG and PDF, checked by the
# readers: pngcheck and qpdf find valid files, Pillow decodes the PNG and
# ghostscript renders the PDF, and both pictures hold drawing inside the
# page border, not only the border.
# Usage: check_quick_plots.sh PROGRAM
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The share of the picture's pixels, inside a margin of 3 %, that differ
# from the background colour of its corner.
ink() {
    /usr/bin/python3 - "$1" <<'PY'
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert("RGB")
w, h = image.size
pixels = image.load()
background = pixels[w // 2, 2]
inside = [(x, y) for y in range(h * 3 // 100, h * 97 // 100, 2)
          for x in range(w * 3 // 100, w * 97 // 100, 2)]
print(sum(1 for p in inside if pixels[p] != background) / len(inside))
PY
}

for plot in qplot qplsca qplcrv qplbar qplpie qplcon qplclr qplsur; do
    "$program" PNG $plot > /dev/null
    pngcheck -q kavrix.png
    share=$(ink kavrix.png)
    awk -v s="$share" -v p="$plot" 'BEGIN { if (s < 0.003) { print p ".png is empty: " s; exit 1 } }'
    rm kavrix.png

    "$program" PDF $plot > /dev/null
    qpdf --check kavrix.pdf > /dev/null
    gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r50 -sOutputFile=pdf.png kavrix.pdf
    share=$(ink pdf.png)
    awk -v s="$share" -v p="$plot" 'BEGIN { if (s < 0.003) { print p ".pdf is empty: " s; exit 1 } }'
    rm kavrix.pdf pdf.png
done
