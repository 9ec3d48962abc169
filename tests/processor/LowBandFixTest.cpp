#include "engine/processor/FixDecision.h"
#include "engine/processor/ParameterIds.h"
#include "tests/support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
// Input below the quiet level (peak under 0.0001) never reaches the
// meters, so the input meter keeps the snapshot a test publishes.
constexpr float quietLevel = 0.00004f;

struct FixDriver
{
    FixDriver (double rate = 48000.0, int block = 512)
        : blockSize (block)
        , source (rate, quietLevel)
    {
        h.setParameter (ParameterIds::corrThreshold, 0.5f);
        h.prepareSettled (rate, block);
    }

    // One block with the given mean input correlation.
    juce::AudioBuffer<float> run (float mean, int numSamples = -1)
    {
        h.publishInputCorrelation (mean);
        auto buffer = source.next (numSamples < 0 ? blockSize : numSamples);
        h.process (buffer);
        return buffer;
    }

    ProcessorHarness h;
    int blockSize;
    StereoSource source;
};

float channelDifference (const juce::AudioBuffer<float>& a, int channelA, const juce::AudioBuffer<float>& b, int channelB)
{
    float largest = 0.0f;
    for (int i = 0; i < a.getNumSamples(); ++i)
        largest = juce::jmax (largest, std::abs (a.getSample (channelA, i) - b.getSample (channelB, i)));
    return largest;
}

constexpr float exact = 1.0e-10f; // the signals are about 1e-4
} // namespace

TEST (FixDecision, MeanCountsTheBandsFrom20To500Hz)
{
    Lirandex::Snapshot snapshot;
    const float centres[] = {16.0f, 20.0f, 250.0f, 500.0f, 630.0f};
    snapshot.numBands = 5;
    for (int i = 0; i < 5; ++i)
    {
        snapshot.bandCentreHz[static_cast<size_t> (i)] = centres[i];
        snapshot.bandCorrelation[static_cast<size_t> (i)] = -0.5f;
        snapshot.bandFilled[static_cast<size_t> (i)] = true;
        snapshot.bandHasSignal[static_cast<size_t> (i)] = true;
    }
    snapshot.bandFilled[2] = false;

    EXPECT_FLOAT_EQ (FixDecision::lowBandMean (snapshot, true), (-0.5f + 1.0f - 0.5f) / 3.0f);
    EXPECT_FLOAT_EQ (FixDecision::lowBandMean (snapshot, false), -0.5f);

    // A band under the meter's floor reads 0 without saying anything about
    // the phase: it is left out of the mean, unless it has not filled its
    // window and counts +1 for that.
    snapshot.bandCorrelation[3] = 0.0f;
    snapshot.bandHasSignal[3] = false;
    EXPECT_FLOAT_EQ (FixDecision::lowBandMean (snapshot, true), (-0.5f + 1.0f) / 2.0f);
    snapshot.bandHasSignal[2] = false;
    EXPECT_FLOAT_EQ (FixDecision::lowBandMean (snapshot, true), (-0.5f + 1.0f) / 2.0f);
    EXPECT_FLOAT_EQ (FixDecision::lowBandMean (snapshot, false), -0.5f);
    snapshot.bandHasSignal[1] = false;
    EXPECT_EQ (FixDecision::lowBandMean (snapshot, false), 1.0f);
    snapshot.numBands = 0;
    EXPECT_EQ (FixDecision::lowBandMean (snapshot, true), 1.0f);

    // A fresh input meter: 31 third-octave bands, none filled, all read +1.
    Lirandex meter (true);
    EXPECT_EQ (FixDecision::lowBandMean (meter.latestSnapshot(), true), 1.0f);
}

// The switch, one block at a time, threshold 0.5, hold 1 s, blocks of 0.1 s:
// it engages only where the turn gains more than the margin; once on, a
// turn that gains nothing runs the hold down as a mean at the release level
// does, and a turn that still gains keeps the threshold's own rules.
TEST (FixDecision, EngagesOnlyWhereTheTurnGains)
{
    constexpr float thr = 0.5f, hold = 1.0f, block = 0.1f;
    constexpr float margin = FixDecision::engageGain;
    const struct
    {
        const char* name;
        bool on;
        float holdLeft, mean, gain;
        bool onAfter;
        float holdAfter;
    } cases[] = {
        {"off, low mean, the turn gains the margin", false, 0.0f, 0.2f, margin, false, 0.0f},
        {"off, low mean, the turn gains more", false, 0.0f, 0.2f, margin + 0.01f, true, hold},
        {"off, low mean, the turn harms", false, 0.0f, 0.2f, -0.5f, false, 0.0f},
        {"off, mean at the threshold, the turn gains", false, 0.0f, thr, 1.0f, false, 0.0f},
        {"on, low mean, the turn gains a little", true, 0.3f, 0.2f, 0.01f, true, hold},
        {"on, low mean, the turn gains nothing", true, 0.3f, 0.2f, 0.0f, true, 0.3f - block},
        {"on, low mean, the turn harms, hold used up", true, 0.0f, 0.2f, -0.1f, false, 0.0f},
        {"on, between threshold and release, the turn gains", true, 0.3f, 0.55f, 0.5f, true, 0.3f},
        {"on, between threshold and release, the turn harms", true, 0.3f, 0.55f, -0.5f, true, 0.3f - block},
        {"on, at the release level, the turn gains", true, 0.3f, 0.6f, 0.5f, true, 0.3f - block},
    };

    for (const auto& c : cases)
    {
        auto on = c.on;
        auto holdLeft = c.holdLeft;
        FixDecision::update (on, holdLeft, c.mean, c.gain, thr, hold, block);
        EXPECT_EQ (on, c.onAfter) << c.name;
        EXPECT_FLOAT_EQ (holdLeft, c.holdAfter) << c.name;
    }
}

TEST (LowBandFix, HoldRunsDownOnlyAtTheReleaseLevel)
{
    const struct
    {
        double rate;
        int block;
        float holdMs;
        int blocksOn;
    } cases[] = {
        {48000.0, 512, 1000.0f, 94},
        {44100.0, 64, 200.0f, 138},
    };

    for (const auto& c : cases)
    {
        FixDriver d (c.rate, c.block);
        d.h.processor.holdTimeMs = c.holdMs;

        d.run (0.2f);
        ASSERT_TRUE (d.h.access.fixActive());
        EXPECT_FLOAT_EQ (d.h.access.holdRemainingSec(), c.holdMs / 1000.0f);

        // Between the threshold and the release level the hold is frozen.
        for (int block = 0; block < 300; ++block)
            d.run (0.55f);
        EXPECT_TRUE (d.h.access.fixActive());
        EXPECT_FLOAT_EQ (d.h.access.holdRemainingSec(), c.holdMs / 1000.0f);

        int blocksOn = 0;
        while (blocksOn < 1000)
        {
            d.run (0.7f);
            if (! d.h.access.fixActive())
                break;
            ++blocksOn;
        }
        EXPECT_EQ (blocksOn, c.blocksOn) << c.rate;
    }
}

TEST (LowBandFix, DefaultThresholdNeverReleases)
{
    FixDriver d;
    d.h.setParameter (ParameterIds::corrThreshold, 1.0f);
    d.run (0.99f);
    ASSERT_TRUE (d.h.access.fixActive());

    for (int block = 0; block < 500; ++block)
        d.run (1.0f);
    EXPECT_TRUE (d.h.access.fixActive());

    // Only the power-button bypass (or a new preparation) switches it off.
    d.h.setParameter (ParameterIds::bpassdelay, 1.0f);
    d.run (1.0f);
    EXPECT_FALSE (d.h.access.fixActive());
    EXPECT_EQ (d.h.access.holdRemainingSec(), 0.0f);
}

// End to end with the real input meter: an anti-phase low end leaves the fix
// off while the averaging window fills (unfilled bands read +1), then
// switches it on.
TEST (LowBandFix, DecorrelatedLowEndSwitchesTheFixOnOnceTheMeterFills)
{
    ProcessorHarness h;
    h.prepareSettled (48000.0, 512);
    StereoSource source (48000.0, 0.25f, StereoSource::Image::antiPhaseLow);

    // 650 ms at 48 kHz is a window of 12480 samples: 24.4 blocks.
    for (int block = 0; block < 24; ++block)
    {
        auto buffer = source.next (512);
        h.process (buffer);
        ASSERT_FALSE (h.access.fixActive()) << block;
    }

    for (int block = 0; block < 4 && ! h.access.fixActive(); ++block)
    {
        auto buffer = source.next (512);
        h.process (buffer);
    }
    EXPECT_TRUE (h.access.fixActive());
}

TEST (LowBandFix, ChannelChangeFadesBetweenChannelsWithinOneBlock)
{
    FixDriver moving, stayingRight, switchingOnLeft;
    switchingOnLeft.h.setParameter (ParameterIds::chnl, 1.0f);

    for (int block = 0; block < 5; ++block)
    {
        moving.run (0.0f);
        stayingRight.run (0.0f);
        switchingOnLeft.run (1.0f);
    }

    // The left all-pass of `moving` has never run, like that of a processor
    // whose fix switches on on the left in this block.
    moving.h.setParameter (ParameterIds::chnl, 1.0f);
    const auto fade = moving.run (0.0f);
    const auto right = stayingRight.run (0.0f);
    const auto left = switchingOnLeft.run (0.0f);

    EXPECT_LT (channelDifference (fade, 0, left, 0), exact);
    EXPECT_LT (channelDifference (fade, 1, faded (right, left), 1), exact);
    EXPECT_GT (channelDifference (right, 1, left, 1), 1.0e-6f) << "the two treatments must differ";

    const auto after = moving.run (0.0f);
    EXPECT_LT (maxDifference (after, switchingOnLeft.run (0.0f)), exact);
}

TEST (LowBandFix, ChannelChangeWhileOffChangesNothing)
{
    FixDriver moving, still;
    moving.run (1.0f);
    still.run (1.0f);
    moving.h.setParameter (ParameterIds::chnl, 1.0f);
    EXPECT_EQ (maxDifference (moving.run (1.0f), still.run (1.0f)), 0.0f);
}

// A switch seen in a block of one sample cannot fade within it: that sample
// carries the old treatment alone (w = 0), and the fade to the new one goes
// on for 256 samples through the blocks that follow.
TEST (LowBandFix, OneSampleSwitchBlockStartsAFadeOf256Samples)
{
    FixDriver switching, off;
    for (int block = 0; block < 3; ++block)
    {
        switching.run (1.0f);
        off.run (1.0f);
    }

    const auto fadeBlock = switching.run (0.0f, 1);
    EXPECT_TRUE (switching.h.access.fixActive());
    EXPECT_EQ (maxDifference (fadeBlock, off.run (1.0f, 1)), 0.0f);

    // The next block goes on with the fade at its second sample, and from
    // the fade's 256th sample on the new treatment holds alone: the right
    // channel's low band is the all-pass (started on the one-sample block)
    // over the untreated low band.
    ModulatedAllPass allPass;
    allPass.setDesign (switching.h.access.allPassRight().getDesign());
    const auto runAllPass = [&allPass] (juce::AudioBuffer<float>& lowBand)
    { allPass.process (lowBand.getWritePointer (1), lowBand.getNumSamples()); };
    auto firstLow = off.h.access.lowBandBuffer();
    firstLow.setSize (2, 1, true);
    runAllPass (firstLow);

    const auto next = switching.run (0.0f);
    const auto untreated = off.run (1.0f);
    auto treatedLow = off.h.access.lowBandBuffer();
    runAllPass (treatedLow);

    auto expected = untreated;
    const auto& untreatedLow = off.h.access.lowBandBuffer();

    for (int i = 0; i < expected.getNumSamples(); ++i)
    {
        const auto k = i + 1;
        const auto w = k < 256 ? static_cast<float> (k) / 256.0f : 1.0f;
        const auto low = untreatedLow.getSample (1, i);
        expected.setSample (1, i, expected.getSample (1, i) - low + ((1.0f - w) * low + w * treatedLow.getSample (1, i)));
    }
    EXPECT_LT (channelDifference (next, 1, expected, 1), exact);
    EXPECT_EQ (channelDifference (next, 0, untreated, 0), 0.0f);
    EXPECT_GT (channelDifference (next, 1, untreated, 1), 1.0e-6f) << "the treatment must show";
}

TEST (LowBandFix, AllPassRedesignsAgainstTheLastDesignedValues)
{
    FixDriver d;
    const auto designed = [&d]
    {
        const auto& design = d.h.access.allPassLeft().getDesign();
        return std::make_pair (design.frequency, design.quality);
    };

    // Creeping by 0.004 Hz a block redesigns every third block.
    auto previous = designed();
    for (int block = 1; block <= 9; ++block)
    {
        d.h.setRawParameter (ParameterIds::frequency, 80.0f + 0.004f * static_cast<float> (block));
        d.run (1.0f);
        EXPECT_EQ (designed() != previous, block % 3 == 0) << block;
        previous = designed();
    }

    const struct
    {
        float qStep;
        bool redesigns;
    } qCases[] = {{0.0005f, false}, {0.0015f, true}};

    for (const auto& c : qCases)
    {
        const auto q = d.h.processor.apvts.getRawParameterValue (ParameterIds::allPassQ)->load();
        previous = designed();
        d.h.setRawParameter (ParameterIds::allPassQ, q + c.qStep);
        d.run (1.0f);
        EXPECT_EQ (designed() != previous, c.redesigns) << c.qStep;
    }
    EXPECT_EQ (d.h.access.allPassRight().getDesign().frequency, designed().first);
    EXPECT_EQ (d.h.access.allPassRight().getDesign().quality, designed().second);
}

TEST (LowBandFix, EmptyBlockDecidesButDoesNotRunTheHoldDown)
{
    FixDriver d;
    d.h.setParameter (ParameterIds::bandSelect, 1.0f);
    d.run (0.0f);
    ASSERT_TRUE (d.h.access.fixActive());

    d.run (0.7f, 0);
    EXPECT_TRUE (d.h.access.fixActive());
    EXPECT_FLOAT_EQ (d.h.access.holdRemainingSec(), 1.0f);

    // A used-up hold still switches the fix off in an empty block, which then
    // changes nothing else (and runs no filter over no samples).
    d.h.access.holdRemainingSec() = 0.0f;
    d.h.setParameter (ParameterIds::bandSelect, 0.0f);
    d.run (0.7f, 0);
    EXPECT_FALSE (d.h.access.fixActive());
    EXPECT_FALSE (d.h.access.monitorFade().headsForSecond());
}
