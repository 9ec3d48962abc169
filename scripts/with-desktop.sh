#!/usr/bin/env bash
# Runs a command on a virtual X display with a window manager, unless a display
# is already there. JUCE needs a window manager: on a bare X server it asks for
# atoms that only a window manager provides and the process exits.
set -euo pipefail

if [ -n "${DISPLAY:-}" ] && xdpyinfo > /dev/null 2>&1; then
    exec "$@"
fi

display_number=99
while [ -e "/tmp/.X${display_number}-lock" ]; do display_number=$((display_number + 1)); done
export DISPLAY=":${display_number}"

Xvfb "$DISPLAY" -screen 0 1920x1600x24 -nolisten tcp > /dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $wm_pid $xvfb_pid 2>/dev/null || true' EXIT

for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display_number}" ] && break; sleep 0.1; done
matchbox-window-manager -use_titlebar no > /dev/null 2>&1 &
wm_pid=$!
sleep 0.5

"$@"
