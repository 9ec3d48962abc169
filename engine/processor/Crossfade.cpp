/*
 * Blends two signals by a weight that runs linearly from startWeight to the side headed for, as
 * position climbs to length. The mixes only read that state; head, advance and restOn change it.
 */
#include "engine/processor/Crossfade.h"

void Crossfade::head (bool toSecond, int numSamples) noexcept
{
    if (toSecond == second)
        return;

    // Taken before the three fields below change, since it reads them: reversing a 256-sample fade
    // to the second side at position 64 starts from weight 0.25.
    startWeight = secondWeightAt (position);
    second = toSecond;
    position = 0;
    length = juce::jmax (numSamples, shortestFade);
}

float Crossfade::secondWeightAt (int k) const noexcept
{
    const auto target = second ? 1.0f : 0.0f;

    // Also catches a length of 0, so the division below is never by zero.
    if (k >= length)
        return target;

    const auto w = static_cast<float> (k) / static_cast<float> (length);
    return (1.0f - w) * startWeight + w * target;
}

float Crossfade::mix (int i, float first, float secondSide) const noexcept
{
    // A fade may end inside the block: with position 200 and length 256, samples from i = 56 on
    // are the new side alone.
    const auto k = position + i;
    const auto to = second ? secondSide : first;

    if (k >= length)
        return to;

    // A fade that began at rest starts from that side's signal itself, so
    // that a fade over one block is exactly (1 - i / N) old + (i / N) new.
    const auto from = startWeight == 0.0f   ? first
                      : startWeight == 1.0f ? secondSide
                                            : (1.0f - startWeight) * first + startWeight * secondSide;
    const auto w = static_cast<float> (k) / static_cast<float> (length);
    return (1.0f - w) * from + w * to;
}

void Crossfade::mix (float* dest, const float* first, const float* secondSide, int n) const noexcept
{
    for (int i = 0; i < n; ++i)
        dest[i] = mix (i, first[i], secondSide[i]);
}

void Crossfade::mixStereo (juce::AudioBuffer<float>& dest,
                           const juce::AudioBuffer<float>& first,
                           const juce::AudioBuffer<float>& secondSide,
                           int n) const noexcept
{
    for (int channel = 0; channel < 2; ++channel)
        mix (dest.getWritePointer (channel), first.getReadPointer (channel), secondSide.getReadPointer (channel), n);
}

void Crossfade::advance (int numSamples) noexcept
{
    // Stopping at length keeps position from growing while at rest.
    if (position < length)
        position = juce::jmin (length, position + juce::jmax (0, numSamples));
}

void Crossfade::restOn (bool toSecond) noexcept
{
    second = toSecond;
    // startWeight may stay stale: nothing reads it at rest, and head sets it before the next fade.
    position = length = 0;
}
