#!/usr/bin/env bash
# Writes the chart pages as PostScript in a temporary folder and has
# ghostscript read them: three pages, each with coloured ink on it.
# Usage: check_charts.sh PROGRAM
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$program" POST charts.ps > /dev/null
gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=inkcov -sOutputFile=- -r30 charts.ps > coverage.txt
pages=$(grep -c "CMYK OK" coverage.txt || true)
if [ "$pages" -ne 3 ]; then
    echo "ghostscript read $pages pages:"; cat coverage.txt; exit 1
fi
# Cyan, magenta and yellow ink on every page: the curves, bars and pies are
# in colour, not only the black axes and texts.
awk '{ if ($1 + $2 + $3 <= 0.0001) { print "page " NR " has no colour: " $0; bad = 1 } }
     END { exit bad }' coverage.txt
