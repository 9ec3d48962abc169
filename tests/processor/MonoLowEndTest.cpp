#include "engine/processor/ParameterIds.h"
#include "tests/support/ProcessorHarness.h"
#include "tools/demo/DemoSignal.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

enum class Material
{
    monoNoise,
    monoSine,
    phaseTurnedBass
};

const char* nameOf (Material m)
{
    switch (m)
    {
        case Material::monoNoise:
            return "mono pink noise";
        case Material::monoSine:
            return "mono 60 Hz sine";
        case Material::phaseTurnedBass:
            return "phase-turned bass";
    }
    return "";
}

// Pink noise from white noise through a three-pole filter (-3 dB per octave
// within a fraction of a dB over the audio band).
std::vector<float> pinkNoise (int numSamples, int seed)
{
    juce::Random random (seed);
    std::vector<float> out (static_cast<size_t> (numSamples));
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f;

    for (auto& sample : out)
    {
        const auto white = random.nextFloat() * 2.0f - 1.0f;
        b0 = 0.99765f * b0 + white * 0.0990460f;
        b1 = 0.96300f * b1 + white * 0.2965164f;
        b2 = 0.57000f * b2 + white * 1.0526913f;
        sample = b0 + b1 + b2 + white * 0.1848f;
    }

    return out;
}

// Scales both channels so that the larger peak sits at dBFS (silence for
// minus infinity).
void scaleToPeak (juce::AudioBuffer<float>& signal, float dBFS)
{
    const auto peak = juce::jmax (signal.getMagnitude (0, 0, signal.getNumSamples()), signal.getMagnitude (1, 0, signal.getNumSamples()));
    signal.applyGain (peak > 0.0f ? juce::Decibels::decibelsToGain (dBFS, -1000.0f) / peak : 0.0f);
}

juce::AudioBuffer<float> material (Material m, float dBFS, int numSamples)
{
    if (m == Material::phaseTurnedBass)
    {
        auto demo = DemoSignal::generate (rate, static_cast<double> (numSamples) / rate);
        scaleToPeak (demo, dBFS);
        return demo;
    }

    juce::AudioBuffer<float> signal (2, numSamples);
    const auto noise = pinkNoise (numSamples, 5);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto value = m == Material::monoNoise ? noise[static_cast<size_t> (i)]
                                                    : static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * 60.0 * i / rate));
        signal.setSample (0, i, value);
        signal.setSample (1, i, value);
    }

    scaleToPeak (signal, dBFS);
    return signal;
}

struct RunResult
{
    bool everEngaged = false;
    bool engagedAtEnd = false;
    bool outputAlwaysMono = true;
};

// Every parameter at its default unless a threshold is given.
RunResult run (const juce::AudioBuffer<float>& signal, std::optional<float> threshold = {})
{
    ProcessorHarness h;
    if (threshold)
        h.setParameter (ParameterIds::corrThreshold, *threshold);
    // Settled, so that both channels' convolutions run the same pair.
    h.prepareSettled (rate, blockSize);
    juce::AudioBuffer<float> block (2, blockSize);
    RunResult result;

    for (int start = 0; start + blockSize <= signal.getNumSamples(); start += blockSize)
    {
        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, signal, channel, start, blockSize);

        h.process (block);
        result.everEngaged = result.everEngaged || h.access.fixActive();

        for (int i = 0; i < blockSize; ++i)
            result.outputAlwaysMono = result.outputAlwaysMono && block.getSample (0, i) == block.getSample (1, i);
    }

    result.engagedAtEnd = h.access.fixActive();
    return result;
}
} // namespace

// A band under the meter's floor gives no evidence: mono material at any
// level, including levels at which most bands carry nothing, never engages
// the fix and comes out with identical channels; the phase-turned bass still
// engages it wherever the meter sees it. At -80 dBFS even the bass stays
// under the floor in every band (its peak is 0.0001), so there is nothing to
// correct and the fix stays off.
TEST (MonoLowEnd, OnlyBandsWithSignalDecideTheFix)
{
    const float silence = -std::numeric_limits<float>::infinity();
    const int numSamples = static_cast<int> (3.0 * rate);

    for (const auto m : {Material::monoNoise, Material::monoSine, Material::phaseTurnedBass})
        for (const auto level : {silence, -80.0f, -54.0f, -20.0f})
        {
            const auto signal = material (m, level, numSamples);

            for (const auto threshold : {0.5f, 1.0f})
            {
                const auto result = run (signal, threshold);
                const auto expectEngaged = m == Material::phaseTurnedBass && level > -80.0f;
                SCOPED_TRACE (testing::Message() << nameOf (m) << " at " << level << " dBFS, threshold " << threshold);

                EXPECT_EQ (result.everEngaged, expectEngaged);
                EXPECT_EQ (result.engagedAtEnd, expectEngaged);

                if (m != Material::phaseTurnedBass)
                {
                    EXPECT_TRUE (result.outputAlwaysMono);
                }
            }
        }
}

// Mono pink noise with a quiet intro: 4 s at -54 dBFS, then -10 dBFS, at the
// default settings. The intro leaves most bands under the floor; the output
// must still be mono (no side signal at all) through 10 s.
TEST (MonoLowEnd, MonoAfterAQuietIntroStaysMono)
{
    const int introSamples = static_cast<int> (4.0 * rate);
    const int numSamples = static_cast<int> (10.0 * rate);
    const auto noise = pinkNoise (numSamples, 9);
    const auto peak = std::abs (*std::max_element (noise.begin(), noise.end(), [] (float a, float b)
                                                   { return std::abs (a) < std::abs (b); }));

    juce::AudioBuffer<float> signal (2, numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        const auto gain = juce::Decibels::decibelsToGain (i < introSamples ? -54.0f : -10.0f) / peak;
        signal.setSample (0, i, noise[static_cast<size_t> (i)] * gain);
        signal.setSample (1, i, noise[static_cast<size_t> (i)] * gain);
    }

    const auto result = run (signal);
    EXPECT_FALSE (result.everEngaged);
    EXPECT_TRUE (result.outputAlwaysMono);
}
