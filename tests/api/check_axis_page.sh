#!/usr/bin/env bash
# Writes the axis page on one device in a temporary folder and checks the
# rendered picture. Exits 77 (skipped) when the library lacks the device.
# Usage: check_axis_page.sh PROGRAM CHECKER KIND DEVICE EXTENSION
set -euo pipefail
program=$1 checker=$2 kind=$3 device=$4 extension=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$program" "$device" "page.$extension" lengths.txt > messages.txt
if grep -q "Warning 161" messages.txt; then
    cat messages.txt
    exit 77
fi
/usr/bin/python3 "$checker" "$kind" "page.$extension" lengths.txt
