#pragma once

#include "engine/processor/Crossfade.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** Mono listening: replaces both channels by their mid signal (L + R) / 2,
    through a fade whenever the switch changes. Works in place on channels 0
    and 1; real-time safe. */
class MonoListening
{
public:
    /** Applies the step to the block, each channel fading from itself (the
        fade's first side) to the mid signal (its second side) as `fade`
        stands in this block. */
    static void apply (juce::AudioBuffer<float>& buffer, const Crossfade& fade) noexcept;
};
