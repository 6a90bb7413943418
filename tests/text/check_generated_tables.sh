#!/usr/bin/env bash
# The committed font and code-set tables are exactly what the generators in
# tools/ make from the installed Hershey fonts and Python's codecs.
set -euo pipefail
root=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
/usr/bin/python3 "$root/tools/make_font_tables.py" --output "$out"
/usr/bin/python3 "$root/tools/make_code_set_tables.py" --output "$out"
status=0
for generated in "$out"/*.cpp; do
    name=$(basename "$generated")
    if ! cmp -s "$generated" "$root/src/text/$name"; then
        echo "src/text/$name differs from what the generator makes"
        status=1
    fi
done
exit $status
