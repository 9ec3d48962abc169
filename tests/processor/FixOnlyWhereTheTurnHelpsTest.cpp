// The fix switches on only where its phase turn brings the low end together:
// whole mixes and stretches of material through the processor at 48 kHz in
// blocks of 512, every parameter at its default unless a case sets THR.

#include "engine/processor/FixDecision.h"
#include "engine/processor/ParameterIds.h"
#include "tests/support/LowEndMaterial.h"
#include "tests/support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <iostream>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

struct Run
{
    juce::AudioBuffer<float> output;
    std::vector<bool> fixOn; // per block, after the block
    int switches = 0;
    float lowestMean = 1.0f, highestMean = -1.0f; // the decision's mean, from the second second on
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

        if (start >= static_cast<int> (rate))
        {
            const auto mean = FixDecision::lowBandMean (h.processor.inputMeter.latestSnapshot(), true);
            run.lowestMean = juce::jmin (run.lowestMean, mean);
            run.highestMean = juce::jmax (run.highestMean, mean);
        }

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
    } mixes[] = {{"mix", 0.05f}, {"mix with a louder reverb", 0.4f}};

    for (const auto& mix : mixes)
    {
        const auto input = LowEndMaterial::monoBassMix (rate, seconds, mix.reverbRms);
        const auto end = input.getNumSamples();
        std::cout << mix.name << ": input correlation below 300 Hz " << correlationBelow300Hz (input, 0, end) << std::endl;

        for (const auto threshold : {1.0f, 0.8f, 0.5f})
        {
            SCOPED_TRACE (testing::Message() << mix.name << ", THR " << threshold);
            const auto run = render (input, threshold);
            std::cout << "  THR " << threshold << ": output correlation below 300 Hz " << correlationBelow300Hz (run.output, 256, run.output.getNumSamples())
                      << ", " << switchesPerMinute (run) << " switches per minute, mean " << run.lowestMean << ".." << run.highestMean << std::endl;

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
    const auto input = LowEndMaterial::phaseTurnedBass (rate, 6.0);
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
    const auto input = LowEndMaterial::phaseTurnedBass (rate, 2.0 * half, half);
    const auto run = render (input, 1.0f);
    const auto changeBlock = static_cast<int> (half * rate) / blockSize;

    ASSERT_TRUE (run.fixOn[static_cast<size_t> (changeBlock - 1)]);

    int releaseBlock = changeBlock;
    while (releaseBlock < static_cast<int> (run.fixOn.size()) && run.fixOn[static_cast<size_t> (releaseBlock)])
        ++releaseBlock;

    const auto releaseSeconds = (releaseBlock - changeBlock) * blockSize / rate;
    const auto end = run.output.getNumSamples();
    std::cout << "released " << releaseSeconds << " s after the bass turned mono; output correlation below 300 Hz over the last 4 s "
              << correlationBelow300Hz (run.output, end - static_cast<int> (4.0 * rate), end) << std::endl;
    EXPECT_LE (releaseSeconds, 1.0 + 0.65);
    EXPECT_EQ (std::count (run.fixOn.begin() + releaseBlock, run.fixOn.end(), true), 0);

    // The release fades over block releaseBlock; from the next one on the
    // output is mono exactly.
    for (int n = (releaseBlock + 1) * blockSize; n < run.output.getNumSamples(); ++n)
        ASSERT_EQ (run.output.getSample (0, n), run.output.getSample (1, n)) << n;
}

// Low-band noise whose correlation wanders around a threshold of 0.5: the
// turn brings such noise no closer, so the fix has no reason to flap; and
// whatever it does, no switch clicks.
TEST (FixOnlyWhereTheTurnHelps, HoveringMaterialDoesNotFlap)
{
    const auto input = LowEndMaterial::hoveringNoise (rate, 30.0);
    const auto run = render (input, 0.5f);
    std::cout << "hovering noise at THR 0.5: " << switchesPerMinute (run) << " switches per minute, input correlation below 300 Hz "
              << correlationBelow300Hz (input, 0, input.getNumSamples()) << ", output " << correlationBelow300Hz (run.output, 256, run.output.getNumSamples()) << std::endl;

    EXPECT_EQ (run.switches, 0);
    EXPECT_LE (largestStep (run.output), largestStep (input));
}
