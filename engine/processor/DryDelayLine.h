#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The 256-sample dry delay line that lines the bypassed signal up with the
    crossover's latency. It works on a two-channel ring buffer and its write
    position owned by the processor, so that steady bypass and the host's
    bypass share one continuous history. Real-time safe except ensureCapacity
    when it has to grow the ring. */
class DryDelayLine
{
public:
    static constexpr int delaySamples = 256;

    /** Makes sure the ring holds at least numSamples + 256 samples per channel;
        otherwise grows it to numSamples + 257, keeping the 256 samples it has
        still to give back, so the delayed signal goes on without a gap
        (which allocates). */
    static void ensureCapacity (juce::AudioBuffer<float>& ring, int& writePos, int numSamples);

    /** Resizes the ring for blocks of up to maxBlockSize samples, zeroed. */
    static void reset (juce::AudioBuffer<float>& ring, int& writePos, int maxBlockSize);

    /** Writes channels 0 and 1 of the block into the ring and replaces them by
        the samples written 256 samples earlier; advances the write position.
        The ring must satisfy ensureCapacity for the block's length. */
    static void delay (juce::AudioBuffer<float>& ring, int& writePos, juce::AudioBuffer<float>& block) noexcept;

    /** Writes channels 0 and 1 of the block into the ring without reading it
        back, and advances the write position: keeps the history continuous
        while the delayed signal is not needed. */
    static void write (juce::AudioBuffer<float>& ring, int& writePos, const juce::AudioBuffer<float>& block) noexcept;
};
