#!/usr/bin/env bash
# The committed font, code-set and width tables, the BDF fonts and the reader
# fixtures are exactly what the generators in tools/ make from the installed
# Hershey fonts, Python's codecs, the URW fonts' metrics, the X bitmap fonts
# and fontTools.
set -euo pipefail
root=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
/usr/bin/python3 "$root/tools/make_font_tables.py" --output "$out"
/usr/bin/python3 "$root/tools/make_code_set_tables.py" --output "$out"
/usr/bin/python3 "$root/tools/make_ps_font_widths.py" --output "$out"
mkdir "$out/fonts" "$out/fixtures"
/usr/bin/python3 "$root/tools/make_bdf_fonts.py" --output "$out/fonts"
/usr/bin/python3 "$root/tools/make_font_fixtures.py" --output "$out/fixtures"
status=0
# Each generated file against its committed copy: folder of the output, folder in the sources.
compare() {
    local made=$1 committed=$2 generated name
    for generated in "$made"/*; do
        [ -f "$generated" ] || continue
        name=$(basename "$generated")
        if ! cmp -s "$generated" "$root/$committed/$name"; then
            echo "$committed/$name differs from what the generator makes"
            status=1
        fi
    done
}
compare "$out" src/text
compare "$out/fonts" data/fonts
compare "$out/fixtures" tests/text/fonts
exit $status
