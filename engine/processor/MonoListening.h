#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Mono listening: replaces both channels by their mid signal (L + R) / 2,
    fading over one block when the switch changes. Works in place on channels
    0 and 1; real-time safe. */
class MonoListening
{
public:
    /** Applies the step to the buffer's first numSamples samples, going from
        the previous block's setting wasMono to this block's isMono. */
    static void apply (juce::AudioBuffer<float>& buffer, bool wasMono, bool isMono) noexcept;
};
