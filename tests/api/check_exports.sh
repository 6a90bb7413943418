#!/usr/bin/env bash
# Every routine declared in the public header must be marked KAVRIX_API and
# exported by the shared library, and the library must export nothing else
# that looks like a routine of ours.
set -euo pipefail
header=$1
library=$2

declared=$(sed -n '/^extern "C" {/,/^}/p' "$header" | grep -E '^[A-Za-z_].*\(.*\);' || true)
unmarked=$(printf '%s\n' "$declared" | grep -v '^KAVRIX_API ' || true)
if [ -n "$unmarked" ]; then
    echo "declarations without KAVRIX_API:"; echo "$unmarked"; exit 1
fi
names=$(printf '%s\n' "$declared" | sed -E 's/^[^(]*[ *]([A-Za-z_][A-Za-z0-9_]*)\(.*/\1/' | sort -u)
exported=$(nm -D --defined-only "$library" | awk '$2 ~ /^[TW]$/ {print $3}' | sort -u)
missing=$(comm -23 <(printf '%s\n' "$names") <(printf '%s\n' "$exported"))
if [ -n "$missing" ]; then
    echo "declared but not exported:"; echo "$missing"; exit 1
fi
extra=$(comm -13 <(printf '%s\n' "$names") <(printf '%s\n' "$exported") \
        | grep -v -E '^(_init|_fini|Init_kavrix|kav_[a-z0-9]+)$' || true)
if [ -n "$extra" ]; then
    echo "exported but not declared in the header:"; echo "$extra"; exit 1
fi
echo "$(printf '%s\n' "$names" | wc -l) routines declared and exported"
