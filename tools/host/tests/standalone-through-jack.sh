#!/usr/bin/env bash
# Runs the built Standalone on a private dummy JACK server that this script
# starts and stops, plays a test signal into its JACK input ports with
# TandroJackProbe and checks what comes back.
#
# Usage: standalone-through-jack.sh STANDALONE CLIENT PROBE LATENCY
#
# CLIENT is the Standalone's JACK client name; LATENCY the plug-in's
# processing delay in samples, which the recording must show. Needs a
# desktop (the Standalone opens its window).
standalone=$1
client=$2
probe=$3
latency=$4

source "$(dirname "$0")/jack-test-server.sh"

# The Standalone keeps its audio settings in ~/.config/<name>.settings. A home
# of its own starts it on JACK, as a user who chose JACK in its audio settings
# would, and with its input live: the Standalone mutes the input until told
# otherwise, to spare a user with a microphone and speakers a feedback loop.
# Were JACK not among its device types, it would fall back to ALSA and never
# show up on the server.
export HOME="$work/home"
unset XDG_CONFIG_HOME
mkdir -p "$HOME/.config"
cat > "$HOME/.config/$(basename "$standalone").settings" << SETTINGS
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="system"/>
  </VALUE>
  <VALUE name="shouldMuteInput" val="0"/>
</PROPERTIES>
SETTINGS

attempt() {
    start_jack_server || return 1

    timeout 90 "$standalone" > "$work/host.log" 2>&1 &
    host_pid=$!

    # A window and the audio device take a while to come up on a loaded
    # machine: wait for the client's four ports before the probe's own wait.
    for _ in $(seq 300); do
        [ "$(jack_lsp -s "$server" 2> /dev/null | grep -c "^$client:")" -ge 4 ] && break
        kill -0 "$host_pid" 2> /dev/null || { echo "the Standalone exited"; return 1; }
        sleep 0.1
    done

    timeout 30 "$probe" --client "$client" --expect-latency "$latency" --out "$work/recording.wav"
}

run_attempts
