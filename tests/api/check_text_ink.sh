#!/usr/bin/env bash
# Writes the text page on one device in a temporary folder and checks that
# the ink of every string lies inside its measured box.
# Usage: check_text_ink.sh PROGRAM CHECKER KIND DEVICE EXTENSION
set -euo pipefail
program=$1 checker=$2 kind=$3 device=$4 extension=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$program" "$device" "page.$extension" boxes.txt > /dev/null
/usr/bin/python3 "$checker" "$kind" "page.$extension" boxes.txt
