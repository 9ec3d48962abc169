#!/usr/bin/env bash
# Runs the built LV2 bundle in jalv, a host outside JUCE, on a private dummy
# JACK server that this script starts and stops, plays a test signal through
# it with TandroJackProbe and checks what comes back.
#
# Usage: jalv-through-jack.sh BUNDLE.lv2 PLUGIN_URI PROBE LATENCY
#
# LATENCY is the plug-in's processing delay in samples, which the recording
# must show.
bundle=$1
uri=$2
probe=$3
latency=$4
client=tandro_jalv

source "$(dirname "$0")/jack-test-server.sh"

attempt() {
    start_jack_server || return 1

    # jalv finds the bundle through LV2_PATH alone, so no installed copy can stand in for it.
    mkdir -p "$work/lv2"
    ln -sfn "$(realpath "$bundle")" "$work/lv2/$(basename "$bundle")"

    # jalv's console reads commands from standard input and quits at its end: give
    # it a pipe that stays open and silent.
    rm -f "$work/stdin"
    mkfifo "$work/stdin"
    exec 3<> "$work/stdin"
    LV2_PATH="$work/lv2" timeout 60 jalv -x -n "$client" "$uri" <&3 > "$work/host.log" 2>&1 &
    host_pid=$!

    timeout 30 "$probe" --client "$client" --expect-latency "$latency" --out "$work/recording.wav"
}

run_attempts
