#!/usr/bin/env bash
# Smoke run of a libFuzzer target described by <build>/fuzzers/<name>.conf (written by
# orb_fuzzer): a fixed seed and a fixed number of inputs, so every run tries the same ones.
# Usage: fuzz-smoke.sh <conf> <working corpus folder>
set -euo pipefail
conf=$1 work=$2
# shellcheck source=/dev/null
source "$conf"
rm -rf "$work"
mkdir -p "$work"
if [[ -n "$seeds" && -d "$seeds" ]]; then cp -r "$seeds"/. "$work"/; fi
exec "$fuzzer" -seed=1 -runs="$smoke_runs" -max_total_time="$smoke_seconds" -max_len="$max_len" \
    -timeout="$timeout" -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/../$name-" "$work"
