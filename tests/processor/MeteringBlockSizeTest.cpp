#include "engine/processor/FixDecision.h"
#include "engine/processor/ParameterIds.h"
#include "tests/support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
// 50 and 100 Hz sines shared by both channels plus independent wideband
// noise of 0.2 on each: a low end that is mostly, not wholly, correlated,
// and broadband material in every band.
juce::AudioBuffer<float> sharedSinesOverNoise (double rate, int numSamples)
{
    juce::AudioBuffer<float> signal (2, numSamples);
    juce::Random random (77);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto t = static_cast<double> (i) / rate;
        const auto shared = static_cast<float> (0.3 * std::sin (juce::MathConstants<double>::twoPi * 50.0 * t)
                                                + 0.3 * std::sin (juce::MathConstants<double>::twoPi * 100.0 * t));
        signal.setSample (0, i, shared + 0.2f * (random.nextFloat() * 2.0f - 1.0f));
        signal.setSample (1, i, shared + 0.2f * (random.nextFloat() * 2.0f - 1.0f));
    }

    return signal;
}

// Bursts with silent gaps: 0.15 s of tones (60 Hz, 250 Hz, 1 kHz and 4 kHz,
// the right channel's a sixth of a period late) and 0.2 s of silence, over
// and over.
juce::AudioBuffer<float> toneBursts (double rate, int numSamples)
{
    juce::AudioBuffer<float> signal (2, numSamples);
    signal.clear();
    const auto period = static_cast<int> (0.35 * rate);
    const auto on = static_cast<int> (0.15 * rate);

    for (int i = 0; i < numSamples; ++i)
    {
        if (i % period >= on)
            continue;

        const auto t = static_cast<double> (i) / rate;

        for (int channel = 0; channel < 2; ++channel)
        {
            double sample = 0.0;

            for (const auto hz : {60.0, 250.0, 1000.0, 4000.0})
                sample += 0.15 * std::sin (juce::MathConstants<double>::twoPi * (hz * t - channel / 6.0));

            signal.setSample (channel, i, static_cast<float> (sample));
        }
    }

    return signal;
}

// A kick every half second: a 55 Hz sine falling in pitch and decaying over
// 0.25 s, the same on both channels, with a click of noise on each at its
// start, then silence.
juce::AudioBuffer<float> kicksWithGaps (double rate, int numSamples)
{
    juce::AudioBuffer<float> signal (2, numSamples);
    signal.clear();
    const auto period = static_cast<int> (0.5 * rate);
    const auto length = static_cast<int> (0.25 * rate);
    juce::Random random (21);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto k = i % period;

        if (k >= length)
            continue;

        const auto t = static_cast<double> (k) / rate;
        const auto body = static_cast<float> (0.8 * std::exp (-t / 0.04) * std::sin (juce::MathConstants<double>::twoPi * (55.0 * t + 40.0 * 0.02 * (1.0 - std::exp (-t / 0.02)))));
        const auto click = k < static_cast<int> (0.005 * rate) ? 0.2f : 0.0f;

        for (int channel = 0; channel < 2; ++channel)
            signal.setSample (channel, i, body + click * (random.nextFloat() * 2.0f - 1.0f));
    }

    return signal;
}

// Runs the signal through a processor prepared for (and sent) blocks of
// blockSize, and returns the chosen meter's reading after the last sample.
Lirandex::Snapshot readingAfter (const juce::AudioBuffer<float>& signal, double rate, int blockSize, bool outputMeter = false)
{
    ProcessorHarness h;
    // The fix stays off, so that every block size hears the same output.
    if (outputMeter)
        h.setParameter (ParameterIds::corrThreshold, 0.0f);
    h.prepare (rate, blockSize);
    juce::AudioBuffer<float> block (2, blockSize);

    for (int start = 0; start < signal.getNumSamples(); start += blockSize)
    {
        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, signal, channel, start, blockSize);
        h.process (block);
    }

    return outputMeter ? h.processor.outputMeter.latestSnapshot() : h.processor.inputMeter.latestSnapshot();
}
} // namespace

// The meters read the same signal alike at every host block size: their band
// filters see one continuous stream and their windows count its samples, so
// at one instant every block size has run the same per-sample arithmetic. The
// only thing that depends on block boundaries is the filters' snap to zero of
// state values of 1e-8 or less at the end of each block, against band signals
// of about 0.01 and more: 1e-4 is far above what that can move and far below
// the splice errors of analysing only some blocks (tenths).
TEST (MeteringBlockSize, BandCorrelationsDoNotDependOnTheHostBlockSize)
{
    constexpr float tolerance = 1.0e-4f;

    for (const auto rate : {44100.0, 48000.0, 96000.0})
    {
        // About 3 s, a whole number of blocks of every size tried.
        const auto length = (static_cast<int> (3.0 * rate) / 1024) * 1024;
        const auto signal = sharedSinesOverNoise (rate, length);
        const auto reference = readingAfter (signal, rate, 512);
        const auto referenceMean = FixDecision::lowBandMean (reference, true);

        // The signal's low end is mostly correlated, and the window has filled.
        ASSERT_GT (referenceMean, 0.5f) << rate;
        ASSERT_LT (referenceMean, 0.99f) << rate;
        ASSERT_TRUE (reference.bandFilled[4]) << rate;

        // The fix decision reads nothing above its highest band, so the input
        // meter leaves those bands as they stand before any sample.
        for (size_t band = 0; band < static_cast<size_t> (reference.numBands); ++band)
        {
            if (reference.bandCentreHz[band] <= FixDecision::highestBandHz)
                continue;

            ASSERT_EQ (reference.bandCorrelation[band], 0.0f) << reference.bandCentreHz[band];
            ASSERT_FALSE (reference.bandFilled[band]) << reference.bandCentreHz[band];
            ASSERT_FALSE (reference.bandHasSignal[band]) << reference.bandCentreHz[band];
        }

        for (const auto blockSize : {32, 64, 128, 1024})
        {
            const auto reading = readingAfter (signal, rate, blockSize);
            ASSERT_EQ (reading.numBands, reference.numBands);

            for (size_t band = 0; band < static_cast<size_t> (reading.numBands); ++band)
            {
                EXPECT_NEAR (reading.bandCorrelation[band], reference.bandCorrelation[band], tolerance)
                    << rate << " Hz, block " << blockSize << ", band " << reading.bandCentreHz[band];
                EXPECT_EQ (reading.bandFilled[band], reference.bandFilled[band]);
            }

            EXPECT_NEAR (FixDecision::lowBandMean (reading, true), referenceMean, tolerance) << rate << " Hz, block " << blockSize;
        }
    }
}

// The output meter is fed, counts its silence and decays by the blocks it
// meters, the output, which follows the input 256 samples later: at the end
// of a burst the output still carries it while the input is already quiet.
// Fed by the input's quietness, it would lose the end of every burst at
// short blocks and not at long ones; fed by the output's quiet blocks alone,
// it would still sum its band filters' ringing after a burst only as far as
// the last block reaching into the gap. Fed until the output is silent, it
// reads alike at every block size.
TEST (MeteringBlockSize, OutputMeterReadsBurstsAlikeAtEveryBlockSize)
{
    constexpr double rate = 48000.0;
    constexpr float tolerance = 1.0e-3f;
    const auto length = (static_cast<int> (3.0 * rate) / 1024) * 1024;

    const struct
    {
        const char* name;
        juce::AudioBuffer<float> signal;
    } cases[] = {
        {"tone bursts", toneBursts (rate, length)},
        {"kicks with gaps", kicksWithGaps (rate, length)},
    };

    for (const auto& c : cases)
    {
        const auto reference = readingAfter (c.signal, rate, 512, true);
        ASSERT_TRUE (reference.bandFilled[3]) << c.name;

        for (const auto blockSize : {32, 64, 128, 256, 1024})
        {
            const auto reading = readingAfter (c.signal, rate, blockSize, true);
            ASSERT_EQ (reading.numBands, reference.numBands);

            for (size_t band = 0; band < static_cast<size_t> (reading.numBands); ++band)
            {
                EXPECT_NEAR (reading.bandCorrelation[band], reference.bandCorrelation[band], tolerance)
                    << c.name << ", block " << blockSize << ", band " << reading.bandCentreHz[band];
                EXPECT_EQ (reading.bandHasSignal[band], reference.bandHasSignal[band]) << c.name << ", block " << blockSize << ", band " << reading.bandCentreHz[band];
            }
        }
    }
}
