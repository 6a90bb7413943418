#!/usr/bin/env bash
# The library loads libX11, FreeType and fontconfig only when it needs them;
# where they cannot be loaded (a stub without routines found first under
# their sonames) it goes on as on a system without them. On a virtual X
# server the program's window plot without libX11 gives what it gives
# without a display, and its font request without FreeType and fontconfig
# gives warning 154, as for a font that cannot be made, and the plot goes on.
# Usage: check_absent_libraries.sh PROGRAM STUB_LIBRARY
set -euo pipefail
program=$1
stub=$2
work=$(mktemp -d)
server=
cleanup() {
    if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
unset KAVRIX_HEADLESS
mkdir "$work/no_x11" "$work/no_fonts"
ln -s "$stub" "$work/no_x11/libX11.so.6"
ln -s "$stub" "$work/no_fonts/libfreetype.so.6"
ln -s "$stub" "$work/no_fonts/libfontconfig.so.1"

# The virtual server's own libraries stay the system's: only the program
# gets the stubs.
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
server=$!
# It writes its display number, then a newline, once it accepts connections:
# on a loaded machine that may take long, a server that ended never will.
deadline=$((SECONDS + 60))
until [ -s "$work/display" ] && [ "$(wc -l < "$work/display")" -ge 1 ]; do
    kill -0 "$server" 2>/dev/null || { echo "Xvfb ended without reporting a display"; exit 1; }
    [ "$SECONDS" -lt "$deadline" ] || { echo "Xvfb reported no display within a minute"; exit 1; }
    sleep 0.1
done
display=":$(head -n 1 "$work/display")"

# A fixed date: the protocols of two runs can be compared.
export SOURCE_DATE_EPOCH=0
run() { # label, library folder ("" for the system's), display
    LD_LIBRARY_PATH=$2 DISPLAY=$3 "$program" > "$work/$1.txt" 2>&1 ||
        { echo "the program failed ($1):"; cat "$work/$1.txt"; exit 1; }
}
run on_display "" "$display"
run without_display "" ""
run on_display_no_x11 "$work/no_x11" "$display"
run on_display_no_fonts "$work/no_fonts" "$display"

fail() { echo "$1"; shift; for f in "$@"; do echo "--- $f"; cat "$work/$f.txt"; done; exit 1; }
grep -q "^screen 640 x 480$" "$work/on_display.txt" ||
    fail "the plot did not reach the virtual display" on_display
! grep -q "154" "$work/on_display.txt" ||
    fail "the system's fonts were not found" on_display
cmp -s "$work/without_display.txt" "$work/on_display_no_x11.txt" ||
    fail "without libX11 the plot differs from one without a display" \
        without_display on_display_no_x11
grep -q "^screen 640 x 480$" "$work/on_display_no_fonts.txt" ||
    fail "without the font libraries the plot lost its display" on_display_no_fonts
grep -q "Warning 154" "$work/on_display_no_fonts.txt" ||
    fail "without the font libraries the font did not give warning 154" on_display_no_fonts
