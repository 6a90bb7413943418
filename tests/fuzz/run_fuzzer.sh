#!/usr/bin/env bash
# Runs a libFuzzer target for a few seconds on a copy of its seed corpus, in
# a temporary folder, so that neither new inputs nor findings land in the
# sources. A finding fails the test and its input is printed in hex.
# Usage: run_fuzzer.sh FUZZER SEEDS SECONDS [MAX_LEN]
# SEEDS is a folder or file, or several joined by ":"; MAX_LEN (600 unless
# given) is the longest input tried, and must hold the largest seed.
set -euo pipefail
fuzzer=$1 seeds=$2 seconds=$3 max_len=${4:-600}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
IFS=: read -ra sources <<< "$seeds"
for source in "${sources[@]}"; do
    if [ -d "$source" ]; then cp "$source"/* "$work/corpus/"; else cp "$source" "$work/corpus/"; fi
done
cd "$work"
# An input counts as hanging after a minute: the fuzzer's clock is the wall
# clock, and a sanitized reader on a loaded machine may take seconds over
# an input that takes milliseconds on an idle one.
if ! "$fuzzer" -max_total_time="$seconds" -max_len="$max_len" -timeout=60 -rss_limit_mb=2048 \
        -artifact_prefix="$work/" -print_final_stats=1 corpus; then
    for finding in "$work"/crash-* "$work"/timeout-* "$work"/oom-* "$work"/leak-*; do
        [ -e "$finding" ] || continue
        echo "finding $(basename "$finding") ($(stat -c %s "$finding") bytes), first 4096:"
        head -c 4096 "$finding" | od -An -tx1
    done
    exit 1
fi
