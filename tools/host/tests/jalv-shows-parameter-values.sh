#!/usr/bin/env bash
# Runs the built LV2 bundle in jalv's GTK host (its generic controls, not the
# plug-in's window) on a private dummy JACK server and checks, in jalv's dump
# of what the plug-in sends, that the plug-in announces the value of every
# parameter: a fresh instance its defaults, an instance started from a saved
# state the restored values. Needs a desktop.
#
# Usage: jalv-shows-parameter-values.sh BUNDLE.lv2 PLUGIN_URI
bundle=$1
uri=$2
helper="$(dirname "$0")/lv2_parameter_values.py"

source "$(dirname "$0")/jack-test-server.sh"

attempt() {
    start_jack_server || return 1

    # jalv finds the bundle through LV2_PATH alone, so no installed copy can stand in for it.
    mkdir -p "$work/lv2"
    ln -sfn "$(realpath "$bundle")" "$work/lv2/$(basename "$bundle")"
    python3 "$helper" state "$uri" > "$work/state.ttl"

    local case
    for case in fresh restored; do
        local start=("$uri")
        [ "$case" = restored ] && start=(-l "$work/state.ttl")
        # jalv's dump goes to a file: line-buffered, or it would sit in
        # jalv's buffer until it exits.
        LV2_PATH="$work/lv2" timeout 60 stdbuf -oL jalv.gtk3 -g -d -x --jack-name tandro_jalv "${start[@]}" \
            > "$work/host.log" 2>&1 &
        host_pid=$!
        python3 "$helper" check "$case" "$work/host.log" 30 || return 1
        stop "$host_pid"; host_pid=
    done
}

run_attempts
