#!/usr/bin/env bash
# Writes a test page on one device in a temporary folder, with the program's
# list of what nlmess measured, and has the checker look at the page as a
# reader sees it. Exits 77 (skipped) when the library lacks the device.
# Usage: check_page.sh PROGRAM CHECKER KIND DEVICE EXTENSION
set -euo pipefail
program=$1 checker=$2 kind=$3 device=$4 extension=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$program" "$device" "page.$extension" measured.txt > messages.txt
if grep -q "Warning 161" messages.txt; then
    cat messages.txt
    exit 77
fi
# -B: the checkers import a module next to them; no cache goes into the sources.
/usr/bin/python3 -B "$checker" "$kind" "page.$extension" measured.txt
