#!/usr/bin/env bash
# Runs a libFuzzer target for a few seconds on a copy of its seed corpus, in
# a temporary folder, so that neither new inputs nor findings land in the
# sources. A finding fails the test and its input is printed in hex.
# Usage: run_fuzzer.sh FUZZER SEED_FOLDER SECONDS [LONGEST_INPUT]
set -euo pipefail
fuzzer=$1 seeds=$2 seconds=$3 longest=${4:-600}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
cp "$seeds"/* "$work/corpus/"
cd "$work"
if ! "$fuzzer" -max_total_time="$seconds" -max_len="$longest" -timeout=5 -rss_limit_mb=2048 \
        -artifact_prefix="$work/" -print_final_stats=1 corpus; then
    for finding in "$work"/crash-* "$work"/timeout-* "$work"/oom-* "$work"/leak-*; do
        [ -e "$finding" ] || continue
        echo "finding $(basename "$finding"):"
        od -An -tx1 "$finding"
    done
    exit 1
fi
