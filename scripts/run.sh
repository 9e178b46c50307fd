#!/usr/bin/env bash
# Sets up and builds everything, then runs the main job on the built module:
# the embedded drum pattern through the built Quillet.vst3 with the "Snare"
# program, written to out/snare.wav with a plot in out/snare.png.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${QUILLET_BUILD_DIR:-$root/build}"

"$here/setup.sh"

mkdir -p "$root/out" && "$build/tools/quillet-host/quillet-host" render --program Snare --out "$root/out/snare.wav" --plot "$root/out/snare.png"
