#!/bin/sh
# Runs a command for the smoke tests that open the editor: on a private X
# display, with HOME at a fresh temporary folder so that neither the editor
# nor wine reads or writes a real user's files.
#
#   display-run.sh COMMAND [ARGUMENT...]
set -eu

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

HOME="$home" xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" "$@"
