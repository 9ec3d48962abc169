#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The demo's own test material: a bass line with hi-hats whose two channels
    disagree in phase in the low end only. Any thread; allocates the result.

    The highs are the same on both channels. The right channel's bass leads the
    left one's by the phase turn of a second-order all-pass at
    `phaseTurnHz` with quality `phaseTurnQ`: the all-pass runs over the
    time-reversed bass, which mirrors its phase lag into a lead of the same
    size. An all-pass with these settings on the right channel's low band (the
    plug-in's defaults) brings the channels back into line.
*/
class DemoSignal
{
public:
    static constexpr float phaseTurnHz = 80.0f;
    static constexpr float phaseTurnQ = 0.71f;

    /** Two channels of `seconds` of material at `sampleRate`, peaks below 0.9. */
    static juce::AudioBuffer<float> generate (double sampleRate, double seconds);

    /** One line saying what the material is, for the demo's output. */
    static juce::String describe();
};
