#!/usr/bin/env bash
# Writes the chart pages as PostScript, PDF and PNG in a temporary folder and
# has the readers look at them: ghostscript reads three PostScript and three
# PDF pages, each with coloured ink on it, poppler finds three PDF pages, and
# the PNG picture (the last page: the pies) passes pngcheck and holds colour.
# Usage: check_charts.sh PROGRAM
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Cyan, magenta and yellow ink on every page: the curves, bars and pies are
# in colour, not only the black axes and texts.
check_coverage() {
    local file=$1 pages
    gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=inkcov -sOutputFile=- -r30 "$file" > coverage.txt
    pages=$(grep -c "CMYK OK" coverage.txt || true)
    if [ "$pages" -ne 3 ]; then
        echo "ghostscript read $pages pages of $file:"; cat coverage.txt; exit 1
    fi
    awk -v f="$file" '{ if ($1 + $2 + $3 <= 0.0001) { print f " page " NR " has no colour: " $0; bad = 1 } }
         END { exit bad }' coverage.txt
}

"$program" POST charts.ps > /dev/null
check_coverage charts.ps

"$program" PDF charts.pdf > /dev/null
qpdf --check charts.pdf > /dev/null
info=$(pdfinfo charts.pdf)
grep -q "^Pages: *3$" <<<"$info" || { echo "$info"; exit 1; }
check_coverage charts.pdf

"$program" PNG charts.png > /dev/null
pngcheck -q charts.png
/usr/bin/python3 - charts.png <<'PY'
import sys, png
width, height, rows, info = png.Reader(filename=sys.argv[1]).asRGB8()
coloured = sum(1 for row in rows for i in range(0, len(row), 3)
               if max(row[i:i + 3]) - min(row[i:i + 3]) > 60)
if coloured < 1000:
    sys.exit(f"{sys.argv[1]}: only {coloured} coloured pixels")
PY
