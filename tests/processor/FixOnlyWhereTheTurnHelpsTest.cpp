// The fix switches on only where its phase turn brings the low end together:
// whole mixes and stretches of material through the processor at 48 kHz in
// blocks of 512, every parameter at its default unless a case sets THR.

#include "engine/processor/ParameterIds.h"
#include "tests/support/ProcessorHarness.h"
#include "tools/demo/DemoSignal.h"

#include <gtest/gtest.h>

#include <iostream>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr double twoPi = juce::MathConstants<double>::twoPi;

/** White noise through a band-pass built from a second-order high-pass and
    low-pass, scaled to the given RMS over its length. */
std::vector<float> bandNoise (int numSamples, int seed, float lowHz, float highHz, float rms)
{
    juce::Random random (seed);
    juce::dsp::IIR::Filter<double> highPass (juce::dsp::IIR::Coefficients<double>::makeHighPass (rate, lowHz));
    juce::dsp::IIR::Filter<double> lowPass (juce::dsp::IIR::Coefficients<double>::makeLowPass (rate, highHz));
    std::vector<float> out (static_cast<size_t> (numSamples));
    double energy = 0.0;

    for (auto& sample : out)
    {
        sample = static_cast<float> (lowPass.processSample (highPass.processSample (random.nextDouble() * 2.0 - 1.0)));
        energy += static_cast<double> (sample) * sample;
    }

    const auto gain = rms / static_cast<float> (std::sqrt (energy / numSamples));

    for (auto& sample : out)
        sample *= gain;

    return out;
}

/** An ordinary mix whose low end is mono: a bass line (55, 73, 41, 49 Hz with
    2nd and 3rd harmonics, 0.3 peak) and a kick every half second (a decaying
    105-to-45 Hz sweep) on both channels, a pad (220-554 Hz chords, the right
    channel detuned by 0.2 %) and a wide reverb (independent 80 Hz-5 kHz noise
    on each channel at the given RMS). */
juce::AudioBuffer<float> monoBassMix (double seconds, float reverbRms)
{
    const auto numSamples = static_cast<int> (seconds * rate);
    constexpr double notes[] = {55.0, 73.0, 41.0, 49.0};
    constexpr double chords[2][4] = {{220.0, 277.18, 329.63, 440.0}, {246.94, 311.13, 369.99, 554.37}};
    const auto reverbLeft = bandNoise (numSamples, 11, 80.0f, 5000.0f, reverbRms);
    const auto reverbRight = bandNoise (numSamples, 12, 80.0f, 5000.0f, reverbRms);
    juce::AudioBuffer<float> mix (2, numSamples);
    double bassPhase = 0.0, kickPhase = 0.0;

    for (int n = 0; n < numSamples; ++n)
    {
        const auto t = n / rate;
        const auto noteTime = std::fmod (t, 1.0);
        const auto note = notes[static_cast<int> (t) % 4];
        bassPhase += twoPi * note / rate;
        const auto bassEnvelope = juce::jmin (1.0, noteTime / 0.01, (1.0 - noteTime) / 0.02);
        const auto bass = bassEnvelope * (0.2 * std::sin (bassPhase) + 0.07 * std::sin (2.0 * bassPhase) + 0.03 * std::sin (3.0 * bassPhase));

        const auto kickTime = std::fmod (t, 0.5);
        kickPhase = kickTime < 1.0 / rate ? 0.0 : kickPhase + twoPi * (45.0 + 60.0 * std::exp (-kickTime / 0.04)) / rate;
        const auto kick = 0.35 * std::exp (-kickTime / 0.12) * std::sin (kickPhase);

        const auto& chord = chords[static_cast<int> (t / 2.0) % 2];
        double padLeft = 0.0, padRight = 0.0;

        for (const auto f : chord)
        {
            padLeft += 0.03 * std::sin (twoPi * f * t);
            padRight += 0.03 * std::sin (twoPi * f * 1.002 * t);
        }

        const auto mono = bass + kick;
        mix.setSample (0, n, static_cast<float> (mono + padLeft) + reverbLeft[static_cast<size_t> (n)]);
        mix.setSample (1, n, static_cast<float> (mono + padRight) + reverbRight[static_cast<size_t> (n)]);
    }

    return mix;
}

/** The demo's phase-turned bass, then (from `monoFromSeconds` on, if given)
    the same bass line on both channels. */
juce::AudioBuffer<float> phaseTurnedBass (double seconds, double monoFromSeconds = -1.0)
{
    auto signal = DemoSignal::generate (rate, seconds);

    if (monoFromSeconds >= 0.0)
    {
        const auto from = static_cast<int> (monoFromSeconds * rate);
        signal.copyFrom (1, from, signal, 0, from, signal.getNumSamples() - from);
    }

    return signal;
}

/** Low-band noise (30-400 Hz) whose left/right correlation wanders around
    0.55, from 0.35 to 0.75 and back every 7 s. */
juce::AudioBuffer<float> hoveringNoise (double seconds)
{
    const auto numSamples = static_cast<int> (seconds * rate);
    const auto common = bandNoise (numSamples, 21, 30.0f, 400.0f, 0.1f);
    const auto left = bandNoise (numSamples, 22, 30.0f, 400.0f, 0.1f);
    const auto right = bandNoise (numSamples, 23, 30.0f, 400.0f, 0.1f);
    juce::AudioBuffer<float> signal (2, numSamples);

    for (int n = 0; n < numSamples; ++n)
    {
        const auto rho = 0.55 + 0.2 * std::sin (twoPi * n / (7.0 * rate));
        const auto a = static_cast<float> (std::sqrt (rho)), b = static_cast<float> (std::sqrt (1.0 - rho));
        const auto i = static_cast<size_t> (n);
        signal.setSample (0, n, a * common[i] + b * left[i]);
        signal.setSample (1, n, a * common[i] + b * right[i]);
    }

    return signal;
}

struct Run
{
    juce::AudioBuffer<float> output;
    std::vector<bool> fixOn; // per block, after the block
    int switches = 0;
};

Run render (const juce::AudioBuffer<float>& input, float threshold)
{
    ProcessorHarness h;
    h.setParameter (ParameterIds::corrThreshold, threshold);
    // Settled, so that both channels' convolutions run the same pair.
    h.prepareSettled (rate, blockSize);

    Run run;
    run.output.setSize (2, input.getNumSamples() / blockSize * blockSize);
    juce::AudioBuffer<float> block (2, blockSize);
    bool wasOn = false;

    for (int start = 0; start < run.output.getNumSamples(); start += blockSize)
    {
        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, input, channel, start, blockSize);

        h.process (block);

        for (int channel = 0; channel < 2; ++channel)
            run.output.copyFrom (channel, start, block, channel, 0, blockSize);

        const auto on = h.access.fixActive();
        run.switches += on != wasOn ? 1 : 0;
        run.fixOn.push_back (on);
        wasOn = on;
    }

    return run;
}

/** Correlation of left and right below 300 Hz (fourth-order low-pass) over
    samples [from, to), the measure a mixing engineer's meter gives. */
double correlationBelow300Hz (const juce::AudioBuffer<float>& signal, int from, int to)
{
    using Filter = juce::dsp::IIR::Filter<double>;
    const auto design = juce::dsp::IIR::Coefficients<double>::makeLowPass (rate, 300.0);
    Filter filters[2][2] = {{Filter (design), Filter (design)}, {Filter (design), Filter (design)}};
    double ll = 0.0, rr = 0.0, lr = 0.0;

    for (int n = 0; n < to; ++n)
    {
        const auto l = filters[0][1].processSample (filters[0][0].processSample (signal.getSample (0, n)));
        const auto r = filters[1][1].processSample (filters[1][0].processSample (signal.getSample (1, n)));

        if (n >= from)
        {
            ll += l * l;
            rr += r * r;
            lr += l * r;
        }
    }

    return lr / std::sqrt (ll * rr);
}

/** The largest difference between the output and the input delayed by 256
    samples, from the first delayed sample on. */
float differenceFromDelayedInput (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output)
{
    float largest = 0.0f;

    for (int channel = 0; channel < 2; ++channel)
        for (int n = 256; n < output.getNumSamples(); ++n)
            largest = juce::jmax (largest, std::abs (output.getSample (channel, n) - input.getSample (channel, n - 256)));

    return largest;
}

/** The largest step between neighbouring samples of either channel, the
    silence before the signal included. */
float largestStep (const juce::AudioBuffer<float>& signal)
{
    float largest = 0.0f;

    for (int channel = 0; channel < 2; ++channel)
        for (int n = 0; n < signal.getNumSamples(); ++n)
            largest = juce::jmax (largest, std::abs (signal.getSample (channel, n) - (n > 0 ? signal.getSample (channel, n - 1) : 0.0f)));

    return largest;
}

double switchesPerMinute (const Run& run) { return run.switches * 60.0 / (static_cast<double> (run.fixOn.size()) * blockSize / rate); }
} // namespace

// A mono low end under a wide mix reads a low mean, but turning one channel
// would only take the bass out of phase: the fix stays off at every
// threshold, and the output is the input delayed by the crossover.
TEST (FixOnlyWhereTheTurnHelps, MonoBassUnderAWideMixIsLeftAlone)
{
    constexpr double seconds = 20.0;
    const struct
    {
        const char* name;
        float reverbRms;
    } mixes[] = {{"mix", 0.05f}, {"mix with a louder reverb", 0.15f}};

    for (const auto& mix : mixes)
    {
        const auto input = monoBassMix (seconds, mix.reverbRms);
        const auto end = input.getNumSamples();
        std::cout << mix.name << ": input correlation below 300 Hz " << correlationBelow300Hz (input, 0, end) << std::endl;

        for (const auto threshold : {1.0f, 0.8f, 0.5f})
        {
            SCOPED_TRACE (testing::Message() << mix.name << ", THR " << threshold);
            const auto run = render (input, threshold);
            std::cout << "  THR " << threshold << ": output correlation below 300 Hz " << correlationBelow300Hz (run.output, 256, run.output.getNumSamples())
                      << ", " << switchesPerMinute (run) << " switches per minute" << std::endl;

            EXPECT_EQ (std::count (run.fixOn.begin(), run.fixOn.end(), true), 0);
            EXPECT_LE (differenceFromDelayedInput (input, run.output), 1.0e-6f);
        }
    }
}

// The material the fix is for: the right channel's bass turned against the
// left. It engages at the default and at a low threshold, and the low end
// comes out together.
TEST (FixOnlyWhereTheTurnHelps, PhaseTurnedBassStillEngages)
{
    const auto input = phaseTurnedBass (6.0);
    const auto end = input.getNumSamples();
    std::cout << "phase-turned bass: input correlation below 300 Hz " << correlationBelow300Hz (input, 0, end) << std::endl;

    for (const auto threshold : {1.0f, 0.5f})
    {
        SCOPED_TRACE (testing::Message() << "THR " << threshold);
        const auto run = render (input, threshold);
        const auto outputEnd = run.output.getNumSamples();
        const auto output = correlationBelow300Hz (run.output, outputEnd - static_cast<int> (2.0 * rate), outputEnd);
        std::cout << "  THR " << threshold << ": output correlation below 300 Hz over the last 2 s " << output << std::endl;

        EXPECT_TRUE (run.fixOn.back());
        EXPECT_GT (output, 0.9);
    }
}

// Phase-turned bass, then the same bass in mono at the default threshold:
// engaged in the first half; released within the hold and one averaging
// time of the change, through the usual one-block fade; from the next block
// on both channels are identical.
TEST (FixOnlyWhereTheTurnHelps, ReleasesWhenTheMaterialTurnsMono)
{
    constexpr double half = 6.0;
    const auto input = phaseTurnedBass (2.0 * half, half);
    const auto run = render (input, 1.0f);
    const auto changeBlock = static_cast<int> (half * rate) / blockSize;

    ASSERT_TRUE (run.fixOn[static_cast<size_t> (changeBlock - 1)]);

    int releaseBlock = changeBlock;
    while (releaseBlock < static_cast<int> (run.fixOn.size()) && run.fixOn[static_cast<size_t> (releaseBlock)])
        ++releaseBlock;

    const auto releaseSeconds = (releaseBlock - changeBlock) * blockSize / rate;
    std::cout << "released " << releaseSeconds << " s after the bass turned mono" << std::endl;
    EXPECT_LE (releaseSeconds, 1.0 + 0.65);
    EXPECT_EQ (std::count (run.fixOn.begin() + releaseBlock, run.fixOn.end(), true), 0);

    // The release fades over block releaseBlock; from the next one on the
    // output is mono exactly.
    for (int n = (releaseBlock + 1) * blockSize; n < run.output.getNumSamples(); ++n)
        ASSERT_EQ (run.output.getSample (0, n), run.output.getSample (1, n)) << n;

    std::cout << "  output correlation below 300 Hz after the release " << correlationBelow300Hz (run.output, (releaseBlock + 1) * blockSize, run.output.getNumSamples()) << std::endl;
}

// Low-band noise whose correlation wanders around a threshold of 0.5: the
// turn brings such noise no closer, so the fix has no reason to flap; and
// whatever it does, no switch clicks.
TEST (FixOnlyWhereTheTurnHelps, HoveringMaterialDoesNotFlap)
{
    const auto input = hoveringNoise (30.0);
    const auto run = render (input, 0.5f);
    std::cout << "hovering noise at THR 0.5: " << switchesPerMinute (run) << " switches per minute, input correlation below 300 Hz "
              << correlationBelow300Hz (input, 0, input.getNumSamples()) << ", output " << correlationBelow300Hz (run.output, 256, run.output.getNumSamples()) << std::endl;

    EXPECT_EQ (run.switches, 0);
    EXPECT_LE (largestStep (run.output), largestStep (input));
}
