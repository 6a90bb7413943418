#!/usr/bin/env bash
# Builds Kavrix and runs every test, warnings as errors in every build:
# - the whole tree (library, tests, examples, benchmarks, Ruby extension)
#   compiled with the system GCC, which runs nothing, so that the code holds
#   to both compilers;
# - a build of clang under AddressSanitizer and UndefinedBehaviorSanitizer
#   that runs every test (the benchmarks are only compiled there), its library
#   compiled with libFuzzer's coverage too, so that the fuzz targets link the
#   same objects as the other tests;
# - the thread tests once more under ThreadSanitizer, in a clang build of
#   only what they need.
# Every test program runs as a few CTest tests, each a share of its cases
# (KAVRIX_TEST_SHARDS), so that not every case starts a sanitized program.
# The builds share the map data through the map data cache of the
# checkout's build folder.
set -euo pipefail
usage="usage: scripts/test.sh
Installs the Debian packages the tests need, builds Kavrix and runs every
test (half an hour or more on two cores). It takes no options."
for argument in "$@"; do
    case "$argument" in
        -h | --help) echo "$usage"; exit 0 ;;
        *) echo "scripts/test.sh: unknown argument '$argument'" >&2; echo "$usage" >&2; exit 2 ;;
    esac
done
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
shards=4
"$root/scripts/install-deps.sh" --tests

start=$SECONDS

# Sanitizer reports need lines, not the debugger's full information, which
# costs compile and link time; lld links the large test programs faster.
flags="-gline-tables-only -DNDEBUG"
common=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVRIX_WERROR=ON
        -DKAVRIX_TEST_SHARDS=$shards)
for kind in EXE SHARED MODULE; do common+=(-DCMAKE_${kind}_LINKER_FLAGS=-fuse-ld=lld); done
clang=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)

# build_tree NAME TARGET CMAKE_ARGUMENTS...: TARGET may be empty (all).
build_tree() {
    local name=$1 target=$2
    shift 2
    local dir="$root/build/test-$name" start=$SECONDS
    echo "==== $name build"
    cmake -S "$root" -B "$dir" "${common[@]}" "$@" > /dev/null
    cmake --build "$dir" -j "$jobs" ${target:+--target "$target"}
    echo "==== $name build: $((SECONDS - start)) s"
}

# run_suite NAME TARGET LABEL CMAKE_ARGUMENTS...: TARGET and LABEL may be empty (all).
run_suite() {
    local name=$1 target=$2 label=$3
    shift 3
    local dir="$root/build/test-$name" start=$SECONDS
    build_tree "$name" "$target" "$@"
    echo "==== $name tests"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" ${label:+-L "$label"}
    echo "==== $name suite: $((SECONDS - start)) s"
}

# GCC's checks that depend on optimisation run at the development build's
# -O2; the debugger's information only costs time here.
build_tree gcc "" -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ -DKAVRIX_BENCH=ON \
    -DKAVRIX_RUBY=ON -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1
run_suite asan "" "" "${clang[@]}" -DKAVRIX_SANITIZE=address -DKAVRIX_FUZZ=ON -DKAVRIX_BENCH=ON \
    -DKAVRIX_RUBY=ON -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 $flags" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 $flags"
run_suite tsan thread_tests threads "${clang[@]}" -DKAVRIX_SANITIZE=thread -DKAVRIX_FUZZ=OFF -DKAVRIX_BENCH=OFF \
    -DKAVRIX_RUBY=OFF -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 $flags" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 $flags"
echo "==== all tests passed in $((SECONDS - start)) s"
