#!/usr/bin/env bash
# Builds Kavrix and runs every test three times over: a normal build, a build
# under AddressSanitizer and UndefinedBehaviorSanitizer, and the thread tests
# under ThreadSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/scripts/install-deps.sh"

run_suite() {
    local name=$1 sanitize=$2 label=${3:-} exclude=${4:-} targets=${5:-}
    local dir="$root/build/test-$name"
    echo "==== $name build"
    # The thread tests do not load the Ruby extension, so the TSan build leaves it out.
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVRIX_SANITIZE="$sanitize" \
          -DKAVRIX_BENCH=$([ "$name" = plain ] && echo ON || echo OFF) \
          -DKAVRIX_RUBY=$([ "$name" = tsan ] && echo OFF || echo ON) > /dev/null
    # A suite that runs one label builds only the executables of that label.
    cmake --build "$dir" -j "$jobs" ${targets:+--target $targets}
    echo "==== $name tests"
    local select=()
    [ -n "$label" ] && select+=(-L "$label")
    [ -n "$exclude" ] && select+=(-LE "$exclude")
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" "${select[@]}"
}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1
run_suite plain ""
# The heavy readers (LibreOffice, ipe) read the same files in every build: once is enough.
run_suite asan address "" heavy
run_suite tsan thread threads "" thread_tests
echo "==== all tests passed"
