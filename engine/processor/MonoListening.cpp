#include "engine/processor/MonoListening.h"

#include "engine/processor/Crossfade.h"

void MonoListening::apply (juce::AudioBuffer<float>& buffer, bool wasMono, bool isMono) noexcept
{
    if (! wasMono && ! isMono)
        return;

    const auto n = buffer.getNumSamples();
    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);

    for (int i = 0; i < n; ++i)
    {
        const auto mid = (left[i] + right[i]) * 0.5f;

        if (wasMono == isMono)
        {
            left[i] = mid;
            right[i] = mid;
            continue;
        }

        const auto w = Crossfade::weight (i, n);
        const auto oldLeft = wasMono ? mid : left[i];
        const auto newLeft = isMono ? mid : left[i];
        const auto oldRight = wasMono ? mid : right[i];
        const auto newRight = isMono ? mid : right[i];
        left[i] = (1.0f - w) * oldLeft + w * newLeft;
        right[i] = (1.0f - w) * oldRight + w * newRight;
    }
}
