#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build (unit, display and
# end-to-end tests), the sanitizer build (unit tests, short fuzzer runs, and the engine's test
# application and the editor driven end to end), and the threaded parts under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/setup.sh

jobs=${ORB_JOBS:-2}
status=0
failed_parts=()

# Runs one part of the test run; a failure is remembered (with the CTest names that failed) and
# the run goes on, so the summary at the end says every part that did not pass.
part() {
    local name=$1 dir=$2
    shift 2
    local started=$SECONDS
    local ok=1
    "$@" || ok=0
    echo "== $name: $((SECONDS - started)) s" >&2
    if ((ok == 0)); then
        status=1
        local detail=""
        if [[ -n "$dir" && -f "$dir/Testing/Temporary/LastTestsFailed.log" ]]; then
            detail=" ($(cut -d: -f2 "$dir/Testing/Temporary/LastTestsFailed.log" | paste -sd' ' -))"
        fi
        failed_parts+=("$name$detail")
    fi
}

started_builds=$SECONDS
scripts/build.sh build
echo "== normal build's compile: $((SECONDS - started_builds)) s" >&2
part "normal build" build bash -c 'cd build && ctest --output-on-failure -j "$1"' _ "$jobs"

# The display tests again with Mesa's software driver taken as the hardware device, so that the
# multisampled path a graphics card runs is tested too: presentation, the engine's own frames,
# the profiler's screenshots, text, the GUI, and the editor's painting, view, checkerboard and
# grid, and tool panel (the tools' own results reach the screen as painting's do).
part "software-as-hardware GL" build bash -c 'cd build && ORB_GL_SOFTWARE_AS_HARDWARE=1 \
    ctest --output-on-failure -j "$1" \
    -R "^(graphics_e2e|graphics_window_buffer_test|graphics_pixel_test|present_e2e|profiler_e2e|font_pixel_test|gui_e2e|editor_e2e\.(Painting|View|Looks|Panel))$"' _ "$jobs"
part "software-as-hardware GL, window and input" build bash -c 'cd build && ORB_GL_SOFTWARE_AS_HARDWARE=1 \
    GTEST_FILTER="Window.*:Input.*" ctest --output-on-failure -R "^runtime_e2e$"'

# Write faults injected at every step of every writer of the user's files (the table is printed),
# and a short soak run of the editor under seeded random input (its memory curve is printed).
part "write faults" "" python3 scripts/fault-inject.py --shim build/tests/robust/fault_shim.so \
    --target build/bin/fault_target
part "soak run (short)" "" scripts/soak.sh --actions 1000 --seed 1

# The API reference from the public headers: an undocumented public item fails it.
part "API reference" "" cmake --build build --target docs

scripts/build.sh build-sanitize -DORB_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ --target orb_unit --target orb_sanitize_e2e
# The system libraries' own process-long allocations (fontconfig's font cache, reached by the
# GUI's and fonts' unit tests) are left out as for the programs; a leak through our code is not.
part "sanitizer build" build-sanitize bash -c 'cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 \
    LSAN_OPTIONS="suppressions=$(cd .. && pwd)/tests/sanitizer/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$1" -L unit' _ "$jobs"
# The real programs under AddressSanitizer (leak checking on) and UndefinedBehaviorSanitizer: the
# engine's start, run and shut-down (runtime_e2e) and the editor's end-to-end suites. Any report
# of the test or of a program it starts fails the test (tests/sanitizer/run-checked.sh).
part "sanitizer build, programs end to end" build-sanitize bash -c 'cd build-sanitize && \
    ctest --output-on-failure -j "$1" -L sanitize_e2e' _ "$jobs"

# The fuzzer over the editor's open path, with its figures.
part "open-path fuzzer" "" bash -c 'set -o pipefail; cd build-sanitize && ctest -V -R "^fuzz_open_path$" |
    grep -E "stat::|DONE|Passed|Failed"'

# ThreadSanitizer over the parts that two threads share: the request channel, the window-thread
# queue, exit events, character hand-over, the dialogs' asking/running split and the log.
scripts/build.sh build-tsan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    "-DCMAKE_CXX_FLAGS=-fsanitize=thread -fno-omit-frame-pointer" "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread" \
    --target runtime_unit --target input_unit --target dialog_unit --target log_test
export TSAN_OPTIONS=halt_on_error=1
part "ThreadSanitizer runtime_unit" "" build-tsan/bin/runtime_unit --gtest_filter='Notifier.*:WindowThreadQueue.*:ExitEvents.*:FrameStep.*'
part "ThreadSanitizer input_unit" "" build-tsan/bin/input_unit --gtest_filter='Input.*'
part "ThreadSanitizer dialog_unit" "" build-tsan/bin/dialog_unit
part "ThreadSanitizer log_test" "" build-tsan/bin/log_test --gtest_filter='*Thread*'

if ((status != 0)); then
    echo "Some tests failed:" >&2
    printf '  %s\n' "${failed_parts[@]}" >&2
fi
exit $status
