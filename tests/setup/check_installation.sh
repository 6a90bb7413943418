#!/usr/bin/env bash
# An installation by kavrix-setup checked from outside, in a folder of its own:
#   - without a display and without --unattended the setup stops at once;
#   - kavrix-setup --unattended installs the tree that cmake --install installs
#     (file for file, with the same modes; the pkg-config file and the menu
#     entry name each their own prefix), plus the settings file, and the
#     manual's docs/ folder as it is in the sources;
#   - a C program builds with pkg-config against the installation, runs on the
#     installed library and draws a map whose data the settings file alone
#     leads to (KAVRIX unset): a settings file naming an empty folder makes
#     the map files missing;
#   - Ruby loads the installed extension with RUBYLIB at the installed Ruby
#     folder, and its maps find their data the same way;
#   - the menu entry passes desktop-file-validate and opens the installed
#     manual's index, and the setup also put it where the desktop reads menu
#     entries (the data folders of the environment, pointed into the test's
#     folder here: the setup writes there whatever its directory).
# Usage: check_installation.sh SETUP_DIR BUILD_DIR TEST_DIR C_COMPILER LINKER SANITIZER_FLAGS
#                               ASAN_RUNTIME RUBY
# (C_COMPILER: the build's, whose sanitizer runtime the library needs; LINKER:
# the driver that links the C program, the C++ compiler in sanitizer builds,
# whose C++ part of the runtime the library needs too; RUBY: whether the
# build has the Ruby extension, ON or OFF)
set -euo pipefail
setup_dir=$1 build=$2 here=$3 c_compiler=$4 linker=$5 sanitizer_flags=$6 asan_runtime=$7 ruby=$8
sources=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset KAVRIX
# The menu folders of the user and of the system (for root) lie in the
# test's folder: nothing is written into the real home or /usr.
export XDG_DATA_HOME="$work/home/.local/share" XDG_DATA_DIRS="$work/system/share"
menu_folder="$XDG_DATA_HOME/applications"
[ "$(id -u)" != 0 ] || menu_folder="$XDG_DATA_DIRS/applications"
passed=0
fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "ok: $*"; passed=$((passed + 1)); }

# ---- No display, no windows: the setup says so and stops.
# The timeout turns a setup that would wait for a person into a failure
# instead of a hang; a sanitized start on a loaded machine stays well
# inside it.
status=0
DISPLAY= timeout 60 "$setup_dir/kavrix-setup" --prefix "$work/never" 2> "$work/nodisplay.log" || status=$?
[ "$status" = 1 ] || fail "without a display the setup ended with $status"
grep -q -- "--unattended" "$work/nodisplay.log" || fail "no hint at --unattended: $(cat "$work/nodisplay.log")"
[ ! -e "$work/never" ] || fail "the setup wrote without a display"
# Outputs are taken whole before grep looks at them: grep -q stops at the
# first match, and under pipefail the writer's broken pipe would fail the
# check.
help_text=$("$setup_dir/kavrix-setup" --help)
grep -q -- "--unattended" <<<"$help_text" || fail "--help does not name --unattended"
pass "without a display the setup stops and points at --unattended"

# ---- The unattended installation and cmake --install install the same tree.
"$setup_dir/kavrix-setup" --unattended --prefix "$work/setup" 2> "$work/setup.log" ||
    fail "kavrix-setup ended with $?: $(cat "$work/setup.log")"
grep -q "The installation of KAVRIX is ready" "$work/setup.log" || fail "$(cat "$work/setup.log")"
# The install script lists what it installed in the build tree; a real
# installation's list stays as it was.
listing="$build/install_manifest.txt"
[ -e "$listing" ] && cp "$listing" "$work/listing.kept"
cmake --install "$build" --prefix "$work/cmake" > /dev/null
if [ -e "$work/listing.kept" ]; then cp "$work/listing.kept" "$listing"; else rm -f "$listing"; fi

tree() { (cd "$1" && find . -mindepth 1 \( -type f -o -type l \) -printf '%m %y %P\n' | sort); }
tree "$work/setup" | grep -v ' etc/kavrix.conf$' > "$work/setup.tree"
tree "$work/cmake" > "$work/cmake.tree"
diff "$work/cmake.tree" "$work/setup.tree" || fail "the trees differ (< cmake --install, > kavrix-setup)"
templates="lib/pkgconfig/kavrix.pc share/applications/kavrix-manual.desktop"
while read -r _ type path; do
    case " $templates " in
    *" $path "*)
        diff <(sed "s|$work/cmake|PREFIX|g" "$work/cmake/$path") \
             <(sed "s|$work/setup|PREFIX|g" "$work/setup/$path") || fail "$path differs"
        grep -q "$work/setup" "$work/setup/$path" || fail "$path does not name its prefix" ;;
    *)
        if [ "$type" = l ]; then
            [ "$(readlink "$work/cmake/$path")" = "$(readlink "$work/setup/$path")" ] || fail "$path"
        else
            cmp -s "$work/cmake/$path" "$work/setup/$path" || fail "$path differs"
        fi ;;
    esac
done < "$work/cmake.tree"
grep -qx "Path=$work/setup/share/kavrix" "$work/setup/etc/kavrix.conf" || fail "the settings file"
diff -r "$sources/docs" "$work/setup/share/doc/kavrix/docs" || fail "the manual's pages"
pass "kavrix-setup installs the tree of cmake --install ($(wc -l < "$work/cmake.tree") files)"

# ---- A C program built with pkg-config against the installation.
export PKG_CONFIG_PATH="$work/setup/lib/pkgconfig"
flags=$(pkg-config --cflags --libs kavrix)
[[ " $flags " == *" -I$work/setup/include "* && " $flags " == *" -L$work/setup/lib "* ]] ||
    fail "pkg-config gives $flags"
compile_flags=$(pkg-config --cflags kavrix) link_flags=$(pkg-config --libs kavrix)
# shellcheck disable=SC2086  # the flags are words
"$c_compiler" $sanitizer_flags $compile_flags -c -o "$work/installed_map.o" "$here/installed_map.c"
# shellcheck disable=SC2086
"$linker" $sanitizer_flags -o "$work/installed_map" "$work/installed_map.o" $link_flags
export LD_LIBRARY_PATH="$work/setup/lib"
loaded=$(ldd "$work/installed_map")
grep -q "$work/setup/lib/libkavrix.so.11" <<<"$loaded" ||
    { echo "$loaded"; fail "the program does not load the installed library"; }
# Draws the map with the settings file naming the installation's library
# directory, then an empty folder, whose missing map file must be named.
check_map_through_settings() {
    local what=$1 draw=$2
    (cd "$work" && eval "$draw" > "$work/map.log" 2>&1) || fail "$what ended with $?: $(cat "$work/map.log")"
    ! grep -q Warning "$work/map.log" || fail "$what warned: $(cat "$work/map.log")"
    sed -i "s|^Path=.*|Path=$work/empty|" "$work/setup/etc/kavrix.conf"
    (cd "$work" && eval "$draw" > "$work/nomap.log" 2>&1) || true
    sed -i "s|^Path=.*|Path=$work/setup/share/kavrix|" "$work/setup/etc/kavrix.conf"
    grep -q "Warning 36: File error in world!   ($work/empty/map/map1.dat)" "$work/nomap.log" ||
        fail "$what: an empty library directory in the settings went unnoticed: $(cat "$work/nomap.log")"
}
mkdir "$work/empty"
check_map_through_settings "the C program" "./installed_map map.ps"
pass "a C program built with pkg-config draws a map from the data the settings file names"

# ---- Ruby loads the installed extension.
if [ "$ruby" = ON ]; then
    # The folder that the final message's command, pasted into a shell
    # without RUBYLIB, sets.
    ruby_line=$(grep '^export RUBYLIB=' "$work/setup.log" || true)
    ruby_dir=$(unset RUBYLIB; eval "$ruby_line"; printf '%s' "${RUBYLIB:-}")
    [ -n "$ruby_dir" ] && [ -f "$ruby_dir/kavrix.so" ] || fail "no Ruby folder in $(cat "$work/setup.log")"
    ruby_env=(RUBYLIB="$ruby_dir")
    if [ -n "$asan_runtime" ]; then
        ruby_env+=(LD_PRELOAD="$asan_runtime" ASAN_OPTIONS=detect_leaks=0)
    fi
    cat > "$work/map.rb" <<'RUBY'
require "kavrix"
loaded = $LOADED_FEATURES.grep(/kavrix\.so\z/)
abort "loaded #{loaded}" unless loaded == [File.join(ARGV[0], "kavrix.so")]
Kavrix.metafl("PS")
Kavrix.setfil("ruby_map.ps")
Kavrix.kavini
Kavrix.errmod("PROT", "OFF")
Kavrix.grafmp(-180.0, 180.0, -180.0, 90.0, -90.0, 90.0, -90.0, 30.0)
Kavrix.world
Kavrix.endgrf
Kavrix.kavfin
RUBY
    check_map_through_settings "Ruby" 'env "${ruby_env[@]}" ruby map.rb "$ruby_dir"'
    pass "Ruby loads the installed extension, whose maps find their data the same way"
fi

# ---- The menu entry is one that desktops read, and opens the installed manual;
# the one in the menu folder, which the final message names, is the same.
entry="$work/setup/share/applications/kavrix-manual.desktop"
opens=$(sed -n 's/^Exec=xdg-open //p' "$entry")
[ "$opens" = "$work/setup/share/doc/kavrix/docs/index.md" ] ||
    fail "the menu entry opens '$opens', not the installed manual's index"
[ -f "$opens" ] || fail "the manual's index $opens is not installed"
pass "the menu entry opens the installed manual's index"
menu_entry="$menu_folder/kavrix-manual.desktop"
cmp -s "$entry" "$menu_entry" || fail "no menu entry in the menu folder $menu_folder"
grep -qx "$menu_entry" "$work/setup.log" || fail "the final message does not name $menu_entry"
pass "the menu entry is in the menu folder the desktop reads"
if command -v desktop-file-validate > /dev/null; then
    desktop-file-validate "$entry" ||
        fail "the menu entry does not validate"
    pass "the menu entry validates"
fi
echo "$passed passed, 0 failed"
