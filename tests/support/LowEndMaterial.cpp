/*
 * Synthesises repeatable stereo test signals sample by sample, from sines and from seeded noise.
 * The noise signals and the reverb of the mix all come from bandNoise, where the seed decides
 * whether two channels are related: different seeds give independent noise, and the same seed and
 * settings give the same samples again. The phase-turned bass comes from DemoSignal instead and is
 * only edited here.
 */
#include "tests/support/LowEndMaterial.h"

#include "tools/demo/DemoSignal.h"

#include <juce_dsp/juce_dsp.h>

namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;
} // namespace

std::vector<float> LowEndMaterial::bandNoise (double rate, int numSamples, int seed, float lowHz, float highHz, float rms)
{
    juce::Random random (seed);
    juce::dsp::IIR::Filter<double> highPass (juce::dsp::IIR::Coefficients<double>::makeHighPass (rate, lowHz));
    juce::dsp::IIR::Filter<double> lowPass (juce::dsp::IIR::Coefficients<double>::makeLowPass (rate, highHz));
    std::vector<float> out (static_cast<size_t> (numSamples));
    double energy = 0.0;

    for (auto& sample : out)
    {
        // Maps the random range 0..1 to -1..1 so the noise is centred on zero. The filters carry
        // state from sample to sample, so the samples must be made in order.
        sample = static_cast<float> (lowPass.processSample (highPass.processSample (random.nextDouble() * 2.0 - 1.0)));
        energy += static_cast<double> (sample) * sample;
    }

    // The level after filtering depends on the band, so it is measured and then corrected. An
    // energy of 40 over 1000 samples is an RMS of 0.2, and a target of 0.1 gives a gain of 0.5.
    const auto gain = rms / static_cast<float> (std::sqrt (energy / numSamples));

    for (auto& sample : out)
        sample *= gain;

    return out;
}

juce::AudioBuffer<float> LowEndMaterial::monoBassMix (double rate, double seconds, float reverbRms)
{
    const auto numSamples = static_cast<int> (seconds * rate);
    constexpr double notes[] = {55.0, 73.0, 41.0, 49.0};
    constexpr double chords[2][4] = {{220.0, 277.18, 329.63, 440.0}, {246.94, 311.13, 369.99, 554.37}};
    const auto reverbLeft = bandNoise (rate, numSamples, 11, 80.0f, 5000.0f, reverbRms);
    const auto reverbRight = bandNoise (rate, numSamples, 12, 80.0f, 5000.0f, reverbRms);
    juce::AudioBuffer<float> mix (2, numSamples);
    double bassPhase = 0.0, kickPhase = 0.0;

    for (int n = 0; n < numSamples; ++n)
    {
        const auto t = n / rate;
        const auto noteTime = std::fmod (t, 1.0);
        const auto note = notes[static_cast<int> (t) % 4];
        // Adding up the phase keeps the wave continuous when the note changes each second.
        bassPhase += twoPi * note / rate;
        // Ramps up over 10 ms and down over 20 ms: 5 ms into a note and 10 ms before its end the
        // factor is 0.5. Each note meets the next near zero, without a click.
        const auto bassEnvelope = juce::jmin (1.0, noteTime / 0.01, (1.0 - noteTime) / 0.02);
        const auto bass = bassEnvelope * (0.2 * std::sin (bassPhase) + 0.07 * std::sin (2.0 * bassPhase) + 0.03 * std::sin (3.0 * bassPhase));

        const auto kickTime = std::fmod (t, 0.5);
        // The phase restarts on the first sample of each kick, then sums the falling frequency,
        // which is about 67 Hz after 40 ms. Using sin (2 pi f t) with a changing f would give the
        // wrong pitch.
        kickPhase = kickTime < 1.0 / rate ? 0.0 : kickPhase + twoPi * (45.0 + 60.0 * std::exp (-kickTime / 0.04)) / rate;
        const auto kick = 0.35 * std::exp (-kickTime / 0.12) * std::sin (kickPhase);

        const auto& chord = chords[static_cast<int> (t / 2.0) % 2];
        double padLeft = 0.0, padRight = 0.0;

        for (const auto f : chord)
        {
            padLeft += 0.03 * std::sin (twoPi * f * t);
            // The 220 Hz tone becomes 220.44 Hz here, so its phase against the left channel drifts
            // through a full turn in about 2.3 s.
            padRight += 0.03 * std::sin (twoPi * f * 1.002 * t);
        }

        const auto mono = bass + kick;
        mix.setSample (0, n, static_cast<float> (mono + padLeft) + reverbLeft[static_cast<size_t> (n)]);
        mix.setSample (1, n, static_cast<float> (mono + padRight) + reverbRight[static_cast<size_t> (n)]);
    }

    return mix;
}

juce::AudioBuffer<float> LowEndMaterial::phaseTurnedBass (double rate, double seconds, double monoFromSeconds)
{
    auto signal = DemoSignal::generate (rate, seconds);

    if (monoFromSeconds >= 0.0)
    {
        const auto from = static_cast<int> (monoFromSeconds * rate);
        // Overwrites the right channel with the left up to the end. The start must not lie past
        // the end of the signal, or the count turns negative.
        signal.copyFrom (1, from, signal, 0, from, signal.getNumSamples() - from);
    }

    return signal;
}

juce::AudioBuffer<float> LowEndMaterial::hoveringNoise (double rate, double seconds)
{
    const auto numSamples = static_cast<int> (seconds * rate);
    const auto common = bandNoise (rate, numSamples, 21, 30.0f, 400.0f, 0.1f);
    const auto left = bandNoise (rate, numSamples, 22, 30.0f, 400.0f, 0.1f);
    const auto right = bandNoise (rate, numSamples, 23, 30.0f, 400.0f, 0.1f);
    juce::AudioBuffer<float> signal (2, numSamples);

    for (int n = 0; n < numSamples; ++n)
    {
        const auto rho = 0.55 + 0.2 * std::sin (twoPi * n / (7.0 * rate));
        // The squares of the weights add up to 1, so the level stays about the same while the
        // shared part, and with it the correlation, follows rho. At 1.75 s rho is 0.75, a is about
        // 0.87 and b is 0.5.
        const auto a = static_cast<float> (std::sqrt (rho)), b = static_cast<float> (std::sqrt (1.0 - rho));
        const auto i = static_cast<size_t> (n);
        signal.setSample (0, n, a * common[i] + b * left[i]);
        signal.setSample (1, n, a * common[i] + b * right[i]);
    }

    return signal;
}

juce::AudioBuffer<float> LowEndMaterial::independentNoise (double rate, double seconds)
{
    const auto numSamples = static_cast<int> (seconds * rate);
    const auto left = bandNoise (rate, numSamples, 31, 30.0f, 400.0f, 0.1f);
    const auto right = bandNoise (rate, numSamples, 32, 30.0f, 400.0f, 0.1f);
    juce::AudioBuffer<float> signal (2, numSamples);
    std::copy (left.begin(), left.end(), signal.getWritePointer (0));
    std::copy (right.begin(), right.end(), signal.getWritePointer (1));
    return signal;
}
