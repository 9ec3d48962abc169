#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The engine's one way to fade: every switch (both bypasses, the fix and its
    channel, low-band monitoring, mono listening) moves between two signals,
    its first and second side, through a Crossfade.

    A switch seen in a block of N >= 256 samples fades over that block: sample
    i carries the new side with weight i / N and the old one with 1 - i / N,
    and the next block carries the new side alone. Over a shorter block the
    fade would be a step, so it lasts 256 samples instead, going on through
    the blocks that follow. A switch during a fade starts from where that fade
    stands, so reversing it never jumps.

    Per block: head() once with the side the block heads for, then any number
    of mixes (they do not move the fade), then advance() past the block.
    Real-time safe: no allocation, no locks. */
class Crossfade
{
public:
    static constexpr int shortestFade = 256;

    /** Sets the side this block of numSamples heads for; a change of side
        starts a fade from where the signal stands. */
    void head (bool toSecond, int numSamples) noexcept;

    /** The whole block lies on the first side: no fade runs in it. */
    bool restsOnFirst() const noexcept { return position >= length && ! second; }

    /** The whole block lies on the second side: no fade runs in it. */
    bool restsOnSecond() const noexcept { return position >= length && second; }

    /** The side of the latest head(). */
    bool headsForSecond() const noexcept { return second; }

    /** Sample i of this block, from that sample of either side. */
    float mix (int i, float first, float secondSide) const noexcept;

    /** dest[i] = mix (i, first[i], second[i]) for i < n; dest may be the
        same memory as either side. */
    void mix (float* dest, const float* first, const float* secondSide, int n) const noexcept;

    /** The same mix over channels 0 and 1 of buffers that hold at least n
        samples each; dest may be one of the sides. */
    void mixStereo (juce::AudioBuffer<float>& dest,
                    const juce::AudioBuffer<float>& first,
                    const juce::AudioBuffer<float>& secondSide,
                    int n) const noexcept;

    /** Moves the fade on past this block's numSamples samples. */
    void advance (int numSamples) noexcept;

    /** Rests on a side at once, without a fade: for a side that nobody hears. */
    void restOn (bool toSecond) noexcept;

private:
    /** The second side's weight at sample k of the running fade. */
    float secondWeightAt (int k) const noexcept;

    bool second = false;
    float startWeight = 0.0f; // the second side's weight where the fade began
    int position = 0;         // samples of the fade before this block
    int length = 0;           // samples of the whole fade; at or below position, none runs
};
