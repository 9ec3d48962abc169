#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The one-block crossfade used by every switch in the engine: over a block
    of N samples, sample i carries the new signal with weight i / N and the old
    one with 1 - i / N, so the new signal is reached in the next block.
    Real-time safe: no allocation, no locks. */
class Crossfade
{
public:
    /** The new signal's weight at sample i of an n-sample fade, computed in
        single precision as every fade of the engine computes it. */
    static float weight (int i, int n) noexcept { return static_cast<float> (i) / static_cast<float> (n); }

    /** dest[i] = (1 - w) * from[i] + w * to[i] for i < n. dest may be the same
        memory as from or to. */
    static void mix (float* dest, const float* from, const float* to, int n) noexcept;

    /** The same mix over channels 0 and 1 of three two-channel buffers that
        hold at least n samples each; dest may be one of the sources. */
    static void mixStereo (juce::AudioBuffer<float>& dest,
                           const juce::AudioBuffer<float>& from,
                           const juce::AudioBuffer<float>& to,
                           int n) noexcept;
};
