#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** How far a plug-in's output departs, between 20 and 500 Hz, from its input
    delayed by the plug-in's latency: what a host can see of a low-band fix.
    Any thread; allocates.

    Both the input and the difference (output minus delayed input) pass the
    same band-pass (fourth-order Butterworth high-pass at 20 Hz, low-pass at
    500 Hz); the result is the difference's energy over the input's in that
    band, in dB, per channel. A plug-in that leaves the low band alone stays
    at its rounding error, far below `engagedAboveDb`.
*/
class LowBandDifference
{
public:
    static constexpr double engagedAboveDb = -40.0;
    static constexpr double floorDb = -200.0;

    struct Result
    {
        double leftDb = floorDb;
        double rightDb = floorDb;

        double largestDb() const noexcept { return juce::jmax (leftDb, rightDb); }
        bool differs() const noexcept { return largestDb() > engagedAboveDb; }
    };

    /** Compares output[n + latency] with input[n] for n in [start, start + length). */
    static Result measure (const juce::AudioBuffer<float>& input,
                           const juce::AudioBuffer<float>& output,
                           double sampleRate,
                           int latency,
                           int start,
                           int length);
};
