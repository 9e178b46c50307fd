#!/usr/bin/env bash
# Installs everything a fresh Debian 12 machine needs, then configures and
# builds the plug-in, the tools and the tests. Safe to run again.
#
#   scripts/setup.sh            install (when root), configure and build
#   QUILLET_SKIP_INSTALL=1 ...  skip the package step
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${QUILLET_BUILD_DIR:-$root/build}"

# Debian packages: compilers and build tools, JUCE with the libraries it uses
# (its CMake package does not fail when one is missing), the command-line
# parser of quillet-host, the test and benchmark frameworks, an X server for
# tests that need a display, and xdotool, with which the window tests click.
packages=(
    build-essential cmake ninja-build pkg-config git
    juce-modules-source libjuce-doc
    libfreetype-dev libfontconfig1-dev libasound2-dev
    libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev libxcomposite-dev
    libgl-dev libpng-dev libjpeg-dev zlib1g-dev
    libcli11-dev
    googletest libgtest-dev libbenchmark-dev
    python3 python3-numpy
    xvfb xauth xdotool
)

install_packages()
{
    if [[ "${QUILLET_SKIP_INSTALL:-0}" == 1 ]]; then
        return
    fi

    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done

    if ((${#missing[@]} == 0)); then
        return
    fi

    if [[ $(id -u) -ne 0 ]]; then
        echo "setup: missing packages: ${missing[*]}; run as root to install them" >&2
        exit 1
    fi

    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

install_packages

for hook in "$here"/setup.d/*.sh; do
    [[ -e "$hook" ]] && source "$hook"
done

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$(nproc)"
