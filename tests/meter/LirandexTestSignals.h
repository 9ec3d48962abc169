#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <cstring>

/** Signals and comparisons shared by the meter's tests. */
namespace LirandexTestSignals
{
/** How the right channel relates to the left one. */
enum class Relation
{
    identical,
    inverted,
    rightSilent,
    independent
};

/** A stereo block of white noise of the given amplitude. */
inline juce::AudioBuffer<float> noiseBlock (juce::Random& random, int numSamples, Relation relation, float amplitude = 0.5f)
{
    juce::AudioBuffer<float> buffer (2, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto left = (random.nextFloat() * 2.0f - 1.0f) * amplitude;
        auto right = 0.0f;

        switch (relation)
        {
            case Relation::identical:
                right = left;
                break;
            case Relation::inverted:
                right = -left;
                break;
            case Relation::rightSilent:
                break;
            case Relation::independent:
                right = (random.nextFloat() * 2.0f - 1.0f) * amplitude;
                break;
        }

        buffer.setSample (0, i, left);
        buffer.setSample (1, i, right);
    }

    return buffer;
}

/** The bit pattern of a float, so that comparisons see -0 and NaN payloads. */
inline std::uint32_t bitsOf (float value)
{
    std::uint32_t bits;
    std::memcpy (&bits, &value, sizeof bits);
    return bits;
}

inline std::uint64_t bitsOf (double value)
{
    std::uint64_t bits;
    std::memcpy (&bits, &value, sizeof bits);
    return bits;
}
} // namespace LirandexTestSignals
