#!/usr/bin/env bash
# Runs the libFuzzer target of one image reader, seeded with the picture
# files the reader tests make with real tools and with the regression corpus
# kept beside this script (FORMAT_corpus).
# Usage: run_image_fuzzer.sh FORMAT FUZZER SECONDS
set -euo pipefail
format=$1 fuzzer=$2 seconds=$3
here=$(cd "$(dirname "$0")" && pwd)
seeds=$(mktemp -d)
trap 'rm -rf "$seeds"' EXIT
/usr/bin/python3 "$here/../raster/make_image_fixtures.py" "$seeds" "$format"
find "$seeds" -type f ! -name "*.$format" ! -name "*.tif" ! -name "*.png" ! -name "*.gif" \
    ! -name "*.bmp" -delete
find "$seeds" -type f \( -name "source_*" -o -name "*.ppm" -o -name "*.pgm" \) -delete
cp "$here/${format}_corpus"/* "$seeds/"
exec bash "$here/run_fuzzer.sh" "$fuzzer" "$seeds" "$seconds" 8192
