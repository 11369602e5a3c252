#!/usr/bin/env bash
# Configures (once) and builds one build folder: build.sh <folder> [cmake options] [--target <t>]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
dir=$1; shift
opts=() targets=()
while (($#)); do
    if [[ $1 == --target ]]; then targets+=("$2"); shift 2; else opts+=("$1"); shift; fi
done
if [[ ! -f "$dir/build.ninja" ]]; then
    cmake -S . -B "$dir" -G Ninja "${opts[@]}"
fi
if ((${#targets[@]})); then
    cmake --build "$dir" -j "${ORB_JOBS:-2}" --target "${targets[@]}"
else
    cmake --build "$dir" -j "${ORB_JOBS:-2}"
fi
