#include "engine/processor/ModulatedAllPass.h"
#include "engine/processor/ParameterIds.h"
#include "tests/support/ModulatedAllPassTestAccess.h"
#include "tests/support/ProcessorHarness.h"

#include <gtest/gtest.h>
#include <random>

namespace
{
constexpr double rate = 48000.0;

float decibels (float ratio) { return 20.0f * std::log10 (ratio); }

float peakOf (const juce::AudioBuffer<float>& buffer)
{
    return juce::jmax (buffer.getMagnitude (0, 0, buffer.getNumSamples()), buffer.getMagnitude (1, 0, buffer.getNumSamples()));
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (channel, i)))
                return false;
    return true;
}

// Stereo test signals whose low end disagrees between the channels, so that
// the fix switches on (and, at the default threshold of 1.0, stays on).
enum class Signal
{
    noise,  // independent white noise on each channel, peak 0.375
    bass40, // 40 Hz at 0.375, the right channel inverted
    mix     // 100 Hz at 0.2 (right inverted) plus 3 kHz at 0.05 on both
};

const char* nameOf (Signal signal) { return signal == Signal::noise ? "noise" : signal == Signal::bass40 ? "40 Hz bass"
                                                                                                         : "100 Hz + 3 kHz"; }

struct SignalSource
{
    explicit SignalSource (Signal s)
        : signal (s)
    {
    }

    void fill (juce::AudioBuffer<float>& buffer)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i, ++position)
        {
            const auto t = static_cast<double> (position) / rate;
            float left = 0.0f, right = 0.0f;

            if (signal == Signal::noise)
            {
                left = noise (random);
                right = noise (random);
            }
            else if (signal == Signal::bass40)
            {
                left = 0.375f * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * 40.0 * t));
                right = -left;
            }
            else
            {
                const auto low = 0.2f * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * 100.0 * t));
                const auto high = 0.05f * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * 3000.0 * t));
                left = low + high;
                right = high - low;
            }

            buffer.setSample (0, i, left);
            buffer.setSample (1, i, right);
        }
    }

    Signal signal;
    std::int64_t position = 0;
    std::mt19937 random {2027};
    std::uniform_real_distribution<float> noise {-0.375f, 0.375f};
};

// Largest output peak in a window of the given length, block by block.
float runFor (ProcessorHarness& h, SignalSource& source, int blockSize, double seconds)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    float peak = 0.0f;

    for (int done = 0; done < static_cast<int> (seconds * rate); done += blockSize)
    {
        source.fill (buffer);
        h.process (buffer);
        EXPECT_TRUE (allFinite (buffer));
        peak = juce::jmax (peak, peakOf (buffer));
    }

    return peak;
}
} // namespace

// At rest the filter is the bilinear all-pass of the framework's design:
// its impulse response matches makeAllPass run in the framework's filter,
// across the whole range of both parameters.
TEST (ModulatedAllPass, RestingResponseIsTheAllPassDesign)
{
    const struct
    {
        double rate;
        float frequency, quality;
    } cases[] = {{48000.0, 80.0f, 0.71f}, {48000.0, 20.0f, 10.0f}, {48000.0, 500.0f, 0.3f}, {44100.0, 20.0f, 0.3f}, {96000.0, 500.0f, 10.0f}, {22050.0, 250.0f, 2.0f}};

    for (const auto& c : cases)
    {
        ModulatedAllPass filter;
        filter.setDesign (ModulatedAllPass::makeDesign (c.rate, c.frequency, c.quality));

        juce::dsp::IIR::Filter<double> reference (juce::dsp::IIR::Coefficients<double>::makeAllPass (c.rate, c.frequency, c.quality));
        reference.reset();

        // Long enough for the slowest design (20 Hz, Q 10) to ring down.
        std::vector<float> impulse (static_cast<size_t> (c.rate * 2.0), 0.0f);
        impulse[0] = 1.0f;
        filter.process (impulse.data(), static_cast<int> (impulse.size()));

        double largestError = 0.0, energy = 0.0;
        for (size_t i = 0; i < impulse.size(); ++i)
        {
            const auto expected = reference.processSample (i == 0 ? 1.0 : 0.0);
            largestError = juce::jmax (largestError, std::abs (expected - static_cast<double> (impulse[i])));
            energy += static_cast<double> (impulse[i]) * impulse[i];
        }

        EXPECT_LT (largestError, 1.0e-5) << c.frequency << " Hz, Q " << c.quality;
        EXPECT_NEAR (energy, 1.0, 1.0e-3) << c.frequency << " Hz, Q " << c.quality; // an all-pass keeps the energy
    }
}

// A design that is not finite or positive changes nothing, and a bad sample
// does not silence the filter for good.
TEST (ModulatedAllPass, BadDesignsAndSamplesAreShrugged)
{
    ModulatedAllPass filter;
    filter.setDesign (ModulatedAllPass::makeDesign (48000.0, 80.0f, 0.71f));

    for (const auto bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 0.0f, -1.0f})
    {
        filter.setDesign (ModulatedAllPass::makeDesign (48000.0, bad, 0.71f));
        filter.setDesign (ModulatedAllPass::makeDesign (48000.0, 80.0f, bad));
        EXPECT_EQ (filter.getDesign().frequency, 80.0f);
        EXPECT_EQ (filter.getDesign().quality, 0.71f);
    }

    std::vector<float> samples (64, 0.5f);
    samples[3] = std::numeric_limits<float>::quiet_NaN();
    filter.process (samples.data(), 64);
    EXPECT_EQ (ModulatedAllPassTestAccess::bandState (filter), 0.0f);
    EXPECT_EQ (ModulatedAllPassTestAccess::lowState (filter), 0.0f);

    std::fill (samples.begin(), samples.end(), 0.5f);
    filter.process (samples.data(), 64);
    for (const auto sample : samples)
        EXPECT_TRUE (std::isfinite (sample));
}

// With the fix on, one jump of FREQ or FOCUS from one end of its range to the
// other raises the output peak by at most 3 dB over the larger of the steady
// peaks before the jump and once the new setting has settled.
TEST (AllPassModulation, SingleJumpsStayWithin3dB)
{
    const struct
    {
        const char* id;
        float from, to;
    } jumps[] = {
        {ParameterIds::frequency, 500.0f, 20.0f},
        {ParameterIds::frequency, 20.0f, 500.0f},
        {ParameterIds::allPassQ, 0.3f, 10.0f},
        {ParameterIds::allPassQ, 10.0f, 0.3f},
    };

    float worst = -100.0f;

    for (const auto& jump : jumps)
        for (const auto signal : {Signal::mix, Signal::bass40, Signal::noise})
            for (const auto blockSize : {32, 64, 512})
            {
                ProcessorHarness h;
                h.setParameter (jump.id, jump.from);
                h.prepareSettled (rate, blockSize);
                SignalSource source (signal);

                // The fix is switched on by hand: the turn does not bring these
                // signals together, so the decision would not engage it, and a
                // hold longer than the run keeps it on, which is all this test
                // needs of it.
                h.access.fixActive() = true;
                h.access.holdRemainingSec() = 1.0e4f;
                runFor (h, source, blockSize, 1.0);
                ASSERT_TRUE (h.access.fixActive()) << nameOf (signal);
                const auto before = runFor (h, source, blockSize, 1.0);

                h.setParameter (jump.id, jump.to);
                const auto after = runFor (h, source, blockSize, 1.0);
                runFor (h, source, blockSize, 1.0);
                const auto settled = runFor (h, source, blockSize, 1.0);

                const auto growth = decibels (after / juce::jmax (before, settled));
                worst = juce::jmax (worst, growth);
                EXPECT_LE (growth, 3.0f) << jump.id << " " << jump.from << " -> " << jump.to << ", " << nameOf (signal) << ", block " << blockSize;
            }

    std::cout << "largest peak growth of a single jump: " << worst << " dB" << std::endl;
}

// Every parameter moved to a random value in every block, for two minutes of
// audio per case: the output stays finite and its peak at most 6 dB above the
// input's.
TEST (AllPassModulation, RandomAutomationOfEveryParameterStaysWithin6dB)
{
    const char* const ids[] = {ParameterIds::frequency, ParameterIds::allPassQ, ParameterIds::chnl, ParameterIds::bandSelect, ParameterIds::monoListen, ParameterIds::corrThreshold, ParameterIds::bpassdelay};
    float worst = -100.0f;

    for (const auto signal : {Signal::noise, Signal::bass40})
        for (const auto blockSize : {32, 64, 512})
        {
            ProcessorHarness h;
            h.prepareSettled (rate, blockSize);
            SignalSource source (signal);
            juce::Random random (static_cast<juce::int64> (blockSize));
            juce::AudioBuffer<float> buffer (2, blockSize);
            float inputPeak = 0.0f, outputPeak = 0.0f;

            for (int done = 0; done < static_cast<int> (120.0 * rate); done += blockSize)
            {
                for (auto* id : ids)
                    h.processor.apvts.getParameter (id)->setValueNotifyingHost (random.nextFloat());

                source.fill (buffer);
                inputPeak = juce::jmax (inputPeak, peakOf (buffer));
                h.process (buffer);
                ASSERT_TRUE (allFinite (buffer)) << nameOf (signal) << ", block " << blockSize;
                outputPeak = juce::jmax (outputPeak, peakOf (buffer));
            }

            const auto growth = decibels (outputPeak / inputPeak);
            worst = juce::jmax (worst, growth);
            EXPECT_LE (growth, 6.0f) << nameOf (signal) << ", block " << blockSize;
            std::cout << nameOf (signal) << ", block " << blockSize << ": peak growth " << growth << " dB" << std::endl;
        }

    std::cout << "largest peak growth under random automation: " << worst << " dB" << std::endl;
}
