#!/usr/bin/env bash
# Builds Kavrix and installs it with its setup program, unattended, into the
# build's prefix (/usr/local): libkavrix.so, kavrix.h and kavrix.pc for C and
# C++ programs, the Ruby extension kavrix.so with the deliverables kav_275.so
# and kav_193.so in Ruby's site folder (so that any Ruby script can
# `require "kavrix"`), the map data, fonts and logos, the examples and the
# manual, a menu entry, and the settings file that names the library directory.
# The files are the ones `cmake --install` installs.
set -euo pipefail
usage="usage: scripts/install.sh
Installs the Debian packages building needs, builds Kavrix in build/release
and installs it into /usr/local with its setup program. It takes no options;
build/release/setup/kavrix-setup --help tells the setup's own."
for argument in "$@"; do
    case "$argument" in
        -h | --help) echo "$usage"; exit 0 ;;
        *) echo "scripts/install.sh: unknown argument '$argument'" >&2; echo "$usage" >&2; exit 2 ;;
    esac
done
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DKAVRIX_TESTS=OFF \
      -DKAVRIX_BENCH=OFF > /dev/null
cmake --build "$root/build/release" -j "$(nproc)"
# As root into /usr/local, which the loader's configuration names, the setup
# brings the loader's cache up to date itself.
"$root/build/release/setup/kavrix-setup" --unattended
