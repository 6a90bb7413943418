#!/usr/bin/env bash
# Installs the Debian packages that building, the demo and the tests need,
# skipping those already present. Safe to run again.
set -euo pipefail

packages=(
    build-essential cmake pkg-config git
    zlib1g-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    python3
    ruby ruby-dev ruby-minitest
    hershey-fonts-data  # source of the stroked fonts, read only by tools/make_font_tables.py
    fonts-dejavu-core python3-fonttools  # outlines of the filled fonts, for the same generator
    clang libclang-rt-dev  # builds and runs the libFuzzer targets of tests/fuzz
    pngcheck python3-png
    python3-numpy  # independent projection of the 3D box corners in the graf3d tests
    hp2xx default-jdk-headless
    ghostscript  # renders the PostScript and EPS output in the tests
    qpdf poppler-utils  # PDF tests: structure check, page info, rendering, fonts and text
    libxml2-utils w3c-sgml-lib librsvg2-bin libwmf-bin  # readers of SVG and WMF
    ipe libreoffice-draw libreoffice-impress  # heavy readers: IPE; CGM, WMF and EMF
    texlive-latex-recommended texlive-fonts-recommended  # LaTeX of IPE labels (xcolor, Times)
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
