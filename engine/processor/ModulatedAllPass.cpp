/*
 * Turns a rate, frequency and quality into coefficients and runs the all-pass over a buffer in
 * place. makeDesign touches no filter, so one result can serve several; setDesign adopts it and
 * rescales the two integrator states, which process loads, advances sample by sample and stores
 * back.
 */
#include "engine/processor/ModulatedAllPass.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace
{
constexpr float snapLimit = 1.0e-8f;

// Keeps the design frequency a hair below Nyquist, where tan () diverges.
constexpr double highestFrequencyRatio = 0.499;

// Also catches NaN, as the framework's snap-to-zero does.
float snapped (float value) { return (value < -snapLimit || value > snapLimit) ? value : 0.0f; }
} // namespace

ModulatedAllPass::Design ModulatedAllPass::makeDesign (double sampleRate, float frequency, float quality)
{
    Design result;

    // The untouched default has k = 0, which is what isValid rejects.
    if (! (std::isfinite (sampleRate) && sampleRate > 0.0 && std::isfinite (frequency) && frequency > 0.0f && std::isfinite (quality) && quality > 0.0f))
        return result;

    const auto limited = juce::jmin (static_cast<double> (frequency), sampleRate * highestFrequencyRatio);
    result.frequency = frequency;
    result.quality = quality;
    result.g = static_cast<float> (std::tan (juce::MathConstants<double>::pi * limited / sampleRate));
    result.k = 1.0f / quality;
    result.a1 = 1.0f / (1.0f + result.g * (result.g + result.k));
    result.a2 = result.g * result.a1;
    result.a3 = result.g * result.a2;
    return result;
}

void ModulatedAllPass::setDesign (const Design& newDesign)
{
    if (! isValid (newDesign))
        return;

    // Skipped for the first design: the default frequency is 0, and the ratio below would divide
    // by it.
    if (designed)
    {
        auto scale = 1.0f;

        // From Q 2 to Q 1, k rises from 0.5 to 1 and the state is halved.
        if (newDesign.k > design.k)
            scale = design.k / newDesign.k;

        if (newDesign.frequency != design.frequency)
            scale /= 1.0f + std::abs (std::log (newDesign.frequency / design.frequency)) / newDesign.k;

        bandState *= scale;
        lowState *= scale;
    }

    design = newDesign;
    designed = true;
}

void ModulatedAllPass::reset()
{
    bandState = 0.0f;
    lowState = 0.0f;
}

void ModulatedAllPass::process (float* samples, int numSamples)
{
    const auto a1 = design.a1, a2 = design.a2, a3 = design.a3, twoK = 2.0f * design.k;
    auto s1 = bandState, s2 = lowState;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto x = samples[i];
        const auto v3 = x - s2;
        const auto v1 = a1 * s1 + a2 * v3;
        const auto v2 = s2 + a2 * s1 + a3 * v3;
        s1 = 2.0f * v1 - s1;
        s2 = 2.0f * v2 - s2;
        // v1 is the band-pass output; in steady state at the design frequency k * v1 equals x, so
        // the output is x - 2x = -x.
        samples[i] = x - twoK * v1;
    }

    // One non-finite state clears both, since each feeds the other.
    bandState = std::isfinite (s1) && std::isfinite (s2) ? snapped (s1) : 0.0f;
    lowState = std::isfinite (s1) && std::isfinite (s2) ? snapped (s2) : 0.0f;
}
