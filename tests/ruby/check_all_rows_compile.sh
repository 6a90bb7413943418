#!/usr/bin/env bash
# Compiles the wrapper of every row of the module function table, and the
# hand-written rules, against a header that declares all their routines: a row that
# does not compile fails here, not on the day its routine is added to kavrix.h.
#   check_all_rows_compile.sh PYTHON GENERATOR TABLE SRC_DIR COMPILER [FLAGS...]
set -euo pipefail
python=$1 generator=$2 table=$3 src=$4 compiler=$5
shift 5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$python" "$generator" --mock-header "$table" "$work/kavrix.h"
"$python" "$generator" "$table" "$work/kavrix.h" "$work/generated/ruby" 4 2> "$work/generator.log"
rows=$(grep -c -E '^[a-z0-9]+/[0-9]+ ' "$table")
if ! grep -q "^registered $rows of $rows " "$work/generated/ruby/module_functions.report"; then
    echo "not every row matches the header made from its own line:"
    cat "$work/generated/ruby/module_functions.report" "$work/generator.log"
    exit 1
fi
printf '%s\n' "$work"/generated/ruby/*.cpp "$src/ruby/special_rules.cpp" "$src/ruby/callbacks.cpp" |
    xargs -P 2 -I{} "$compiler" -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Wshadow \
        -Wformat=2 -Wvla -Werror -DKAVRIX_BUILDING -I"$work" -I"$work/generated" -I"$src" "$@" {}
echo "all $rows module functions compile"
