#!/usr/bin/env bash
# Sets up and builds everything, then runs every test suite: the unit and host
# tests of the main build, then each extra suite in scripts/test.d (sanitizer
# builds, fuzzing, other architectures), in name order.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${QUILLET_BUILD_DIR:-$root/build}"

"$here/setup.sh"

for suite in "$here"/test.d/*.sh; do
    [[ -e "$suite" ]] || continue
    echo "== $(basename "$suite" .sh)"
    bash "$suite"
done

# The main suite last, so that its summary closes the output.
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
