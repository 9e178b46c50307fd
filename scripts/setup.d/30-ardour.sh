# Sourced by setup.sh: Debian's Ardour 7 for the DAW test, which runs its
# headless Lua session tool (ardour7-lua) with the Dummy audio backend.
# Without recommends: the video timeline and its tools are not needed.
if [[ "${QUILLET_SKIP_INSTALL:-0}" != 1 ]] && ! command -v ardour7-lua >/dev/null 2>&1; then
    if [[ $(id -u) -ne 0 ]]; then
        echo "setup: Ardour 7 (ardour7-lua) is missing; run as root to install it" >&2
        exit 1
    fi

    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends ardour
fi
