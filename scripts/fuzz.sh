#!/usr/bin/env bash
# Runs every fuzzer of the sanitizer build for the given number of seconds each (default 600),
# one after the other, and prints executions and findings per target.
#
#   scripts/fuzz.sh [seconds] [target...]
#
# ORB_FUZZ_BUILD names the build folder (default build-sanitize, configured with
# -DORB_SANITIZE=ON and built). Each target keeps its corpus in <build>/fuzz-corpus/<target>
# (grown from run to run, seeded from the target's seed folder) and writes what it finds to
# <build>/fuzz-findings/<target>/. A finding does not end the run: the target goes on in
# libFuzzer's fork mode (one job at a time) until its time is up.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
shift || true
build=${ORB_FUZZ_BUILD:-build-sanitize}
[[ "$build" = /* ]] || build="$root/$build"
seed=${ORB_FUZZ_SEED:-1}
if [[ ! -d "$build/fuzzers" ]]; then
    echo "no fuzzers in $build (configure with -DORB_SANITIZE=ON and build first)" >&2
    exit 2
fi

confs=()
if (($# > 0)); then
    for t in "$@"; do confs+=("$build/fuzzers/$t.conf"); done
else
    confs=("$build"/fuzzers/*.conf)
fi

table=$(mktemp)
trap 'rm -f "$table"' EXIT
status=0
for conf in "${confs[@]}"; do
    # shellcheck source=/dev/null
    source "$conf"
    if [[ ! -x "$fuzzer" ]]; then
        echo "$name: not built ($fuzzer)" >&2
        status=1
        continue
    fi
    corpus="$build/fuzz-corpus/$name"
    findings="$build/fuzz-findings/$name"
    log="$build/fuzz-logs/$name.log"
    mkdir -p "$corpus" "$findings" "$(dirname "$log")"
    dirs=("$corpus")
    if [[ -n "$seeds" && -d "$seeds" ]]; then dirs+=("$seeds"); fi
    before=$(find "$findings" -type f | wc -l)
    echo "== $name: ${seconds}s" >&2
    start=$(date +%s)
    "$fuzzer" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -seed="$seed" \
        -max_total_time="$seconds" -max_len="$max_len" -timeout="$timeout" -rss_limit_mb=2048 \
        -artifact_prefix="$findings/" "${dirs[@]}" >"$log" 2>&1 || true
    elapsed=$(($(date +%s) - start))
    after=$(find "$findings" -type f | wc -l)
    # The last progress line of fork mode: "#<execs>: cov: <n> ... oom/timeout/crash: a/b/c ..."
    last=$(grep -E '^#[0-9]+: ' "$log" | tail -n 1 || true)
    execs=$(sed -nE 's/^#([0-9]+): .*/\1/p' <<<"$last")
    otc=$(sed -nE 's/.* oom\/timeout\/crash: ([0-9]+\/[0-9]+\/[0-9]+).*/\1/p' <<<"$last")
    cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$last")
    rate='?'
    if [[ -n "$execs" ]] && ((elapsed > 0)); then rate=$((execs / elapsed)); fi
    corp=$(find "$corpus" -type f | wc -l)
    printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$name" "${elapsed}s" "${execs:-?}" "$rate" "${cov:-?}" \
        "$corp" "${otc:-?}" "$((after - before))" >>"$table"
    if ((after > before)); then status=1; fi
done

{
    printf 'target\ttime\texecutions\texec/s\tcoverage\tcorpus\toom/timeout/crash\tnew findings\n'
    cat "$table"
} | column -t -s $'\t'
echo "findings: $build/fuzz-findings/<target>/, logs: $build/fuzz-logs/" >&2
exit $status
