#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The signal that host checks play through a plug-in. Any thread. */
class TestSignal
{
public:
    /** Bass, mids, highs and a little noise, the same on both channels (about
        0.3 RMS, peaks below 0.5), reproducible from run to run. */
    static juce::AudioBuffer<float> makeBroadband (double sampleRate, int numSamples);
};
