#!/usr/bin/env bash
# The code tables that data/map/README.md publishes are the ones the map data
# generator writes into the map files.
set -euo pipefail
root=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# The region files alone: no shoreline or river resolution.
/usr/bin/python3 "$root/tools/make_map_data.py" --output "$out" --resolutions "" --tables > "$out/tables.md"
# The README holds the printed tables from its map1.dat table on.
start=$(grep -n '^| code | continent or area |' "$root/data/map/README.md" | cut -d: -f1)
tail -n +"$start" "$root/data/map/README.md" | head -n "$(wc -l < "$out/tables.md")" > "$out/readme.md"
if ! diff -u "$out/tables.md" "$out/readme.md"; then
    echo "data/map/README.md: the code tables differ from what tools/make_map_data.py writes"
    exit 1
fi
