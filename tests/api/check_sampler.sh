#!/usr/bin/env bash
# Runs the font sampler for PostScript and PNG in a temporary folder: pngcheck
# reads every picture, ghostscript every page, and the checker finds every
# glyph of every font and alphabet on them.
# Usage: check_sampler.sh SAMPLER
set -euo pipefail
sampler=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$sampler" --layout layout.txt PS PNG > /dev/null
pngcheck -q font-*.png
for page in font-*.ps; do
    gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=nullpage "$page"
done
/usr/bin/python3 -B "$here/check_sampler.py" layout.txt
