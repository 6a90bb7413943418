#!/usr/bin/env bash
# Builds Kavrix and runs every test: all of them in one build under
# AddressSanitizer and UndefinedBehaviorSanitizer (the benchmarks are only
# compiled there); the libFuzzer targets, whose own sanitizer runtime would
# clash with that build's, over a plain build of the library; then the thread
# tests once more under ThreadSanitizer. Every test program runs as a few
# CTest tests, each a share of its cases (KAVRIX_TEST_SHARDS), so that not
# every case starts a sanitized program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
shards=4
"$root/scripts/install-deps.sh" --tests

run_suite() {
    local name=$1 sanitize=$2 label=${3:-} targets=${4:-}
    local dir="$root/build/test-$name" start=$SECONDS
    echo "==== $name build"
    # Only the suite that runs everything needs the Ruby extension.
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVRIX_SANITIZE="$sanitize" \
          -DKAVRIX_TEST_SHARDS=$shards \
          -DKAVRIX_BENCH=$([ "$name" = asan ] && echo ON || echo OFF) \
          -DKAVRIX_RUBY=$([ "$name" = asan ] && echo ON || echo OFF) > /dev/null
    # A suite that runs one label builds only the executables of that label.
    cmake --build "$dir" -j "$jobs" ${targets:+--target $targets}
    echo "==== $name tests"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" ${label:+-L "$label"}
    echo "==== $name suite: $((SECONDS - start)) s"
}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1
run_suite asan address
run_suite plain "" fuzz fuzzers
run_suite tsan thread threads thread_tests
echo "==== all tests passed"
