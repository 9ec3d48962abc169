#pragma once

#include "tools/host/HostedPlugin.h"

/** Runs a hosted plug-in over whole buffers, block by block, as a host's
    offline render would.

    Message thread only. The plug-in sees stereo blocks of the hosted plug-in's
    block size (the last one shorter) and no MIDI.
*/
class OfflineRenderer
{
public:
    explicit OfflineRenderer (HostedPlugin& plugin);
    ~OfflineRenderer();

    /** Prepares the plug-in at its settings, then settles it. */
    void prepare();

    /** Plays the plug-in a quarter of a second of silence at real-time pace
        while the message loop runs.

        Plug-ins finish some work on threads of their own and take the result
        over while processing (convolutions load their impulse responses in
        the background), and report some changes to the host asynchronously
        (a VST3 plug-in announces a new latency through the message loop). An
        offline render runs far faster than real time and would otherwise
        hear the hand-over in its first blocks. Parameter changes and restored
        states reach the plug-in with these blocks too: call it again after
        making them. */
    void settle();

    /** Processes the input's first two channels (a mono input feeds both)
        and then latency samples of silence, so that the output, whose first
        latency samples are the plug-in's delay, holds the whole response:
        input length + latency samples, two channels. Prepares first if needed. */
    juce::AudioBuffer<float> render (const juce::AudioBuffer<float>& input);

    /** Processes one block in place (two channels, at most the block size). */
    void processBlock (juce::AudioBuffer<float>& block);

private:
    HostedPlugin& plugin;
    juce::MidiBuffer midi;
    bool prepared = false;

    JUCE_DECLARE_NON_COPYABLE (OfflineRenderer)
};
