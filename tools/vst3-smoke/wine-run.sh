#!/bin/sh
# Runs a command for the Windows smoke tests: wine in a throw-away prefix,
# silent, with crashes ending the program instead of waiting in wine's
# debugger, on a private X display for the windows that JUCE and the editor
# open (display-run.sh).
#
#   wine-run.sh PREFIX COMMAND [ARGUMENT...]
set -eu

export WINEPREFIX="$1"
shift
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"

exec "$(dirname "$0")/display-run.sh" "$@"
