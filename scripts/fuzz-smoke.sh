#!/usr/bin/env bash
# Short run of a libFuzzer target: fuzzer, seed corpus folder (may be empty), working corpus, seconds.
set -euo pipefail
fuzzer=$1 seeds=${2:-} work=$3 seconds=${4:-10}
rm -rf "$work"; mkdir -p "$work"
if [[ -n "$seeds" && -d "$seeds" ]]; then cp -r "$seeds"/. "$work"/; fi
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$work"
