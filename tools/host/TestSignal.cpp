/*
 * Sums five sine tones and quiet noise into a stereo buffer.
 */
#include "tools/host/TestSignal.h"

juce::AudioBuffer<float> TestSignal::makeBroadband (double sampleRate, int numSamples)
{
    juce::AudioBuffer<float> signal (2, numSamples);
    // The fixed seed makes the noise repeatable.
    juce::Random random (20270101);
    const double frequencies[] = {45.0, 110.0, 330.0, 1250.0, 5200.0};

    for (int n = 0; n < numSamples; ++n)
    {
        const auto t = n / sampleRate;
        // Peaks cannot exceed 0.42: 0.02 of noise plus five tones of 0.08.
        double value = 0.02 * (random.nextDouble() * 2.0 - 1.0);

        for (const auto frequency : frequencies)
            value += 0.08 * std::sin (juce::MathConstants<double>::twoPi * frequency * t);

        signal.setSample (0, n, (float) value);
        signal.setSample (1, n, (float) value);
    }

    return signal;
}
