#include "engine/processor/ParameterIds.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (channel, i)))
                return false;
    return true;
}
} // namespace

// The engine does not sanitise its input. A block holding NaN, infinity or a
// huge value must not crash it, and the output must be finite again once the
// input is: the crossover forgets a bad block after its
// 513-tap history (at most two further blocks of 512), and the framework's
// filters snap a NaN state to zero at the end of every run, so the all-pass
// and the monitoring low-pass recover as well.
TEST (ProcessorRobustness, BadSamplesDoNotOutlastTheFilterHistories)
{
    const float badValues[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), 1.0e30f};

    const struct
    {
        const char* name;
        StereoSource::Image image;
        float threshold;
        bool monitoring;
        bool fixExpected;
    } cases[] = {
        {"fix off", StereoSource::Image::wideHigh, 0.0f, false, false},
        {"fix on", StereoSource::Image::antiPhaseLow, 1.0f, false, true},
        {"fix on, monitoring", StereoSource::Image::antiPhaseLow, 1.0f, true, true},
    };

    for (const auto& c : cases)
        for (const auto bad : badValues)
        {
            ProcessorHarness h;
            h.setParameter (ParameterIds::corrThreshold, c.threshold);
            h.setParameter (ParameterIds::bandSelect, c.monitoring ? 1.0f : 0.0f);
            h.prepareSettled (48000.0, 512);
            StereoSource source (48000.0, 0.25f, c.image);

            for (int block = 0; block < 40; ++block)
            {
                auto buffer = source.next (512);
                h.process (buffer);
            }
            ASSERT_EQ (h.access.fixActive(), c.fixExpected) << c.name;

            auto buffer = source.next (512);
            buffer.setSample (0, 100, bad);
            buffer.setSample (1, 300, bad);
            h.process (buffer);

            for (int block = 1; block <= 10; ++block)
            {
                buffer = source.next (512);
                h.process (buffer);
                if (block > 2)
                {
                    EXPECT_TRUE (allFinite (buffer)) << c.name << ", " << bad << ", block " << block;
                }
            }
        }
}

// Every block size from one sample to eight times the prepared maximum, at
// sample rates from 22.05 to 192 kHz: the output is the input delayed by 256
// samples, in steady processing with the fix off up to the crossover's
// rounding, and exactly in both bypasses (which a block of more than the
// prepared size plus one would reset, so those run only up to it).
TEST (ProcessorRobustness, BlockSizesAndSampleRates)
{
    enum class Path
    {
        processing,
        powerBypass,
        hostBypass
    };

    const double rates[] = {22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0};
    const int blockSizes[] = {1, 7, 512, 513, 4096};

    for (const auto path : {Path::processing, Path::powerBypass, Path::hostBypass})
        for (const auto rate : rates)
            for (const auto blockSize : blockSizes)
            {
                if (path != Path::processing && blockSize > 513)
                    continue;

                ProcessorHarness h;
                h.setParameter (ParameterIds::corrThreshold, 0.0f);
                h.setParameter (ParameterIds::bpassdelay, path == Path::powerBypass ? 1.0f : 0.0f);
                // prepareToPlay reports the latency, whatever it was before.
                h.processor.setLatencySamples (0);
                h.prepareSettled (rate, 512);
                EXPECT_EQ (h.processor.getLatencySamples(), 256);

                StereoSource source (rate, 0.25f);
                DelayedReference dry;
                float worst = 0.0f;
                bool first = true;

                for (int done = 0; done < 8192; done += blockSize)
                {
                    auto buffer = source.next (blockSize);
                    const auto expected = dry.push (buffer);
                    path == Path::hostBypass ? h.processBypassed (buffer) : h.process (buffer);

                    // Either bypass engages with a fade in its first block.
                    if (! (path != Path::processing && first))
                        worst = juce::jmax (worst, maxDifference (buffer, expected));
                    first = false;
                }

                const auto tolerance = path == Path::processing ? 1.0e-4f : 0.0f;
                EXPECT_LE (worst, tolerance) << static_cast<int> (path) << ": " << rate << " Hz, blocks of " << blockSize;
            }
}

// Blocks without two channels cannot come from an accepted layout; they are
// silenced rather than half processed, in both paths, and leave the dry
// delay line's history untouched.
TEST (ProcessorRobustness, NarrowBlocksAreSilenced)
{
    ProcessorHarness h;
    h.prepare (48000.0, 512);
    StereoSource source (48000.0, 0.25f);
    DelayedReference dry;

    const auto stereoBlockIsDelayedInput = [&]
    {
        auto buffer = source.next (64);
        const auto expected = dry.push (buffer);
        h.processBypassed (buffer);
        return maxDifference (buffer, expected) == 0.0f;
    };

    for (const auto hostBypass : {false, true})
        for (const auto channels : {0, 1})
        {
            EXPECT_TRUE (stereoBlockIsDelayedInput());

            juce::AudioBuffer<float> buffer (channels, 64);
            for (int c = 0; c < channels; ++c)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.5f, 64);

            hostBypass ? h.processBypassed (buffer) : h.process (buffer);

            for (int c = 0; c < channels; ++c)
                EXPECT_EQ (buffer.getMagnitude (c, 0, 64), 0.0f) << hostBypass;

            EXPECT_TRUE (stereoBlockIsDelayedInput()) << hostBypass << " after " << channels << " channels";
        }
}

// A mono signal stays mono however loud it is: one sample of 1e12, or a
// steady level of 1e10, makes the product of a band's energy sums overflow
// single precision, which must not read as uncorrelated bands. At THR 1.0 the
// fix would engage on any band below +1 and turn the mono low end out of
// phase; it never does, the output stays mono, and the input meter's bands
// read +1 once its window has passed the loud sample.
TEST (ProcessorRobustness, HugeMonoInputNeverEngagesTheFix)
{
    const struct
    {
        const char* name;
        float amplitude;
        float spike;
    } cases[] = {
        {"one 1e12 sample", 0.25f, 1.0e12f},
        {"steady 1e10", 1.0e10f, 0.0f},
    };

    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int numBlocks = 300; // over three seconds

    for (const auto& c : cases)
    {
        ProcessorHarness h;
        h.setParameter (ParameterIds::corrThreshold, 1.0f);
        h.prepareSettled (rate, blockSize);
        StereoSource source (rate, c.amplitude, StereoSource::Image::identical);

        for (int block = 0; block < numBlocks; ++block)
        {
            auto buffer = source.next (blockSize);

            if (block == 20 && c.spike != 0.0f)
                for (int channel = 0; channel < 2; ++channel)
                    buffer.setSample (channel, 100, c.spike);

            h.process (buffer);
            ASSERT_FALSE (h.access.fixActive()) << c.name << ", block " << block;

            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ (buffer.getSample (0, i), buffer.getSample (1, i)) << c.name << ", block " << block;
        }

        const auto& s = h.processor.inputMeter.latestSnapshot();

        for (int i = 0; i < s.numBands; ++i)
            if (s.bandCentreHz[(size_t) i] <= FixDecision::highestBandHz)
            {
                EXPECT_TRUE (s.bandFilled[(size_t) i]) << c.name << ", band " << i;
                EXPECT_NEAR (s.bandCorrelation[(size_t) i], 1.0f, 1.0e-5f) << c.name << ", band " << i;
            }
    }
}

// A preparation no host should send: a rate of 0, NaN, infinity or below 0,
// or a block size below 1. Each invalid value is that of the last valid
// preparation (44100 Hz and 512 samples before any): the processor prepares
// exactly as it would for those, allocating no more, and its output is the
// finite, delayed input.
TEST (ProcessorRobustness, InvalidPreparationsKeepTheLastValidOne)
{
    constexpr auto nan = std::numeric_limits<double>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<double>::infinity();

    const struct
    {
        double rate;
        int blockSize;
    } requests[] = {
        {0.0, 256},
        {nan, 256},
        {inf, 256},
        {-inf, 256},
        {-48000.0, 256},
        {96000.0, 0},
        {96000.0, -1},
        {96000.0, std::numeric_limits<int>::min()},
        {nan, -512},
    };

    for (const auto& r : requests)
        for (const auto afterValid : {false, true})
        {
            const auto validRate = afterValid ? 22050.0 : 44100.0;
            const auto validBlock = afterValid ? 128 : 512;
            const auto expectedRate = std::isfinite (r.rate) && r.rate > 0.0 ? r.rate : validRate;
            const auto expectedBlock = r.blockSize >= 1 ? r.blockSize : validBlock;
            const auto name = juce::String (r.rate) + " Hz, " + juce::String (r.blockSize) + (afterValid ? " after a valid one" : " first");

            // The same preparation with the valid values, on a twin, to count
            // what a valid preparation allocates.
            ProcessorHarness twin;
            ProcessorHarness h;

            if (afterValid)
            {
                twin.prepare (validRate, validBlock);
                h.prepare (validRate, validBlock);
            }

            std::int64_t validAllocations = 0;
            {
                const ScopedAllocationCounter counter (ScopedAllocationCounter::Scope::everyHeapAllocation);
                twin.processor.prepareToPlay (expectedRate, expectedBlock);
                validAllocations = counter.getCount();
            }
            {
                const ScopedAllocationCounter counter (ScopedAllocationCounter::Scope::everyHeapAllocation);
                h.processor.prepareToPlay (r.rate, r.blockSize);
                EXPECT_LE (counter.getCount(), validAllocations) << name;
            }

            EXPECT_EQ (h.processor.sampleRate.load(), expectedRate) << name;
            EXPECT_EQ (h.access.lowBandBuffer().getNumSamples(), expectedBlock) << name;
            EXPECT_EQ (h.access.bypassDelayBuffer().getNumSamples(), expectedBlock + 257) << name;
            EXPECT_EQ (h.processor.getLatencySamples(), 256) << name;

            h.setParameter (ParameterIds::corrThreshold, 0.0f);
            StereoSource source (expectedRate, 0.25f);
            DelayedReference dry;
            float worst = 0.0f;

            for (int done = 0; done < 8192; done += expectedBlock)
            {
                auto buffer = source.next (expectedBlock);
                const auto expected = dry.push (buffer);
                h.process (buffer);
                ASSERT_TRUE (allFinite (buffer)) << name;
                worst = juce::jmax (worst, maxDifference (buffer, expected));
            }

            EXPECT_LE (worst, 1.0e-4f) << name;
        }
}
