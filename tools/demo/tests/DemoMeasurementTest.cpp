#include "tools/demo/DemoSignal.h"
#include "tools/demo/LowBandCorrelation.h"
#include "tools/demo/LowBandDifference.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int latency = 256;

juce::AudioBuffer<float> delayed (const juce::AudioBuffer<float>& signal, int samples)
{
    juce::AudioBuffer<float> result (signal.getNumChannels(), signal.getNumSamples() + samples);
    result.clear();

    for (int channel = 0; channel < signal.getNumChannels(); ++channel)
        result.copyFrom (channel, samples, signal, channel, 0, signal.getNumSamples());

    return result;
}

/** What the fix does at its defaults, minus the crossover: the right channel
    through the all-pass that the demo's phase turn mirrors. */
juce::AudioBuffer<float> withRightChannelAllPassed (juce::AudioBuffer<float> signal)
{
    juce::dsp::IIR::Filter<float> allPass (juce::dsp::IIR::Coefficients<float>::makeAllPass (sampleRate, DemoSignal::phaseTurnHz, DemoSignal::phaseTurnQ));
    auto* right = signal.getWritePointer (1);

    for (int n = 0; n < signal.getNumSamples(); ++n)
        right[n] = allPass.processSample (right[n]);

    return signal;
}

double meanCorrelation (const juce::AudioBuffer<float>& signal, int start)
{
    return LowBandCorrelation::measure (signal, sampleRate, start, signal.getNumSamples() - start).meanCorrelation;
}
} // namespace

// The demo's premise: its material is out of phase in the low end, and the
// right channel through the fix's default all-pass is in phase again.
TEST (DemoMeasurement, DemoSignalDisagreesInTheLowEndUntilTheRightChannelIsAllPassed)
{
    const auto input = DemoSignal::generate (sampleRate, 4.0);
    const auto start = (int) sampleRate;

    const auto before = LowBandCorrelation::measure (input, sampleRate, start, input.getNumSamples() - start);
    EXPECT_EQ (before.numBands, 15);
    EXPECT_GT (before.numBlocks, 0);
    EXPECT_LT (before.meanCorrelation, -0.2);
    EXPECT_GT (meanCorrelation (withRightChannelAllPassed (input), start), 0.9);
    EXPECT_LE (input.getMagnitude (0, input.getNumSamples()), 0.9f);
}

// A plain delayed copy counts as untouched; a turned low band does not.
TEST (DemoMeasurement, DifferenceSeparatesADelayedCopyFromAChangedLowBand)
{
    const auto input = DemoSignal::generate (sampleRate, 3.0);
    const auto start = (int) sampleRate, length = input.getNumSamples() - start;

    const auto copy = LowBandDifference::measure (input, delayed (input, latency), sampleRate, latency, start, length);
    EXPECT_FALSE (copy.differs());
    EXPECT_LE (copy.largestDb(), LowBandDifference::floorDb);

    const auto fixed = LowBandDifference::measure (input, delayed (withRightChannelAllPassed (input), latency), sampleRate, latency, start, length);
    EXPECT_TRUE (fixed.differs());
    EXPECT_LE (fixed.leftDb, LowBandDifference::floorDb);
    EXPECT_GT (fixed.rightDb, -10.0);
}

TEST (DemoMeasurement, CorrelationReadsIdenticalAndOppositeChannels)
{
    auto signal = DemoSignal::generate (sampleRate, 3.0);
    signal.copyFrom (1, 0, signal, 0, 0, signal.getNumSamples());
    EXPECT_NEAR (meanCorrelation (signal, 0), 1.0, 1.0e-3);

    signal.applyGain (1, 0, signal.getNumSamples(), -1.0f);
    EXPECT_NEAR (meanCorrelation (signal, 0), -1.0, 1.0e-3);
}
