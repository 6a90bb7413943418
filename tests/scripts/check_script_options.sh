#!/usr/bin/env bash
# The README's scripts answer --help and refuse unknown options before they
# install or build anything, and the demo makes its output folder, with its
# parents, before the build. Each script runs from a copy of scripts/ with
# stand-ins for the package tools and CMake first in PATH: a stand-in notes
# that it ran and fails, so that nothing is installed or built here.
#   check_script_options.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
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

# run SCRIPT EXPECTED_STATUS OUTPUT_PATTERN ARGUMENTS...
run() {
    local script=$1 expected=$2 pattern=$3
    shift 3
    rm -f "$work/ran"
    local status=0
    output=$(cd "$work" && "$work/checkout/scripts/$script" "$@" 2>&1) || status=$?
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

# A folder whose parents are missing is made before the build, which the
# stand-in cmake then stops.
rm -f "$work/ran"
status=0
(cd "$work" && "$work/checkout/scripts/demo.sh" "$work/deep/er/plots" > "$work/demo.out" 2>&1) || status=$?
if [ ! -d "$work/deep/er/plots" ]; then
    echo "FAIL: demo.sh did not make its folder with its parents"; cat "$work/demo.out"
    failures=$((failures + 1))
fi
# A folder that cannot be made stops the script before anything runs, with
# the reason.
touch "$work/file"
run demo.sh 1 "Not a directory" "$work/file/plots"

[ "$failures" -eq 0 ] || exit 1
echo "scripts: options and the demo folder checked"
