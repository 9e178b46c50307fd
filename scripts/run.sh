#!/usr/bin/env bash
# Sets up and builds everything, then runs the main job on the built module:
# the embedded drum pattern through the built Quillet.vst3 with the "Snare"
# program, written to out/snare.wav with a plot in out/snare.png, and a
# screenshot of the plug-in's editor with the same program, opened as a host
# opens it while the pattern plays, in out/editor.png.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${QUILLET_BUILD_DIR:-$root/build}"
host="$build/tools/quillet-host/quillet-host"

"$here/setup.sh"

mkdir -p "$root/out" && "$host" render --program Snare --out "$root/out/snare.wav" --plot "$root/out/snare.png"

# The editor needs an X display; without one it gets a virtual one of its own.
editor=("$host" editor --program Snare --screenshot "$root/out/editor.png")
if [[ -n "${DISPLAY:-}" ]]; then
    "${editor[@]}"
else
    xvfb-run -a -s "-screen 0 1280x1024x24" "${editor[@]}"
fi
