#!/usr/bin/env bash
# Runs the built LV2 bundle in jalv, a host outside JUCE, on a private dummy
# JACK server that this script starts and stops, plays a test signal through
# it with TandroJackProbe and checks what comes back.
#
# Usage: jalv-through-jack.sh BUNDLE.lv2 PLUGIN_URI PROBE LATENCY
#
# LATENCY is the plug-in's processing delay in samples, which the recording
# must show.
set -euo pipefail

bundle=$1
uri=$2
probe=$3
latency=$4

work=$(mktemp -d "${TMPDIR:-/tmp}/tandro-jalv.XXXXXX")
server="tandro-test-$$-$RANDOM"
client=tandro_jalv
jackd_pid=
jalv_pid=

# Every process started here runs under `timeout`, so none outlives a killed
# test by more than a minute; normally they are stopped below.
stop() {
    local pid=$1
    [ -n "$pid" ] || return 0
    kill -TERM "$pid" 2> /dev/null || return 0
    for _ in $(seq 50); do
        kill -0 "$pid" 2> /dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
}

cleanup() {
    local status=$?
    trap - EXIT INT TERM
    exec 3>&- 2> /dev/null || true
    stop "$jalv_pid"
    stop "$jackd_pid"
    if [ "$status" -ne 0 ]; then
        echo "--- jackd log"; cat "$work/jackd.log" 2> /dev/null || true
        echo "--- jalv log"; cat "$work/jalv.log" 2> /dev/null || true
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

export JACK_DEFAULT_SERVER=$server
export JACK_NO_START_SERVER=1
export JACK_NO_AUDIO_RESERVATION=1

# One run: a fresh server, jalv on it and the probe through it.
attempt() {
    timeout 60 jackd --no-realtime -n "$server" -d dummy -r 48000 -p 256 > "$work/jackd.log" 2>&1 &
    jackd_pid=$!
    if ! timeout 15 jack_wait -s "$server" -w -t 10 > /dev/null; then
        echo "the JACK server did not come up"
        return 1
    fi

    # jalv finds the bundle through LV2_PATH alone, so no installed copy can stand in for it.
    mkdir -p "$work/lv2"
    ln -sfn "$(realpath "$bundle")" "$work/lv2/$(basename "$bundle")"

    # jalv's console reads commands from standard input and quits at its end: give
    # it a pipe that stays open and silent.
    rm -f "$work/stdin"
    mkfifo "$work/stdin"
    exec 3<> "$work/stdin"
    LV2_PATH="$work/lv2" timeout 60 jalv -x -n "$client" "$uri" <&3 > "$work/jalv.log" 2>&1 &
    jalv_pid=$!

    timeout 30 "$probe" --client "$client" --expect-latency "$latency" --out "$work/recording.wav"
}

# The dummy server runs without real-time scheduling, so on a loaded machine it
# can miss cycles and the probe's recording then slips against its playback.
# The plug-in's output does not depend on that, so a run that failed is
# repeated on a fresh server before the test fails.
for try in 1 2 3; do
    if attempt; then
        exit 0
    fi
    echo "run $try failed"
    stop "$jalv_pid"; jalv_pid=
    stop "$jackd_pid"; jackd_pid=
    exec 3>&- 2> /dev/null || true
done
echo "FAIL: three runs failed"
exit 1
