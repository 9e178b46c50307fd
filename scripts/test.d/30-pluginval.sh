#!/usr/bin/env bash
# pluginval, the conformance tool JUCE plug-ins are checked with in CI, on the
# bundle that setup.sh built into ./build, in three runs:
#
#   1. strictness 10 with its editor tests, on an Xvfb display, fixed seed;
#   2. the same tests in random order, ten times over (--repeat 10 --randomise);
#   3. the random order again without the editor tests: without an editor the
#      plug-in's wrapper keeps a message thread of its own on Linux, the case
#      in which a program chosen by the host once changed the parameters
#      behind its back.
#
# tests/pluginval/pluginval_log.py reads each log: only the tool's own known
# failures pass (the wrapper's program parameter, which the state does not
# carry, and a stepped parameter read back as the step it holds); anything
# else fails the suite, as does a crash, a time-out or an incomplete run.
# A random-order run that fails only on values its state restoration did not
# give back is made once more with the same seed, and must pass then: JUCE's
# VST3 hosting, which pluginval uses, races with the plug-in's wrapper and
# shows such a mismatch about once in several hundred repetitions (see the
# README); a fault of the plug-in's own shows in most of them.
#
#   QUILLET_PLUGINVAL       the pluginval executable; by default the shared
#                           tools' ../shared/tools/pluginval/pluginval beside
#                           the repository. When the default is missing (a
#                           clone without the shared tools) the suite says so
#                           and is skipped; a path that is set explicitly
#                           must exist.
#   QUILLET_PLUGINVAL_SEED  the tests' random seed (0x7151 by default).
#
# Logs go to build/pluginval/. Prints the wall time of each run.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${QUILLET_BUILD_DIR:-$root/build}"
bundle="$build/source/Quillet_artefacts/Release/VST3/Quillet.vst3"
logs="$build/pluginval"
seed="${QUILLET_PLUGINVAL_SEED:-0x7151}"
repeats=10
checker="$root/tests/pluginval/pluginval_log.py"

if [[ -n "${QUILLET_PLUGINVAL:-}" ]]; then
    pluginval="$QUILLET_PLUGINVAL"

    if [[ ! -x "$pluginval" ]]; then
        echo "pluginval: QUILLET_PLUGINVAL=$pluginval is not an executable" >&2
        exit 1
    fi
else
    pluginval="$(cd "$root/.." && pwd)/shared/tools/pluginval/pluginval"

    if [[ ! -x "$pluginval" ]]; then
        echo "pluginval: not found at $pluginval; suite skipped (set QUILLET_PLUGINVAL to run it)"
        exit 0
    fi
fi

if [[ ! -d "$bundle" ]]; then
    echo "pluginval: no bundle at $bundle (run scripts/setup.sh first)" >&2
    exit 1
fi

mkdir -p "$logs"

# The editor tests must not touch a real user's settings.
scratch_home="$(mktemp -d)"
trap 'rm -rf "$scratch_home"' EXIT

# pluginval also takes its options from the environment (SKIP_GUI_TESTS=1 and
# so on); only the command line below may decide them.
pluginval_variables=(VALIDATE SAMPLE_RATES BLOCK_SIZES RANDOM_SEED DATA_FILE STRICTNESS_LEVEL
                     TIMEOUT_MS REPEAT RANDOMISE SKIP_GUI_TESTS DISABLED_TESTS VST3VALIDATOR
                     OUTPUT_DIR OUTPUT_FILENAME VERBOSE)
unset_variables=()
for variable in "${pluginval_variables[@]}"; do
    unset_variables+=(-u "$variable")
done

# attempt <log> <restoration runs> <pluginval options>...: runs pluginval on
# the bundle into <log> and checks it; returns the checker's status. Every
# run has an X display, as JUCE's windowing wants one even without editor
# tests.
attempt()
{
    local log="$1" runs="$2"
    shift 2
    local status=0

    env "${unset_variables[@]}" HOME="$scratch_home" \
        xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$pluginval" --strictness-level 10 --verbose --random-seed "$seed" "$@" \
        --validate "$bundle" >"$log" 2>&1 || status=$?

    python3 "$checker" "$log" "$status" "$runs"
}

# run <name> <restoration runs> <retries> <pluginval options>...: one attempt
# into build/pluginval/<name>.log, and, when <retries> is 1 and it failed only
# on restored values, one more into <name>-again.log.
run()
{
    local name="$1" runs="$2" retries="$3"
    shift 3
    local started=$SECONDS status=0

    attempt "$logs/$name.log" "$runs" "$@" || status=$?

    if [[ $status -eq 3 && $retries -eq 1 ]]; then
        echo "pluginval: $name: only restored values differed; once more with the same seed" >&2
        status=0
        attempt "$logs/$name-again.log" "$runs" "$@" || status=$?
    fi

    echo "-- $name: $((SECONDS - started)) s"

    if [[ $status -ne 0 ]]; then
        echo "pluginval: $name failed (logs: $logs/$name*.log)" >&2
        return 1
    fi
}

# Every run is made and checked, so that one log shows all that failed.
failed=0
run in-order 1 0 || failed=1
run random-order "$repeats" 1 --repeat "$repeats" --randomise || failed=1
run random-order-without-editor "$repeats" 1 --repeat "$repeats" --randomise --skip-gui-tests || failed=1
exit "$failed"
