#!/usr/bin/env bash
# Builds Kavrix and runs the demo: the C demo program and every Ruby script in
# examples/, which write their plots into a folder.
#   scripts/demo.sh [output-folder]     (default: ./kavrix-demo)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/kavrix-demo}")
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DKAVRIX_TESTS=OFF \
      -DKAVRIX_BENCH=OFF > /dev/null
cmake --build "$root/build/release" --target demo kavrix_ruby -j "$(nproc)"
# The library directory of the build tree: the fonts and the map data made by the build.
KAVRIX="$root/build/release/data" "$root/build/release/examples/demo" "$out"
for script in "$root"/examples/*.rb; do
    echo "Running examples/$(basename "$script")"
    (cd "$out" && KAVRIX="$root/build/release/data" RUBYLIB="$root/build/release/ruby" ruby "$script")
done
