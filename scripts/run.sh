#!/usr/bin/env bash
# Sets up and builds everything, then runs the main job on the built module.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${QUILLET_BUILD_DIR:-$root/build}"

"$here/setup.sh"

"$build/tools/quillet-host/quillet-host" info
