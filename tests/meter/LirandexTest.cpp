/*
 * Exercises the Lirandex meter directly: its layouts, correlation arithmetic, window counting,
 * requests, display preview, filter design, allocation and recovery from extreme input. Most tests
 * prepare a meter, process noise of a known channel relation and read either the live bands or the
 * published snapshot. Requests are posted first and take effect at the next stereo block or
 * prepare, so the order of those calls is part of what is tested. Several tests read and write the
 * meter's fields, and the expected counts follow from 512-sample blocks and a default window of
 * 4096.
 */
#include "engine/meter/Lirandex.h"
#include "tests/meter/LirandexTestSignals.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <limits>

using LirandexTestSignals::noiseBlock;
using LirandexTestSignals::Relation;

namespace
{
constexpr double fs = 48000.0;
constexpr int blockSize = 512;

juce::AudioBuffer<float> silentBlock (int numChannels, int numSamples)
{
    // The buffer's constructor leaves its samples uninitialised, so the clear is needed. With two
    // channels and no samples, the block delivers requests without advancing any count.
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    buffer.clear();
    return buffer;
}

/** A prepared meter fed blocks of noise. */
struct LirandexPrepared : public ::testing::Test
{
    LirandexPrepared() { meter.prepare (fs, blockSize); }

    // A length of 0 still calls process, which lets a test have pending requests taken without
    // adding samples.
    void feed (int numBlocks, int numSamples = blockSize, Relation relation = Relation::independent)
    {
        for (int i = 0; i < numBlocks; ++i)
            meter.process (noiseBlock (random, numSamples, relation));
    }

    Lirandex meter {false};
    juce::Random random {7};
};
} // namespace

// The meter is not prepared here: its constructor alone has to publish a readable snapshot. Layout
// request 0 stands for no request having been applied.
TEST (Lirandex, FreshMeterPublishesThirdOctavesAtZero)
{
    for (const auto flag : {false, true})
    {
        Lirandex meter (flag);
        EXPECT_EQ (meter.treatUnfilledAsCorrelated, flag);

        const auto& s = meter.latestSnapshot();
        ASSERT_EQ (s.numBands, 31);
        EXPECT_EQ (s.bandCentreHz[0], 20.0f);
        EXPECT_EQ (s.bandCentreHz[30], 20000.0f);
        EXPECT_EQ (s.layoutRequest, 0);

        const auto third = Lirandex::layout (1);

        for (int i = 0; i < 31; ++i)
        {
            EXPECT_EQ (s.bandCentreHz[(size_t) i], third.centres[i]);
            EXPECT_EQ (s.bandCorrelation[(size_t) i], 0.0f);
            EXPECT_FALSE (s.bandFilled[(size_t) i]);
        }
    }
}

TEST (Lirandex, LayoutsHoldTheirBands)
{
    EXPECT_EQ (Lirandex::layout (0).numBands, 10);
    EXPECT_EQ (Lirandex::layout (0).centres[0], 31.5f);
    EXPECT_EQ (Lirandex::layout (0).centres[9], 16000.0f);
    EXPECT_EQ (Lirandex::layout (1).numBands, 31);
    EXPECT_EQ (Lirandex::layout (2).numBands, 61);
    EXPECT_EQ (Lirandex::layout (2).centres[27], 447.0f);

    for (int index = 0; index < 3; ++index)
    {
        const auto l = Lirandex::layout (index);

        // Inner band edges are geometric means of neighbouring centres, so equal or falling
        // centres would give a band no width or a negative one.
        for (int i = 1; i < l.numBands; ++i)
            EXPECT_LT (l.centres[i - 1], l.centres[i]);
    }
}

struct RelationCase
{
    // The tolerance is 0 for a silent right channel because its energy sum is exactly zero, which
    // puts the root of the product below the floor and gives exactly 0.
    Relation relation;
    float expected;
    float tolerance;
};

class LirandexRelation : public ::testing::TestWithParam<std::tuple<RelationCase, int>>
{
};

TEST_P (LirandexRelation, CorrelationFollowsTheChannels)
{
    const auto [c, resolution] = GetParam();

    Lirandex meter (false);
    // Posted before prepare, which takes the request, so the first block already runs in the
    // wanted layout.
    meter.requestResolution (resolution);
    meter.prepare (fs, blockSize);

    juce::Random random (3);

    // 24 blocks are 12288 samples, three times the default window, so each active band has
    // completed a window by the end.
    for (int i = 0; i < 24; ++i)
        meter.process (noiseBlock (random, blockSize, c.relation));

    const auto& s = meter.latestSnapshot();
    ASSERT_EQ (s.numBands, Lirandex::layout (resolution).numBands);

    for (int i = 0; i < s.numBands; ++i)
    {
        EXPECT_NEAR (s.bandCorrelation[(size_t) i], c.expected, c.tolerance) << "band " << i;
        EXPECT_TRUE (s.bandFilled[(size_t) i]);
    }
}

INSTANTIATE_TEST_SUITE_P (Relations,
                          LirandexRelation,
                          ::testing::Combine (::testing::Values (RelationCase {Relation::identical, 1.0f, 1.0e-5f},
                                                                 RelationCase {Relation::inverted, -1.0f, 1.0e-5f},
                                                                 RelationCase {Relation::rightSilent, 0.0f, 0.0f}),
                                              ::testing::Values (0, 1, 2)));

TEST (Lirandex, EnergyProductAtTheFloorReadsZero)
{
    // Only the root of the energy product is floored, not the cross sum.
    EXPECT_EQ (Lirandex::correlationFromSums (1.0e-4f, 1.0e-4f, 1.0e-4f), 0.0f);
    // The root is 1e-4 here, and it has to exceed the floor, not just reach it. The plain ratio
    // would be 1, as it is for the sums of 2e-4 in the next check.
    EXPECT_EQ (Lirandex::correlationFromSums (1.0e-8f, 1.0f, 1.0e-4f), 0.0f);
    EXPECT_EQ (Lirandex::correlationFromSums (2.0e-4f, 2.0e-4f, 2.0e-4f), 1.0f);
    // The ratio -3 / 1 is clamped to -1.
    EXPECT_EQ (Lirandex::correlationFromSums (1.0f, 1.0f, -3.0f), -1.0f);
    EXPECT_FLOAT_EQ (Lirandex::correlationFromSums (4.0f, 1.0f, 1.0f), 0.5f);
}

TEST (Lirandex, EnergyProductBeyondSinglePrecisionStillGivesTheRatio)
{
    // 1e24 x 1e24 overflows a float; its root does not.
    EXPECT_EQ (Lirandex::correlationFromSums (1.0e24f, 1.0e24f, 1.0e24f), 1.0f);
    // The root of 4e30 x 1e30 is 2e30, and -1e30 / 2e30 is -0.5, although the product of 4e60 is
    // far beyond a float.
    EXPECT_FLOAT_EQ (Lirandex::correlationFromSums (4.0e30f, 1.0e30f, -1.0e30f), -0.5f);
    EXPECT_FLOAT_EQ (Lirandex::correlationFromSums (3.0e38f, 3.0e38f, 1.5e38f), 0.5f);
    EXPECT_TRUE (Lirandex::carriesSignal (1.0e24f, 1.0e24f));
    // Infinity times zero is NaN, which fails the comparison with the floor, so such sums count as
    // no signal. The NaN sum in the next check reads 0 for the same reason.
    EXPECT_FALSE (Lirandex::carriesSignal (std::numeric_limits<float>::infinity(), 0.0f));
    EXPECT_EQ (Lirandex::correlationFromSums (std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0f), 0.0f);
}

TEST_F (LirandexPrepared, WindowFirstCompletesAtTheEighthBlockThenEveryFourth)
{
    for (int block = 1; block <= 16; ++block)
    {
        feed (1);
        const auto completed = block >= 8;
        // Eight blocks reach 4096 samples, and completion sets the count back to half the window.
        // Block 11 stands at 2048 + 3 * 512 = 3584; block 12 reaches 4096 and returns to 2048.
        const auto expectedCount = block < 8 ? block * blockSize : 2048 + ((block - 8) % 4) * blockSize;

        for (int i = 0; i < meter.numBands; ++i)
        {
            EXPECT_EQ (meter.bands[(size_t) i].filled, completed) << "block " << block;
            EXPECT_EQ (meter.bands[(size_t) i].sampleCount, expectedCount) << "block " << block;
        }

        EXPECT_EQ (meter.latestSnapshot().bandFilled[5], completed);
    }
}

TEST_F (LirandexPrepared, CompletionHalvesTheSums)
{
    feed (7);
    // Together with the seven full blocks this makes 4095 samples, one short of completing the
    // window.
    meter.process (noiseBlock (random, blockSize - 1, Relation::independent));
    // This is a copy, whereas the band read afterwards is a reference to the live state.
    const auto before = meter.bands[3];

    const auto last = noiseBlock (random, 1, Relation::identical);
    meter.process (last);

    // The completing sample is added first, then all three sums halve.
    const auto& after = meter.bands[3];
    EXPECT_TRUE (after.filled);
    EXPECT_EQ (after.sampleCount, 2048);
    EXPECT_GT (before.sumLL, 0.0f);
    // The 1 % tolerance leaves room for the completing sample, which is small against the sum of
    // the samples before it.
    EXPECT_NEAR (after.sumLL, before.sumLL * 0.5f, before.sumLL * 0.01f);
    EXPECT_NEAR (after.sumRR, before.sumRR * 0.5f, before.sumRR * 0.01f);
}

TEST (Lirandex, ResetKeepsTheSampleCount)
{
    // 4000 of 4096 samples, then a reset by each of the two ways.
    for (const auto viaPrepare : {true, false})
    {
        SCOPED_TRACE (viaPrepare ? "prepare" : "resolution change");
        Lirandex meter (false);
        meter.prepare (fs, blockSize);
        juce::Random random (5);

        // 7 * 512 + 416 = 4000 samples, so the window is still open when the reset comes.
        for (const auto length : {512, 512, 512, 512, 512, 512, 512, 416})
            meter.process (noiseBlock (random, length, Relation::independent));

        ASSERT_FALSE (meter.bands[0].filled);
        ASSERT_EQ (meter.bands[0].sampleCount, 4000);

        if (viaPrepare)
        {
            meter.prepare (fs, blockSize);
        }
        else
        {
            meter.requestResolution (0);
            // The empty block applies the layout without adding samples, so the count can be
            // compared with 4000.
            meter.process (silentBlock (2, 0));
            ASSERT_EQ (meter.numBands, 10);
        }

        EXPECT_EQ (meter.bands[0].sumLL, 0.0f);
        EXPECT_EQ (meter.bands[0].sampleCount, 4000);

        // 4000 + 95 is 4095, and one more sample completes the window. The band thus reads as
        // filled after 96 samples since its sums were cleared.
        meter.process (noiseBlock (random, 95, Relation::independent));
        EXPECT_FALSE (meter.bands[0].filled);
        meter.process (noiseBlock (random, 1, Relation::independent));
        EXPECT_TRUE (meter.bands[0].filled);
        EXPECT_EQ (meter.bands[0].sampleCount, 2048);
    }
}

TEST_F (LirandexPrepared, OnlyTheLastOfTwoRequestsIsApplied)
{
    meter.requestResolution (0);
    const auto first = meter.postedRequest;
    meter.requestResolution (2);
    const auto second = meter.postedRequest;
    // A request word is serial * 4 + layout index: serial 1 with index 0 gives 4, serial 2 with
    // index 2 gives 10. Two requests for the same layout therefore still differ.
    EXPECT_EQ (first, 1 * 4 + 0);
    EXPECT_EQ (second, 2 * 4 + 2);

    // The display can show the new layout before any block is processed; the analysis applies it
    // in the feed below.
    meter.applyPendingResolutionOnUIThread();
    EXPECT_EQ (meter.snapshotForDisplay().numBands, 61);
    EXPECT_EQ (meter.snapshotForDisplay().layoutRequest, second);

    feed (1);
    EXPECT_EQ (meter.numBands, 61);
    EXPECT_EQ (meter.resolution, 2);
    EXPECT_EQ (meter.appliedRequest, second);

    const auto& s = meter.snapshotForDisplay();
    // Once the analysis has published a snapshot carrying the posted word, the display returns the
    // reader's slot again, and a request of 0 marks the preview as retired.
    EXPECT_EQ (&s, &meter.snapshotSlots[(size_t) meter.readSlot]);
    EXPECT_EQ (s.layoutRequest, second);
    EXPECT_EQ (s.numBands, 61);
    EXPECT_EQ (meter.uiPreview.layoutRequest, 0);
}

TEST_F (LirandexPrepared, DisplayShowsThePreviewUntilTheNewLayoutIsAnalysed)
{
    feed (10, blockSize, Relation::identical);
    meter.requestResolution (0);
    meter.applyPendingResolutionOnUIThread();

    // Neither the decay nor another request-free publish shows the new layout.
    for (int round = 0; round < 2; ++round)
    {
        const auto& preview = meter.snapshotForDisplay();
        EXPECT_EQ (&preview, &meter.uiPreview);
        EXPECT_EQ (preview.numBands, 10);
        EXPECT_EQ (preview.bandCentreHz[0], 31.5f);
        EXPECT_EQ (preview.bandCentreHz[9], 16000.0f);
        EXPECT_EQ (preview.bandCorrelation[0], 0.0f);
        EXPECT_FALSE (preview.bandFilled[0]);
        meter.decayBands (0.5f);
    }

    EXPECT_EQ (meter.latestSnapshot().numBands, 31);

    feed (1, blockSize, Relation::identical);
    const auto& shown = meter.snapshotForDisplay();
    EXPECT_NE (&shown, &meter.uiPreview);
    EXPECT_EQ (shown.numBands, 10);
    EXPECT_EQ (shown.layoutRequest, meter.postedRequest);
    // One block is enough for this, because the correlation is taken at the last sample of each
    // block and does not wait for a full window.
    EXPECT_GT (shown.bandCorrelation[3], 0.99f);

    // Once retired, the preview stays out of the way.
    feed (1, blockSize, Relation::identical);
    EXPECT_NE (&meter.snapshotForDisplay(), &meter.uiPreview);
}

TEST_F (LirandexPrepared, RequestWaitsThroughPrepareFreeSilenceAndPrepareTakesIt)
{
    meter.requestResolution (2);
    meter.applyPendingResolutionOnUIThread();
    EXPECT_EQ (meter.snapshotForDisplay().numBands, 61);
    // The preview changes what is displayed, not the analysis, which keeps 31 bands until it takes
    // the request itself.
    EXPECT_EQ (meter.numBands, 31);

    meter.prepare (44100.0, 256);
    EXPECT_EQ (meter.numBands, 61);
    // A value of -1 means nothing is pending. prepare takes the request and publishes the new
    // layout without needing a block.
    EXPECT_EQ (meter.pendingResolution.load(), -1);
    EXPECT_EQ (meter.latestSnapshot().layoutRequest, meter.postedRequest);
}

TEST_F (LirandexPrepared, OneChannelBufferIsIgnoredEntirely)
{
    feed (3);
    meter.requestResolution (0);
    meter.pendingWindowSamples.exchange (100);
    // These are taken after both requests are posted, so a difference below can come from the
    // one-channel block alone.
    const auto published = meter.publishedIndex.load();
    const auto band = meter.bands[2];

    meter.process (silentBlock (1, blockSize));

    EXPECT_EQ (meter.publishedIndex.load(), published);
    EXPECT_EQ (meter.pendingResolution.load(), meter.postedRequest);
    EXPECT_EQ (meter.pendingWindowSamples.load(), 100);
    EXPECT_EQ (meter.numBands, 31);
    EXPECT_EQ (meter.bands[2].sumLL, band.sumLL);
    EXPECT_EQ (meter.bands[2].sampleCount, band.sampleCount);
}

TEST_F (LirandexPrepared, EmptyBlockTakesRequestsAndPublishes)
{
    feed (3);
    // Reads the snapshot of the three fed blocks first, so that the new-data bit checked below
    // comes from the empty block.
    meter.latestSnapshot();
    const auto band = meter.bands[4];

    meter.pendingWindowSamples.exchange (1000);
    meter.process (silentBlock (2, 0));

    EXPECT_EQ (meter.pendingWindowSamples.load(), -1);
    // Slot 60 is inactive in the 31-band layout; a window request reaches all slots, so a later
    // layout finds it in place.
    EXPECT_EQ (meter.bands[60].windowSamples, 1000);
    EXPECT_EQ (meter.bands[4].sumLL, band.sumLL);
    EXPECT_EQ (meter.bands[4].sumLR, band.sumLR);
    EXPECT_EQ (meter.bands[4].sampleCount, band.sampleCount);
    // The correlation is updated at a block's last sample, and an empty block has none, so the
    // previous value stands.
    EXPECT_EQ (meter.bands[4].correlation, band.correlation);
    EXPECT_NE (meter.publishedIndex.load() & 4, 0);

    meter.requestResolution (2);
    meter.process (silentBlock (2, 0));
    EXPECT_EQ (meter.numBands, 61);
    EXPECT_EQ (meter.latestSnapshot().layoutRequest, meter.postedRequest);
}

TEST_F (LirandexPrepared, WindowRequestChangesTheWindowWithoutReset)
{
    for (const auto request : {0, -5, 3000})
    {
        feed (2);
        const auto before = meter.bands[7];
        meter.pendingWindowSamples.exchange (request);
        // Completion is tested after a sample is added, so an empty block cannot complete a
        // window. In the third round the count is 3072 and the window shrinks to 3000, yet the
        // count stays.
        feed (1, 0);

        EXPECT_EQ (meter.pendingWindowSamples.load(), -1);
        EXPECT_EQ (meter.bands[7].sumLL, before.sumLL);
        EXPECT_EQ (meter.bands[7].sampleCount, before.sampleCount);

        for (const auto& band : meter.bands)
            EXPECT_EQ (band.windowSamples, request > 0 ? request : 4096) << "request " << request;
    }
}

TEST_F (LirandexPrepared, ShrunkWindowCompletesAtTheNextSample)
{
    feed (5);
    ASSERT_EQ (meter.bands[0].sampleCount, 2560);
    meter.pendingWindowSamples.exchange (1000);
    // The count goes from 2560 to 2561, past the new window of 1000, which completes once. It
    // restarts at 1000 / 2 = 500, with no carry for the excess.
    feed (1, 1);
    EXPECT_TRUE (meter.bands[0].filled);
    EXPECT_EQ (meter.bands[0].sampleCount, 500);
}

TEST_F (LirandexPrepared, DecayScalesOnlyTheCorrelations)
{
    feed (10, blockSize, Relation::identical);
    const auto band = meter.bands[12];
    // The sums stay as they are, so the next block with samples computes the correlation from them
    // anew and the decay does not accumulate into the analysis. The scaled values are published at
    // once.
    meter.decayBands (0.25f);

    EXPECT_EQ (meter.bands[12].correlation, band.correlation * 0.25f);
    EXPECT_EQ (meter.bands[12].sumLL, band.sumLL);
    EXPECT_EQ (meter.bands[12].sampleCount, band.sampleCount);
    EXPECT_EQ (meter.bands[12].filled, band.filled);
    EXPECT_EQ (meter.latestSnapshot().bandCorrelation[12], band.correlation * 0.25f);
}

TEST (Lirandex, RequestWordsCarrySerialsThatWrap)
{
    Lirandex meter (false);

    // Indices outside 0 to 2 are ignored and use up no serial: the first valid request below still
    // gets serial 1, word 1 * 4 + 1 = 5.
    for (const auto invalid : {-1, 3, 17})
        meter.requestResolution (invalid);

    EXPECT_EQ (meter.postedRequest, 0);
    EXPECT_EQ (meter.pendingResolution.load(), -1);

    meter.requestResolution (1);
    EXPECT_EQ (meter.postedRequest, 5);
    meter.requestResolution (0);
    EXPECT_EQ (meter.postedRequest, 8);

    // Serial 2^29 - 1 with index 1 gives 2147483645, which still fits a 32-bit int. The next
    // serial wraps to 1 and skips 0, because word 0 means no request.
    meter.postedRequest = ((1 << 29) - 1) * 4 + 1;
    meter.requestResolution (2);
    EXPECT_EQ (meter.postedRequest, 1 * 4 + 2);
    EXPECT_EQ (meter.pendingResolution.load(), 6);

    // Nothing posted yet means no preview.
    Lirandex fresh (false);
    fresh.applyPendingResolutionOnUIThread();
    EXPECT_EQ (fresh.uiPreview.layoutRequest, 0);
    const auto& shown = fresh.snapshotForDisplay();
    EXPECT_EQ (&shown, &fresh.snapshotSlots[(size_t) fresh.readSlot]);
}

TEST (Lirandex, EdgesMeetBetweenNeighboursAndStopBelowNyquist)
{
    Lirandex meter (false);
    meter.prepare (44100.0, blockSize);

    const auto top = meter.bandEdges (30);
    // The top edge is held to 0.475 of the sample rate, 20947.5 Hz at 44100 Hz. With the lower
    // edge at about 17888.5 Hz the width is 3059 Hz, and centre over width gives a q of about
    // 6.54.
    EXPECT_EQ (top.upper, 20947.5f);
    EXPECT_EQ (top.lower, std::sqrt (16000.0f * 20000.0f));
    EXPECT_EQ (top.q, 20000.0f / (20947.5f - std::sqrt (16000.0f * 20000.0f)));

    const auto bottom = meter.bandEdges (0);
    // The first band has no neighbour below, so its lower edge is the centre divided by a fixed
    // ratio, about 18.88 Hz.
    EXPECT_EQ (bottom.lower, 20.0f / 1.0594631f);
    EXPECT_EQ (bottom.upper, meter.bandEdges (1).lower);

    // The design is the framework's band-pass from exactly these values.
    const auto design = juce::dsp::IIR::Coefficients<double>::makeBandPass (44100.0, 20000.0, (double) top.q);
    const auto* c = design->getRawCoefficients();
    const auto& f = meter.bands[30].filterRight;
    // The framework stores a second-order section divided by a0 and leaves a0 out, so indices 3
    // and 4 are a1 and a2.
    EXPECT_EQ (f.b0, c[0]);
    EXPECT_EQ (f.b1, c[1]);
    EXPECT_EQ (f.b2, c[2]);
    EXPECT_EQ (f.a1, c[3]);
    EXPECT_EQ (f.a2, c[4]);
    EXPECT_EQ (meter.bands[30].filterLeft.a2, c[4]);
}

TEST (Lirandex, QualityIsLimited)
{
    // Just below twice the top centre, the top sixth-octave band is squeezed
    // between its lower edge and the edge limit.
    Lirandex meter (false);
    meter.requestResolution (2);
    meter.prepare (40001.0, blockSize);
    // The quality is centre over width, so at 20000 Hz a width below 200 Hz would exceed the cap
    // of 100.
    EXPECT_EQ (meter.bandEdges (60).q, 100.0f);
}

TEST (Lirandex, BandsAtOrAboveNyquistStaySilent)
{
    Lirandex meter (false);
    meter.requestResolution (2);
    meter.prepare (32000.0, blockSize);

    juce::Random random (11);

    for (int i = 0; i < 40; ++i)
        meter.process (noiseBlock (random, blockSize, Relation::identical));

    for (int i = 0; i < meter.numBands; ++i)
    {
        const auto& band = meter.bands[(size_t) i];
        EXPECT_TRUE (std::isfinite (band.sumLL)) << "band " << i;

        // Nyquist is 16000 Hz here, and a band centred exactly on it is silent too. Bands just
        // below it must still read the identical channels as 1.
        if (band.centreHz >= 16000.0f)
        {
            EXPECT_EQ (band.sumLL, 0.0f) << "band " << i;
            EXPECT_EQ (band.correlation, 0.0f) << "band " << i;
        }
        else
        {
            EXPECT_NEAR (band.correlation, 1.0f, 1.0e-5f) << "band " << i;
        }
    }
}

TEST (Lirandex, SteadyProcessingAllocatesNothing)
{
    for (const auto resolution : {0, 1, 2})
    {
        Lirandex meter (false);
        meter.requestResolution (resolution);
        meter.prepare (fs, blockSize);

        juce::Random random (2);
        std::vector<juce::AudioBuffer<float>> blocks;

        // The blocks are built before counting starts, since making a buffer allocates. They
        // include an empty one, a single sample and a partial block.
        for (const auto length : {blockSize, 100, 0, 1, blockSize})
            blocks.push_back (noiseBlock (random, length, Relation::independent));

        const ScopedAllocationCounter counter (ScopedAllocationCounter::Scope::everyHeapAllocation);

        for (int i = 0; i < 50; ++i)
        {
            // A new window arrives every ten blocks, so taking a window request falls under the
            // count as well.
            if (i % 10 == 0)
                meter.pendingWindowSamples.exchange (1000 + i);

            meter.process (blocks[(size_t) i % blocks.size()]);
            meter.decayBands (0.9f);
            meter.latestSnapshot();
        }

        EXPECT_EQ (counter.getCount(), 0) << "resolution " << resolution;
    }
}

// A layout change reaches the analysis at its next block, which designs the
// new bands' filters there: into storage the meter already holds.
TEST (Lirandex, LayoutChangeAllocatesNothing)
{
    Lirandex meter (false);
    meter.prepare (fs, blockSize);
    juce::Random random (3);
    const auto block = noiseBlock (random, blockSize, Relation::independent);
    // One block runs before counting, so that the measured calls differ from steady processing by
    // the layout change.
    meter.process (block);

    // From the initial 31 bands this goes to 61, then 10, then back to 31, covering growth as well
    // as shrinking.
    for (const auto resolution : {2, 0, 1})
    {
        meter.requestResolution (resolution);
        const ScopedAllocationCounter counter (ScopedAllocationCounter::Scope::everyHeapAllocation);
        meter.process (block);
        EXPECT_EQ (counter.getCount(), 0) << "resolution " << resolution;
        EXPECT_EQ (meter.numBands, Lirandex::layout (resolution).numBands);
    }
}

// A NaN or infinite sample spoils the block that carries it; the bands then
// start their sums afresh and read the signal again within one window.
TEST (Lirandex, BandsReadTheSignalAgainAfterABadSample)
{
    for (const auto bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        Lirandex meter (false);
        meter.prepare (fs, blockSize);
        juce::Random random (5);

        for (int i = 0; i < 10; ++i)
            meter.process (noiseBlock (random, blockSize, Relation::identical));

        auto spoiled = noiseBlock (random, blockSize, Relation::identical);
        // Both channels get the bad value at the same position, so the block still holds identical
        // channels.
        spoiled.setSample (0, 100, bad);
        spoiled.setSample (1, 100, bad);
        meter.process (spoiled);

        // Twelve blocks are 6144 samples, more than one window of 4096.
        for (int i = 0; i < 12; ++i)
            meter.process (noiseBlock (random, blockSize, Relation::identical));

        const auto& s = meter.latestSnapshot();

        for (int i = 0; i < s.numBands; ++i)
            EXPECT_NEAR (s.bandCorrelation[(size_t) i], 1.0f, 1.0e-5f) << bad << ", band " << i;
    }
}

// A huge finite input is a signal like any other: the product of a band's
// two energy sums exceeds the single-precision range from a sample of 1e11 or
// a steady level of 1e10, but the correlation still comes from it. A sample
// so large that the sums themselves overflow (1e30) spoils its block as an
// infinite one does, and the band starts afresh. Every band then reads the
// relation of the channels in every block after the huge sample's.
TEST (Lirandex, HugeFiniteSamplesReadTheTrueCorrelation)
{
    // The 1e12 sample keeps the sums near 1e24 at most, while their product overflows a float. At
    // a steady 1e16 the squares are about 1e32, and even 4096 of them stay below the float limit
    // of about 3.4e38. A 1e30 sample squares to 1e60, so there the sums themselves overflow.
    const struct
    {
        const char* name;
        float spike;      // one sample of this size in block 10, or 0
        float steadyGain; // the whole signal scaled by this
        Relation relation;
        float expected;
    } cases[] = {
        {"1e12 sample, mono", 1.0e12f, 1.0f, Relation::identical, 1.0f},
        {"1e12 sample, inverted", 1.0e12f, 1.0f, Relation::inverted, -1.0f},
        {"1e30 sample, mono", 1.0e30f, 1.0f, Relation::identical, 1.0f},
        {"steady 1e10, mono", 0.0f, 1.0e10f, Relation::identical, 1.0f},
        {"steady 1e10, inverted", 0.0f, 1.0e10f, Relation::inverted, -1.0f},
        {"steady 1e16, mono", 0.0f, 1.0e16f, Relation::identical, 1.0f},
    };

    for (const auto& c : cases)
    {
        Lirandex meter (false);
        meter.prepare (fs, blockSize);
        juce::Random random (11);

        for (int block = 0; block < 30; ++block)
        {
            auto buffer = noiseBlock (random, blockSize, c.relation);
            buffer.applyGain (c.steadyGain);

            if (block == 10 && c.spike != 0.0f)
            {
                buffer.setSample (0, 200, c.spike);
                // The spike follows the relation of the channels; equal signs in an inverted
                // signal would pull the correlation towards 1.
                buffer.setSample (1, 200, c.relation == Relation::inverted ? -c.spike : c.spike);
            }

            meter.process (buffer);

            // Checking starts with block 11, the first after the spike, so a band that started
            // afresh has a single block to read the relation from.
            if (block <= 10)
                continue;

            const auto& s = meter.latestSnapshot();

            for (int i = 0; i < s.numBands; ++i)
            {
                ASSERT_NEAR (s.bandCorrelation[(size_t) i], c.expected, 1.0e-5f) << c.name << ", block " << block << ", band " << i;
                ASSERT_TRUE (s.bandHasSignal[(size_t) i]) << c.name << ", block " << block << ", band " << i;
            }
        }
    }
}
