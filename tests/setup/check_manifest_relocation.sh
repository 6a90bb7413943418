#!/usr/bin/env bash
# The setup's file list of a build whose Ruby folder lies outside the prefix:
# make_setup_manifest.py runs a small install script that installs a file
# below the prefix, one into the Ruby folder outside it and one elsewhere;
# with --relocate naming the Ruby folder, the list holds the first below the
# prefix, the second in the folder below the installation directory that
# --relocate gives, and leaves the third out with a warning.
# Usage: check_manifest_relocation.sh PYTHON MANIFEST_SCRIPT CMAKE
set -euo pipefail
python=$1 script=$2 cmake=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/build" "$work/files" "$work/dist"
printf 'library' > "$work/files/libdemo.so"
printf 'extension' > "$work/files/kavrix.so"
printf 'other' > "$work/files/other.txt"
# As the build's install script does: destinations are absolute (DESTDIR is
# put before them), and the installed files are listed in the build tree.
cat > "$work/build/cmake_install.cmake" <<SCRIPT
file(INSTALL DESTINATION "/opt/prefix/lib" TYPE FILE FILES "$work/files/libdemo.so")
file(INSTALL DESTINATION "/site/ruby" TYPE FILE FILES "$work/files/kavrix.so")
file(INSTALL DESTINATION "/elsewhere" TYPE FILE FILES "$work/files/other.txt")
file(WRITE "$work/build/install_manifest.txt"
     "/opt/prefix/lib/libdemo.so\n/site/ruby/kavrix.so\n/elsewhere/other.txt\n")
SCRIPT
"$python" "$script" --cmake "$cmake" --build "$work/build" --stage "$work/stage" \
    --prefix /opt/prefix --output "$work/dist/kavrix-setup.manifest" \
    --relocate /site/ruby=lib/kavrix/ruby 2> "$work/warnings" ||
    fail "the script failed: $(cat "$work/warnings")"
lines=$(grep -v '^#' "$work/dist/kavrix-setup.manifest")
# By target, as the list is sorted.
expected=$(printf '%s\t%s\t%s\t%s\n' \
    file 9 ../stage/site/ruby/kavrix.so lib/kavrix/ruby/kavrix.so \
    file 7 ../stage/opt/prefix/lib/libdemo.so lib/libdemo.so)
[ "$lines" = "$expected" ] || fail "the list holds
$lines
instead of
$expected"
grep -q "/elsewhere/other.txt lies outside the prefix" "$work/warnings" ||
    fail "no warning for the file left out: $(cat "$work/warnings")"
echo "ok: the Ruby folder outside the prefix follows the installation directory"
