/*
 * Averages left and right sample by sample, leaving the buffer untouched while the fade rests on
 * its first side.
 */
#include "engine/processor/MonoListening.h"

void MonoListening::apply (juce::AudioBuffer<float>& buffer, const Crossfade& fade) noexcept
{
    if (fade.restsOnFirst())
        return;

    const auto n = buffer.getNumSamples();
    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);
    const auto steady = fade.restsOnSecond();

    for (int i = 0; i < n; ++i)
    {
        // Taken before left[i] is overwritten, as both outputs need it.
        const auto mid = (left[i] + right[i]) * 0.5f;
        left[i] = steady ? mid : fade.mix (i, left[i], mid);
        right[i] = steady ? mid : fade.mix (i, right[i], mid);
    }
}
