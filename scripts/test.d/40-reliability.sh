#!/usr/bin/env bash
# Reliability suites, each in a build tree of its own (cmake/Sanitizers.cmake):
#
#   build-asan  AddressSanitizer, LeakSanitizer, UndefinedBehaviorSanitizer:
#               the stress and lifecycle tests of the processor and of the
#               editor, the editor's headless tests and the state corpus
#   build-tsan  ThreadSanitizer: the stress and lifecycle tests of the
#               processor and of the editor, and the editor's headless tests
#   build-fuzz  libFuzzer: the seed corpora, then bounded fuzz runs of the
#               plug-in state (QUILLET_FUZZ_SECONDS, 60 by default) and of
#               the editor's settings file (QUILLET_SETTINGS_FUZZ_SECONDS, 30)
#
# Only the targets these need are built. Any sanitizer report fails the suite.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
jobs="$(nproc)"
fuzz_seconds="${QUILLET_FUZZ_SECONDS:-60}"
settings_fuzz_seconds="${QUILLET_SETTINGS_FUZZ_SECONDS:-30}"
# A fixed seed makes the bounded run repeatable: a machine that fails it
# fails it again with the same input. QUILLET_FUZZ_SEED=0 picks a new one.
fuzz_seed="${QUILLET_FUZZ_SEED:-1}"
started=$SECONDS

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$root/tests/fuzz/ubsan.supp"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"

# build <tree> <sanitizer> <target>...: configures with clang and builds the
# targets; the log is shown only when something fails.
build()
{
    local tree="$root/$1" sanitizer="$2"
    shift 2
    mkdir -p "$tree"
    local log="$tree/configure-and-build.log"

    if ! { cmake -S "$root" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release \
               -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
               -DQUILLET_SANITIZER="$sanitizer" -DQUILLET_BUILD_BENCHMARKS=OFF \
           && cmake --build "$tree" --parallel "$jobs" --target "$@"; } >"$log" 2>&1; then
        tail -n 60 "$log" >&2
        echo "reliability: building $(basename "$tree") failed (log: $log)" >&2
        return 1
    fi
}

step()
{
    echo "-- $* ($((SECONDS - started)) s)"
}

step "building the AddressSanitizer, ThreadSanitizer and fuzzer trees"
build build-asan address quillet-stress-tests quillet-editor-stress-tests quillet-editor-tests quillet-state-tests &
asan=$!
build build-tsan thread quillet-stress-tests quillet-editor-stress-tests quillet-editor-tests &
tsan=$!
build build-fuzz fuzzer quillet-state-fuzzer quillet-settings-fuzzer &
fuzz=$!
wait "$asan"
wait "$tsan"
wait "$fuzz"

step "AddressSanitizer and UndefinedBehaviorSanitizer"
"$root/build-asan/tests/stress/quillet-stress-tests"
"$root/build-asan/tests/stress/quillet-editor-stress-tests"
"$root/build-asan/tests/editor/quillet-editor-tests"
"$root/build-asan/tests/fuzz/quillet-state-tests"

step "ThreadSanitizer"
"$root/build-tsan/tests/stress/quillet-stress-tests"
"$root/build-tsan/tests/stress/quillet-editor-stress-tests"
"$root/build-tsan/tests/editor/quillet-editor-tests"

step "state fuzzer: seed corpus and former failures"
fuzzer="$root/build-fuzz/tests/fuzz/quillet-state-fuzzer"
log="$root/build-fuzz/fuzz-seeds.log"

if ! "$fuzzer" "$root"/tests/fuzz/corpus/* "$root"/tests/fuzz/regressions/* >"$log" 2>&1; then
    tail -n 80 "$log" >&2
    exit 1
fi

step "state fuzzer: ${fuzz_seconds} s"
scratch="$root/build-fuzz/fuzz-corpus"
artifacts="$root/build-fuzz/fuzz-artifacts"
mkdir -p "$scratch" "$artifacts"
log="$root/build-fuzz/fuzz.log"

if ! "$fuzzer" -max_total_time="$fuzz_seconds" -seed="$fuzz_seed" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -dict="$root/tests/fuzz/state.dict" -artifact_prefix="$artifacts/" \
        "$scratch" "$root/tests/fuzz/corpus" >"$log" 2>&1; then
    tail -n 80 "$log" >&2
    echo "reliability: the state fuzzer failed; the input is in $artifacts." >&2
    echo "Add it to tests/fuzz/regressions once the fault is mended." >&2
    exit 1
fi

grep -E "^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)" "$log"

step "settings fuzzer: seed corpus, then ${settings_fuzz_seconds} s"
fuzzer="$root/build-fuzz/tests/fuzz/quillet-settings-fuzzer"
scratch="$root/build-fuzz/settings-fuzz-corpus"
mkdir -p "$scratch"
log="$root/build-fuzz/settings-fuzz.log"

if ! { "$fuzzer" "$root"/tests/fuzz/settings-corpus/* \
       && "$fuzzer" -max_total_time="$settings_fuzz_seconds" -seed="$fuzz_seed" -timeout=10 -rss_limit_mb=2048 \
              -max_len=8192 -print_final_stats=1 -artifact_prefix="$artifacts/" \
              "$scratch" "$root/tests/fuzz/settings-corpus"; } >"$log" 2>&1; then
    tail -n 80 "$log" >&2
    echo "reliability: the settings fuzzer failed; the input is in $artifacts." >&2
    exit 1
fi

grep -E "^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)" "$log"
step "done"
