#!/usr/bin/env bash
# Builds Kavrix and runs every test, in two builds of clang: one under
# AddressSanitizer and UndefinedBehaviorSanitizer that runs all of them (the
# benchmarks are only compiled there), its library compiled with libFuzzer's
# coverage too, so that the fuzz targets link the same objects as the other
# tests; then the thread tests once more under ThreadSanitizer, in a build of
# only what they need. Every test program runs as a few CTest tests, each a
# share of its cases (KAVRIX_TEST_SHARDS), so that not every case starts a
# sanitized program. Both builds share the map data through the map data
# cache of the checkout's build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
shards=4
"$root/scripts/install-deps.sh" --tests

start=$SECONDS

# Sanitizer reports need lines, not the debugger's full information, which
# costs compile and link time; lld links the large test programs faster.
flags="-gline-tables-only -DNDEBUG"
common=(-G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVRIX_TEST_SHARDS=$shards)
for kind in EXE SHARED MODULE; do common+=(-DCMAKE_${kind}_LINKER_FLAGS=-fuse-ld=lld); done

# run_suite NAME TARGET LABEL CMAKE_ARGUMENTS...: TARGET and LABEL may be empty (all).
run_suite() {
    local name=$1 target=$2 label=$3
    shift 3
    local dir="$root/build/test-$name" start=$SECONDS
    echo "==== $name build"
    cmake -S "$root" -B "$dir" "${common[@]}" "$@" > /dev/null
    cmake --build "$dir" -j "$jobs" ${target:+--target "$target"}
    echo "==== $name build: $((SECONDS - start)) s"
    echo "==== $name tests"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" ${label:+-L "$label"}
    echo "==== $name suite: $((SECONDS - start)) s"
}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1
run_suite asan "" "" -DKAVRIX_SANITIZE=address -DKAVRIX_FUZZ=ON -DKAVRIX_BENCH=ON \
    -DKAVRIX_RUBY=ON -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 $flags" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 $flags"
run_suite tsan thread_tests threads -DKAVRIX_SANITIZE=thread -DKAVRIX_FUZZ=OFF -DKAVRIX_BENCH=OFF \
    -DKAVRIX_RUBY=OFF -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 $flags" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 $flags"
echo "==== all tests passed in $((SECONDS - start)) s"
