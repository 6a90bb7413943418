#!/usr/bin/env bash
# Builds Kavrix with every example program and the setup program, and runs
# the demo: the C demo program, the dialog example (unattended) and every
# Ruby script in examples/, which write their plots into a folder. The setup
# program (build/release/setup/kavrix-setup) then installs the build anywhere.
#   scripts/demo.sh [output-folder]     (default: kavrix-demo in the checkout)
set -euo pipefail
usage="usage: scripts/demo.sh [FOLDER]
Installs the Debian packages building needs, builds Kavrix, its examples and
its setup program in build/release and writes the demo's plots into FOLDER
(made with its parents; default: kavrix-demo in the checkout)."
case "${1:-}" in
    -h | --help) echo "$usage"; exit 0 ;;
    -*) echo "scripts/demo.sh: unknown option '$1'" >&2; echo "$usage" >&2; exit 2 ;;
esac
if [ $# -gt 1 ]; then
    echo "scripts/demo.sh: one folder at most" >&2; echo "$usage" >&2; exit 2
fi
if [ $# -eq 1 ] && [ -z "$1" ]; then
    echo "scripts/demo.sh: the folder is empty" >&2; echo "$usage" >&2; exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/kavrix-demo}")
# The folder before the build, so that a folder that cannot be made, or
# written into (read-only, another user's), stops the script at once, with
# the reason.
mkdir -p "$out"
probe="$out/.kavrix-demo-probe.$$"
if ! problem=$( { : > "$probe"; } 2>&1 ); then
    echo "scripts/demo.sh: cannot write into $out: ${problem##*: }" >&2; exit 1
fi
rm -f "$probe"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DKAVRIX_TESTS=OFF \
      -DKAVRIX_BENCH=OFF > /dev/null
# setup_distribution: kavrix-setup with its file list, which installs the
# build (README, Installing).
cmake --build "$root/build/release" --target examples kavrix_ruby setup_distribution -j "$(nproc)"
# The library directory of the build tree: the fonts and the map data made by the build.
KAVRIX="$root/build/release/data" "$root/build/release/examples/demo" "$out"
# The dialog example: with KAVRIX_HEADLESS nobody is asked and it ends at once.
KAVRIX_HEADLESS=1 "$root/build/release/examples/widget_dialog"
for script in "$root"/examples/*.rb; do
    echo "Running examples/$(basename "$script")"
    (cd "$out" && KAVRIX="$root/build/release/data" RUBYLIB="$root/build/release/ruby" ruby "$script")
done
