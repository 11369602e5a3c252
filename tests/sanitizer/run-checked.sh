#!/usr/bin/env bash
# Runs a test of the sanitizer build: the test program and every program it starts (the engine's
# test application, the editor, the helpers) write their AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer reports into files of a folder of this run's own, and the run fails
# when any report was written, whatever the test itself concluded. A report on a child's standard
# error alone could be read by nobody: the tests keep or drop that stream as they need.
#   run-checked.sh <command> [arguments...]
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
reports=$(mktemp -d "${TMPDIR:-/tmp}/orb-sanitizer-reports.XXXXXX")
trap 'rm -rf "$reports"' EXIT

# Options given from outside come first, so that the report files and the suppressions hold.
# Every sanitizer of a process writes to the same file (report.<program>.<pid>).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1:log_path=$reports/report:log_exe_name=1"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}print_stacktrace=1:log_path=$reports/report:log_exe_name=1"

"$@"
status=$?

shopt -s nullglob
found=("$reports"/*)
if ((${#found[@]})); then
    for report in "${found[@]}"; do
        echo "==== sanitizer report: $(basename "$report") ====" >&2
        cat "$report" >&2
    done
    echo "run-checked.sh: ${#found[@]} sanitizer report(s) written during the run: the test fails" >&2
    ((status == 0)) && status=1
fi
exit $status
