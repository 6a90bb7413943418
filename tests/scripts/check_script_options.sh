#!/usr/bin/env bash
# The README's scripts answer --help and refuse unknown arguments, each of
# them, before they install or build anything, and the demo makes its output
# folder, with its parents, and checks that it can write into it before the
# build. Each script runs from a copy of scripts/ with stand-ins for the
# package tools and CMake first in PATH: a stand-in notes that it ran and
# fails, so that nothing is installed or built here. The demo program says
# why it cannot write its plots, the README's build of a C program without
# installing works in a checkout whose path holds a space, and what the demo
# builds leads to the setup program that the README's Installing section
# runs.
#   check_script_options.sh SOURCE_DIR DEMO_PROGRAM BUILD_DIR GENERATOR MAKE_PROGRAM
set -euo pipefail
source_dir=$1 demo_program=$2 build_dir=$3 generator=$4 make_program=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/checkout" "$work/bin"
cp -r "$source_dir/scripts" "$work/checkout/"
for tool in apt-get dpkg-query cmake ctest ninja ldconfig; do
    printf '#!/bin/sh\necho "%s $*" >> "%s/ran"\nexit 1\n' "$tool" "$work" > "$work/bin/$tool"
    chmod +x "$work/bin/$tool"
done
export PATH="$work/bin:$PATH"
failures=0

# read_only FOLDER COMMAND...: runs the command where the folder cannot be
# written into: for root, whom no mode stops, through a read-only view of it
# in a mount namespace of the command's own; for others, the folder without
# its write rights.
read_only() {
    local folder=$1
    shift
    if [ "$(id -u)" = 0 ]; then
        unshare --mount -- bash -c \
            'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && shift && exec "$@"' \
            _ "$folder" "$@"
    else
        chmod a-w "$folder"
        local status=0
        "$@" || status=$?
        chmod u+w "$folder"
        return "$status"
    fi
}

# run SCRIPT EXPECTED_STATUS OUTPUT_PATTERN ARGUMENTS...
# (with the command words of the array `through` before the script)
through=()
run() {
    local script=$1 expected=$2 pattern=$3
    shift 3
    rm -f "$work/ran"
    local status=0
    output=$(cd "$work" && "${through[@]}" "$work/checkout/scripts/$script" "$@" 2>&1) || status=$?
    if [ "$status" -ne "$expected" ]; then
        echo "FAIL: $script $*: status $status, expected $expected"; echo "$output"
        failures=$((failures + 1))
    elif ! grep -q -- "$pattern" <<<"$output"; then
        echo "FAIL: $script $*: no '$pattern' in:"; echo "$output"
        failures=$((failures + 1))
    elif [ -e "$work/ran" ]; then
        echo "FAIL: $script $*: ran $(cat "$work/ran")"
        failures=$((failures + 1))
    fi
}

for script in test.sh demo.sh install.sh; do
    run "$script" 0 "^usage: scripts/$script" --help
    run "$script" 0 "^usage: scripts/$script" -h
    run "$script" 2 "unknown" --bogus
done
run test.sh 2 "unknown argument 'now'" now
run install.sh 2 "unknown argument '/opt'" /opt
run demo.sh 2 "one folder at most" a b
# Every argument is looked at, not only the first.
run test.sh 2 "unknown argument ''" "" --help
run install.sh 2 "unknown argument ''" "" now
run install-deps.sh 2 "unknown argument ''" "" --tests
run install-deps.sh 2 "unknown argument 'now'" --tests now
run demo.sh 2 "the folder is empty" ""

# A folder whose parents are missing is made before the build, which the
# stand-in cmake then stops.
rm -f "$work/ran"
status=0
(cd "$work" && "$work/checkout/scripts/demo.sh" "$work/deep/er/plots" > "$work/demo.out" 2>&1) || status=$?
if [ ! -d "$work/deep/er/plots" ]; then
    echo "FAIL: demo.sh did not make its folder with its parents"; cat "$work/demo.out"
    failures=$((failures + 1))
fi
# A folder that cannot be made, or written into, stops the script before
# anything runs, with the reason; the demo program says why it cannot write.
touch "$work/file"
run demo.sh 1 "Not a directory" "$work/file/plots"
mkdir "$work/fixed"
reason="Permission denied"
[ "$(id -u)" != 0 ] || reason="Read-only file system"
through=(read_only "$work/fixed")
run demo.sh 1 "^scripts/demo.sh: cannot write into $work/fixed: $reason$" "$work/fixed"
through=()
status=0
output=$(read_only "$work/fixed" "$demo_program" "$work/fixed" 2>&1) || status=$?
if [ "$status" -ne 1 ] || ! grep -qx "Kavrix demo: cannot write into $work/fixed: $reason" <<<"$output"; then
    echo "FAIL: the demo in a folder it cannot write into: status $status"; echo "$output"
    failures=$((failures + 1))
fi

# The README's build of a C program without installing, in a checkout whose
# path holds a space, with a stand-in compiler that keeps its arguments one
# a line and makes a program that prints the library directory it is given.
checkout="$work/a checkout"
mkdir -p "$checkout" "$work/compiler"
cat > "$work/compiler/cc" <<'STANDIN'
#!/bin/sh
printf '%s\n' "$@" > cc.arguments
while [ "$1" != -o ]; do shift; done
printf '#!/bin/sh\necho "$KAVRIX"\n' > "$2"
chmod +x "$2"
STANDIN
chmod +x "$work/compiler/cc"
readme_build=$(awk '
    /^```sh$/ { inside = 1; text = ""; next }
    /^```$/ { if (inside && text ~ /-lkavrix/ && text !~ /pkg-config/) printf "%s", text; inside = 0; next }
    inside { text = text $0 "\n" }' "$source_dir/README.md")
status=0
output=$(cd "$checkout" && PATH="$work/compiler:$PATH" bash -c "$readme_build" 2>&1) || status=$?
for argument in "-I$checkout/include" "-L$checkout/build/release/src" \
                "-Wl,-rpath,$checkout/build/release/src"; do
    grep -qxF -- "$argument" "$checkout/cc.arguments" 2>/dev/null || {
        echo "FAIL: the README's build in '$checkout' does not pass '$argument':"
        cat "$checkout/cc.arguments" 2>/dev/null || echo "$output"
        failures=$((failures + 1))
    }
done
if [ "$status" -ne 0 ] || [ "$output" != "$checkout/build/release/data" ]; then
    echo "FAIL: the README's program in '$checkout' ran with status $status: $output"
    failures=$((failures + 1))
fi

# After the demo, the README's Installing section runs the setup program from
# the build tree the demo made. The demo runs with stand-ins that find every
# package installed and note CMake's arguments, and stops at the build; the
# build graph of this tree (laid out as the demo's) then tells whether the
# targets the demo builds make the program and its file list.
mkdir -p "$work/recording"
printf '#!/bin/sh\nprintf "install ok installed"\n' > "$work/recording/dpkg-query"
printf '#!/bin/sh\necho "$*" >> "%s/cmake.arguments"\n[ "$1" != --build ]\n' "$work" \
    > "$work/recording/cmake"
chmod +x "$work/recording/dpkg-query" "$work/recording/cmake"
(cd "$work" && PATH="$work/recording:$PATH" "$work/checkout/scripts/demo.sh" "$work/demo-plots") \
    > "$work/demo.out" 2>&1 || true
install_line=$(grep -m1 -E '^build/release/setup/kavrix-setup .*--prefix' "$source_dir/README.md" || true)
setup_program=${install_line%% *}
demo_build=$(grep -m1 '^--build ' "$work/cmake.arguments" 2>/dev/null || true)
read -r -a build_words <<<"$demo_build"
targets=()
for ((i = 2; i < ${#build_words[@]}; ++i)); do
    case "${build_words[i]}" in
        --target) ;;
        -*) break ;;
        *) targets+=("${build_words[i]}") ;;
    esac
done
tree=${build_words[1]:-}
if [ -z "$install_line" ] || [ -z "$demo_build" ]; then
    echo "FAIL: no install line in the README ('$install_line') or no build in the demo:"
    cat "$work/demo.out"
    failures=$((failures + 1))
elif [ "$tree/${setup_program#build/release/}" != "$work/checkout/$setup_program" ]; then
    echo "FAIL: the demo builds $tree, the README runs $setup_program"
    failures=$((failures + 1))
elif [ "$generator" != Ninja ]; then
    echo "note: the build graph of the demo's targets is read from a Ninja tree only; not checked"
else
    commands=$("$make_program" -C "$build_dir" -t commands "${targets[@]:-all}")
    for made in " -o ${setup_program#build/release/} " \
                " --output $build_dir/${setup_program#build/release/}.manifest "; do
        grep -qF -- "$made" <<<"$commands" || {
            echo "FAIL: the demo's build (${targets[*]:-all}) does not run '$made'"
            failures=$((failures + 1))
        }
    done
fi

[ "$failures" -eq 0 ] || exit 1
echo "scripts: options, the demo folder, the README's build and its route to the setup checked"
