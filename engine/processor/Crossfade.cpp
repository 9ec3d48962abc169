#include "engine/processor/Crossfade.h"

void Crossfade::mix (float* dest, const float* from, const float* to, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const auto w = weight (i, n);
        dest[i] = (1.0f - w) * from[i] + w * to[i];
    }
}

void Crossfade::mixStereo (juce::AudioBuffer<float>& dest,
                           const juce::AudioBuffer<float>& from,
                           const juce::AudioBuffer<float>& to,
                           int n) noexcept
{
    for (int channel = 0; channel < 2; ++channel)
        mix (dest.getWritePointer (channel), from.getReadPointer (channel), to.getReadPointer (channel), n);
}
