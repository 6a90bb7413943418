#!/usr/bin/env bash
# Builds Kavrix and installs it: libkavrix.so and kavrix.h for C and C++ programs,
# and the Ruby extension kavrix.so, with the deliverables kav_275.so and kav_193.so
# beside it, into Ruby's site folder, so that any Ruby script can `require "kavrix"`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DKAVRIX_TESTS=OFF \
      -DKAVRIX_BENCH=OFF > /dev/null
cmake --build "$root/build/release" -j "$(nproc)"
cmake --install "$root/build/release"
ldconfig
