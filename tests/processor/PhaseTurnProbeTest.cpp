#include "engine/processor/PhaseTurnProbe.h"
#include "engine/processor/FixDecision.h"
#include "tests/support/LowEndMaterial.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr int windowSamples = 12480; // the default 650 ms averaging at 48 kHz

struct Material
{
    const char* name;
    std::function<juce::AudioBuffer<float>()> make;
};

const Material materials[] = {
    {"mix", []
     { return LowEndMaterial::monoBassMix (rate, 8.0, 0.05f); }},
    {"mix with a louder reverb", []
     { return LowEndMaterial::monoBassMix (rate, 8.0, 0.4f); }},
    {"phase-turned bass", []
     { return LowEndMaterial::phaseTurnedBass (rate, 8.0); }},
    {"hovering noise", []
     { return LowEndMaterial::hoveringNoise (rate, 8.0); }},
    {"independent noise", []
     { return LowEndMaterial::independentNoise (rate, 8.0); }},
};

struct Setting
{
    float frequency, quality;
};

const Setting settings[] = {{80.0f, 0.71f}, {40.0f, 3.0f}, {250.0f, 0.5f}};

/** The decision's mean of a meter that reads only the bands it averages. */
struct LowBandMeter
{
    LowBandMeter()
    {
        meter.prepare (rate, blockSize);
        meter.pendingWindowSamples = windowSamples;
    }

    float mean (const float* left, const float* right)
    {
        const float* channels[] = {left, right};
        const juce::AudioBuffer<float> block (const_cast<float**> (channels), 2, blockSize);
        meter.process (block);
        return FixDecision::lowBandMean (meter.latestSnapshot(), true);
    }

    Lirandex meter {true, FixDecision::highestBandHz};
};

struct Errors
{
    float plain = 0.0f, turned = 0.0f;
};

/** Runs the probe on the material while the fix's own crossover and
    all-passes turn each channel for real, measured by the decision's meter:
    the largest differences of the probe's means from those meters', over
    every block after the first second. */
Errors compare (const juce::AudioBuffer<float>& input, const Setting& setting)
{
    const auto crossoverHz = juce::jlimit (40.0f, 700.0f, 2.0f * setting.frequency);
    LinearPhaseCrossover crossover;
    crossover.crossoverHz = crossoverHz;
    crossover.prepare (rate, blockSize);
    const auto design = ModulatedAllPass::makeDesign (rate, setting.frequency, setting.quality);
    ModulatedAllPass allPass[2];

    for (auto& filter : allPass)
        filter.setDesign (design);

    PhaseTurnProbe probe;
    probe.prepare (rate);
    probe.pendingWindowSamples = windowSamples;
    probe.follow (crossoverHz, design);

    LowBandMeter plainMeter, leftTurnedMeter, rightTurnedMeter;
    std::vector<float> low[2], high[2], plain[2], turned[2];

    for (auto* parts : {low, high, plain, turned})
        for (int c = 0; c < 2; ++c)
            parts[c].resize (blockSize);

    Errors errors;

    for (int start = 0; start + blockSize <= input.getNumSamples(); start += blockSize)
    {
        const auto* left = input.getReadPointer (0, start);
        const auto* right = input.getReadPointer (1, start);
        probe.process (left, right, blockSize);
        crossover.split (left, right, blockSize, low[0].data(), low[1].data(), high[0].data(), high[1].data());

        for (int c = 0; c < 2; ++c)
        {
            for (int i = 0; i < blockSize; ++i)
                plain[c][static_cast<size_t> (i)] = low[c][static_cast<size_t> (i)] + high[c][static_cast<size_t> (i)];

            allPass[c].process (low[c].data(), blockSize);

            for (int i = 0; i < blockSize; ++i)
                turned[c][static_cast<size_t> (i)] = low[c][static_cast<size_t> (i)] + high[c][static_cast<size_t> (i)];
        }

        const auto plainMean = plainMeter.mean (plain[0].data(), plain[1].data());
        const auto leftTurnedMean = leftTurnedMeter.mean (turned[0].data(), plain[1].data());
        const auto rightTurnedMean = rightTurnedMeter.mean (plain[0].data(), turned[1].data());

        if (start < static_cast<int> (rate))
            continue;

        const auto& reading = probe.latestReading();
        errors.plain = juce::jmax (errors.plain, std::abs (reading.plainMean - plainMean));
        errors.turned = juce::jmax (errors.turned, std::abs (reading.leftTurnedMean - leftTurnedMean), std::abs (reading.rightTurnedMean - rightTurnedMean));
    }

    return errors;
}
} // namespace

// The probe reads what the decision's meter reads of the input as it is, and
// of the input with either channel turned by the fix's crossover and
// all-pass, block by block, for material the turn helps and material it
// harms, at settings across the range.
TEST (PhaseTurnProbe, ReadsWhatTheMeterReadsOfTheTurnedInput)
{
    Errors worst;

    for (const auto& material : materials)
    {
        const auto input = material.make();

        for (const auto& setting : settings)
        {
            const auto errors = compare (input, setting);
            worst.plain = juce::jmax (worst.plain, errors.plain);
            worst.turned = juce::jmax (worst.turned, errors.turned);
            EXPECT_LE (errors.plain, 0.03f) << material.name << ", " << setting.frequency << " Hz";
            EXPECT_LE (errors.turned, 0.05f) << material.name << ", " << setting.frequency << " Hz";
        }
    }

    std::cout << "largest difference from the meter: plain mean " << worst.plain << ", turned mean " << worst.turned << std::endl;
}

// The margin to switch on, against what the probe reads at the fix's defaults
// over 30 s (from the second second on): material with an in-phase low end
// reads a gain below it throughout, the phase-turned bass far above it, and
// a bass only half led by the turn (its right channel half the demo's, half
// the left's) about 0.05 to 0.2, above 0, so a fix it engages stays on.
// Independent noise scatters both ways (about +-0.27 at the default window,
// more at short ones); turning it changes no correlation, so whichever way
// the fix goes there, nothing is lost.
TEST (PhaseTurnProbe, TurnGainSeparatesMaterialTheTurnHelps)
{
    const auto gainRange = [] (const juce::AudioBuffer<float>& input)
    {
        PhaseTurnProbe probe;
        probe.prepare (rate);
        probe.pendingWindowSamples = windowSamples;
        probe.follow (160.0f, ModulatedAllPass::makeDesign (rate, 80.0f, 0.71f));
        juce::Range<float> range;
        bool first = true;

        for (int start = 0; start + blockSize <= input.getNumSamples(); start += blockSize)
        {
            probe.process (input.getReadPointer (0, start), input.getReadPointer (1, start), blockSize);

            if (start < static_cast<int> (2.0 * rate))
                continue;

            const auto gain = probe.latestReading().turnGain (false);
            range = first ? juce::Range<float> (gain, gain) : range.getUnionWith (gain);
            first = false;
        }

        return range;
    };

    constexpr double seconds = 30.0;
    auto halfTurned = LowEndMaterial::phaseTurnedBass (rate, seconds);
    for (int n = 0; n < halfTurned.getNumSamples(); ++n)
        halfTurned.setSample (1, n, 0.5f * (halfTurned.getSample (0, n) + halfTurned.getSample (1, n)));

    const auto hovering = gainRange (LowEndMaterial::hoveringNoise (rate, seconds));
    const auto mix = gainRange (LowEndMaterial::monoBassMix (rate, seconds, 0.05f));
    const auto loudReverbMix = gainRange (LowEndMaterial::monoBassMix (rate, seconds, 0.4f));
    const auto turnedBass = gainRange (LowEndMaterial::phaseTurnedBass (rate, seconds));
    const auto halfTurnedBass = gainRange (halfTurned);
    const auto independent = gainRange (LowEndMaterial::independentNoise (rate, seconds));

    const auto print = [] (const char* name, juce::Range<float> range)
    { std::cout << name << " " << range.getStart() << ".." << range.getEnd() << std::endl; };
    std::cout << "turn gain of the right channel:" << std::endl;
    print ("  hovering noise", hovering);
    print ("  mix", mix);
    print ("  mix with a louder reverb", loudReverbMix);
    print ("  phase-turned bass", turnedBass);
    print ("  half-turned bass", halfTurnedBass);
    print ("  independent noise", independent);

    for (const auto& range : {hovering, mix, loudReverbMix})
        EXPECT_LT (range.getEnd(), FixDecision::engageGain);

    EXPECT_GT (turnedBass.getStart(), 10.0f * FixDecision::engageGain);
    EXPECT_GT (halfTurnedBass.getEnd(), FixDecision::engageGain);
    EXPECT_GT (halfTurnedBass.getStart(), 0.0f);
}

// The reading does not depend on how the host cuts the input into blocks,
// and holds its verdict at the usual sample rates (which decimate by 14, 16
// and 32).
TEST (PhaseTurnProbe, ReadingHoldsAcrossRatesAndBlockSizes)
{
    for (const auto sampleRate : {44100.0, 48000.0, 96000.0})
    {
        const auto window = static_cast<int> (sampleRate * 650.0 / 2500.0);
        const auto finalReading = [&] (const juce::AudioBuffer<float>& input, int block)
        {
            PhaseTurnProbe probe;
            probe.prepare (sampleRate);
            probe.pendingWindowSamples = window;
            probe.follow (160.0f, ModulatedAllPass::makeDesign (sampleRate, 80.0f, 0.71f));

            for (int start = 0; start < input.getNumSamples(); start += block)
                probe.process (input.getReadPointer (0, start), input.getReadPointer (1, start), juce::jmin (block, input.getNumSamples() - start));

            return probe.latestReading();
        };

        const auto turned = LowEndMaterial::phaseTurnedBass (sampleRate, 4.0);
        const auto mix = LowEndMaterial::monoBassMix (sampleRate, 4.0, 0.05f);
        const auto turnedReference = finalReading (turned, 512);
        const auto mixReference = finalReading (mix, 512);
        EXPECT_GT (turnedReference.turnGain (false), 0.5f) << sampleRate;
        EXPECT_LT (mixReference.turnGain (false), -0.3f) << sampleRate;

        for (const auto block : {1, 37, 64})
        {
            const auto turnedReading = finalReading (turned, block);
            const auto mixReading = finalReading (mix, block);
            EXPECT_NEAR (turnedReading.plainMean, turnedReference.plainMean, 1.0e-4f) << sampleRate << " Hz, block " << block;
            EXPECT_NEAR (turnedReading.rightTurnedMean, turnedReference.rightTurnedMean, 1.0e-4f) << sampleRate << " Hz, block " << block;
            EXPECT_NEAR (mixReading.leftTurnedMean, mixReference.leftTurnedMean, 1.0e-4f) << sampleRate << " Hz, block " << block;
        }
    }
}
