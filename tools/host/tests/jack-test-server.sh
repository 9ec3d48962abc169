# Sourced by the tests that run a JACK host (jalv, the Standalone) on a
# private dummy JACK server and play a test signal through it with
# TandroJackProbe.
#
# The sourcing script defines `attempt`, one run: it calls start_jack_server,
# starts its host in the background with its PID in host_pid and its output
# in "$work/host.log", and returns the probe's verdict. run_attempts then runs
# it until one run passes, at most three times, and exits with the result.
set -euo pipefail

work=$(mktemp -d "${TMPDIR:-/tmp}/tandro-jack.XXXXXX")
server="tandro-test-$$-$RANDOM"
jackd_pid=
host_pid=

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

stop_all() {
    stop "$host_pid"; host_pid=
    stop "$jackd_pid"; jackd_pid=
}

cleanup() {
    local status=$?
    trap - EXIT INT TERM
    exec 3>&- 2> /dev/null || true
    stop_all
    # The host's log is shown whatever the verdict, so that the test's
    # pattern for framework assertions sees it.
    if [ "$status" -ne 0 ]; then
        echo "--- jackd log"; cat "$work/jackd.log" 2> /dev/null || true
    fi
    echo "--- host log"; cat "$work/host.log" 2> /dev/null || true
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

export JACK_DEFAULT_SERVER=$server
export JACK_NO_START_SERVER=1
export JACK_NO_AUDIO_RESERVATION=1

start_jack_server() {
    timeout 60 jackd --no-realtime -n "$server" -d dummy -r 48000 -p 256 > "$work/jackd.log" 2>&1 &
    jackd_pid=$!
    if ! timeout 15 jack_wait -s "$server" -w -t 10 > /dev/null; then
        echo "the JACK server did not come up"
        return 1
    fi
}

# The dummy server runs without real-time scheduling, so on a loaded machine it
# can miss cycles and the probe's recording then slips against its playback.
# The plug-in's output does not depend on that, so a run that failed is
# repeated on a fresh server before the test fails.
run_attempts() {
    for try in 1 2 3; do
        if attempt; then
            exit 0
        fi
        echo "run $try failed"
        stop_all
        exec 3>&- 2> /dev/null || true
    done
    echo "FAIL: three runs failed"
    exit 1
}
