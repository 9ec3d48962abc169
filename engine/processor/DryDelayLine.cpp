#include "engine/processor/DryDelayLine.h"

#include <algorithm>

namespace
{
// Copies n samples between a flat array and a ring of length size starting
// at ring index start, in at most two runs.
void copyIntoRing (float* ring, int size, int start, const float* source, int n) noexcept
{
    const auto first = juce::jmin (n, size - start);
    juce::FloatVectorOperations::copy (ring + start, source, first);
    juce::FloatVectorOperations::copy (ring, source + first, n - first);
}

void copyFromRing (float* dest, const float* ring, int size, int start, int n) noexcept
{
    const auto first = juce::jmin (n, size - start);
    juce::FloatVectorOperations::copy (dest, ring + start, first);
    juce::FloatVectorOperations::copy (dest + first, ring, n - first);
}
} // namespace

void DryDelayLine::ensureCapacity (juce::AudioBuffer<float>& ring, int& writePos, int numSamples)
{
    if (ring.getNumChannels() >= 2 && ring.getNumSamples() >= numSamples + delaySamples)
        return;

    if (ring.getNumChannels() < 2 || ring.getNumSamples() < delaySamples)
    {
        reset (ring, writePos, numSamples);
        return;
    }

    // A block longer than announced: the ring grows, but the 256 samples
    // still to come out of it are kept, or the dry signal would drop them.
    // Rotating each channel brings them to the front in place, so the resize
    // is the one allocation; everything after them starts silent.
    const auto size = ring.getNumSamples();
    const auto oldest = ((writePos - delaySamples) % size + size) % size;

    for (int channel = 0; channel < 2; ++channel)
    {
        auto* data = ring.getWritePointer (channel);
        std::rotate (data, data + oldest, data + size);
    }

    const auto newSize = numSamples + delaySamples + 1;
    ring.setSize (2, newSize, true, true, false);

    for (int channel = 0; channel < 2; ++channel)
        ring.clear (channel, delaySamples, newSize - delaySamples);

    writePos = delaySamples;
}

void DryDelayLine::reset (juce::AudioBuffer<float>& ring, int& writePos, int maxBlockSize)
{
    ring.setSize (2, maxBlockSize + delaySamples + 1);
    ring.clear();
    writePos = 0;
}

// Writing the whole block first and reading afterwards gives exactly the
// sample-by-sample order (write x[i], then read 256 back): with a ring of at
// least N + 256 samples a read lands on a sample of this block only when that
// sample is 256 or more positions earlier, and it was written in both orders.
void DryDelayLine::delay (juce::AudioBuffer<float>& ring, int& writePos, juce::AudioBuffer<float>& block) noexcept
{
    const auto n = block.getNumSamples();
    const auto size = ring.getNumSamples();
    const auto readPos = ((writePos - delaySamples) % size + size) % size;

    for (int channel = 0; channel < 2; ++channel)
    {
        auto* data = block.getWritePointer (channel);
        auto* history = ring.getWritePointer (channel);
        copyIntoRing (history, size, writePos, data, n);
        copyFromRing (data, history, size, readPos, n);
    }

    writePos = size > 0 ? (writePos + n) % size : 0;
}

void DryDelayLine::write (juce::AudioBuffer<float>& ring, int& writePos, const juce::AudioBuffer<float>& block) noexcept
{
    const auto n = block.getNumSamples();
    const auto size = ring.getNumSamples();

    for (int channel = 0; channel < 2; ++channel)
        copyIntoRing (ring.getWritePointer (channel), size, writePos, block.getReadPointer (channel), n);

    writePos = size > 0 ? (writePos + n) % size : 0;
}
