/*
 * Feeds a Lirandex and a LirandexReference the same random blocks and requests and compares them
 * after each step, bit for bit where floats are computed. mixedBlock makes the audio, and slotOf
 * decides how much of a band can be compared when the fast meter analyses bands up to a frequency
 * limit. expectSameState then checks the live bands and expectSameSnapshot the published values.
 * Both meters have to receive identical calls in identical order, because request serials, sample
 * counts and filter histories carry over from step to step. The whole run repeats for each
 * available Highway target.
 */
#include "tests/meter/LirandexReference.h"
#include "tests/meter/LirandexTestSignals.h"
#include "tests/support/HighwayTargets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <tuple>

using LirandexTestSignals::bitsOf;

namespace
{
struct OracleCase
{
    double sampleRate;
    int maxBlock;
    int seed;
    // Infinity means no limit, which makes slotOf compare all slots, inactive ones included.
    float highestAnalysedHz = std::numeric_limits<float>::infinity();
};

/** A block whose channels share a random part of their noise, at a random
    level: loud, quiet, tiny (so filter states pass the snap limit) or silent. */
juce::AudioBuffer<float> mixedBlock (juce::Random& random, int numChannels, int numSamples)
{
    static constexpr float levels[] = {0.7f, 0.05f, 1.0e-6f, 0.0f};
    const auto level = levels[random.nextInt (4)];
    // The two weights add up to 1 in magnitude, so the right channel stays within the level: -0.75
    // shared leaves 0.25 of its own noise and gives a mostly inverted pair.
    const auto shared = random.nextFloat() * 2.0f - 1.0f;
    const auto own = 1.0f - std::abs (shared);

    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto common = random.nextFloat() * 2.0f - 1.0f;
        // The small extra noise on the left keeps the channels from being exact multiples of each
        // other even when the shared part is near 1 or -1.
        buffer.setSample (0, i, level * (common + 0.1f * (random.nextFloat() - 0.5f)));

        if (numChannels > 1)
            buffer.setSample (1, i, level * (shared * common + own * (random.nextFloat() * 2.0f - 1.0f)));
    }

    return buffer;
}

enum class Slot
{
    compared,
    untouched, // active, above the limit: holds the state of a band that has seen no sample, but for its count
    unread     // inactive under a limit: holds another history than the oracle's, and nothing reads it
};

// Activity is tested before frequency, since an inactive slot may hold a centre below the limit
// and still have a different history. The limit is inclusive. With 500 Hz, the active 447 Hz band
// of the 61-band layout is compared, while the 16000 Hz band of the 10-band layout is untouched.
Slot slotOf (const Lirandex& fast, size_t i)
{
    if (i >= (size_t) fast.numBands)
        return std::isfinite (fast.highestAnalysedHz) ? Slot::unread : Slot::compared;

    return fast.bands[i].centreHz <= fast.highestAnalysedHz ? Slot::compared : Slot::untouched;
}

// Comparing with the bits of 0.0f also rejects -0.0, so a band that was processed and happened to
// end at negative zero does not pass for an untouched one.
void expectUntouched (const Lirandex::BandProcessor& band, size_t i)
{
    ASSERT_EQ (bitsOf (band.sumLL), bitsOf (0.0f)) << "band " << i;
    ASSERT_EQ (bitsOf (band.sumRR), bitsOf (0.0f)) << "band " << i;
    ASSERT_EQ (bitsOf (band.sumLR), bitsOf (0.0f)) << "band " << i;
    ASSERT_EQ (bitsOf (band.correlation), bitsOf (0.0f)) << "band " << i;
    ASSERT_FALSE (band.filled) << "band " << i;
    ASSERT_FALSE (band.hasSignal) << "band " << i;
}

// Filter states are not compared here, as the reference keeps its own framework filters outside
// the meter; a difference in them shows in the sums of later blocks. hasSignal of compared bands
// is checked through the snapshot.
void expectSameState (const Lirandex& fast, const Lirandex& oracle)
{
    ASSERT_EQ (fast.numBands, oracle.numBands);
    ASSERT_EQ (fast.appliedRequest, oracle.appliedRequest);

    // Runs over all slots, not just the active ones, because centres and window lengths have to
    // agree in inactive slots too.
    for (size_t i = 0; i < (size_t) Lirandex::maxBands; ++i)
    {
        const auto& a = fast.bands[i];
        const auto& b = oracle.bands[i];
        ASSERT_EQ (a.centreHz, b.centreHz) << "band " << i;
        ASSERT_EQ (a.windowSamples, b.windowSamples) << "band " << i;
        const auto slot = slotOf (fast, i);

        // The count runs on above the limit, so that a band that becomes
        // analysed under another layout completes its windows where the
        // oracle does.
        if (slot != Slot::unread)
        {
            ASSERT_EQ (a.sampleCount, b.sampleCount) << "band " << i;
        }

        if (slot == Slot::untouched)
            expectUntouched (a, i);

        if (slot != Slot::compared)
            continue;

        ASSERT_EQ (bitsOf (a.sumLL), bitsOf (b.sumLL)) << "band " << i;
        ASSERT_EQ (bitsOf (a.sumRR), bitsOf (b.sumRR)) << "band " << i;
        ASSERT_EQ (bitsOf (a.sumLR), bitsOf (b.sumLR)) << "band " << i;
        ASSERT_EQ (bitsOf (a.correlation), bitsOf (b.correlation)) << "band " << i;
        ASSERT_EQ (a.filled, b.filled) << "band " << i;
    }
}

// Slots are classified from the live bands of the fast meter, so the snapshot must come from its
// current layout. That holds after each step: a processed block publishes, and an ignored
// one-channel block changes neither bands nor snapshot.
void expectSameSnapshot (const Lirandex& fast, const Lirandex::Snapshot& a, const Lirandex::Snapshot& b)
{
    ASSERT_EQ (a.numBands, b.numBands);
    ASSERT_EQ (a.layoutRequest, b.layoutRequest);

    for (size_t i = 0; i < (size_t) Lirandex::maxBands; ++i)
    {
        const auto slot = slotOf (fast, i);

        if (slot == Slot::unread)
            continue;

        ASSERT_EQ (a.bandCentreHz[i], b.bandCentreHz[i]) << "band " << i;

        if (slot == Slot::untouched)
        {
            ASSERT_EQ (bitsOf (a.bandCorrelation[i]), bitsOf (0.0f)) << "band " << i;
            ASSERT_FALSE (a.bandFilled[i]) << "band " << i;
            ASSERT_FALSE (a.bandHasSignal[i]) << "band " << i;
            continue;
        }

        ASSERT_EQ (bitsOf (a.bandCorrelation[i]), bitsOf (b.bandCorrelation[i])) << "band " << i;
        ASSERT_EQ (a.bandFilled[i], b.bandFilled[i]) << "band " << i;
        ASSERT_EQ (a.bandHasSignal[i], b.bandHasSignal[i]) << "band " << i;
    }
}
} // namespace

/** Runs each case with the band loop on one Highway target. */
class LirandexMatchesOracle : public ::testing::TestWithParam<std::tuple<OracleCase, std::int64_t>>
{
protected:
    // As a fixture member this selects the target before the test body constructs its meters and
    // keeps it selected until the body has ended.
    HighwayTargets::ScopedTarget onTarget {std::get<1> (GetParam())};
};

// Long random runs through every layout, window halvings, window and
// resolution requests, block lengths from 0 to beyond the prepared size,
// re-preparation and one-channel buffers: the fast band loop must leave every
// sum, count and published value bit for bit where the plain loop over the
// framework's filters leaves it.
TEST_P (LirandexMatchesOracle, BitForBitOverLongRandomRuns)
{
    const auto c = std::get<0> (GetParam());

    juce::Random random (c.seed);

    Lirandex fast (false, c.highestAnalysedHz);
    LirandexReference oracle;
    fast.prepare (c.sampleRate, c.maxBlock);
    oracle.prepare (c.sampleRate, c.maxBlock);

    // A window of 1 completes at each sample and restarts its count at 1 / 2 = 0; 37 restarts at
    // 18. Zero and negative requests cover the fallback to the default window.
    static constexpr int windows[] = {1, 37, 512, 1000, 4096, 11466, 0, -3};
    // The prepared size appears three times, so it is drawn in three of eight blocks. The last
    // length exceeds it: 64 gives 131 samples.
    const int lengths[] = {0, 1, 7, c.maxBlock - 1, c.maxBlock, c.maxBlock, c.maxBlock, 2 * c.maxBlock + 3};

    for (int step = 0; step < 2500; ++step)
    {
        SCOPED_TRACE ("step " + std::to_string (step));
        // Of 200 values, six post a resolution, six a window and one prepares again; over 2500
        // steps that is about 75, 75 and 12 times.
        const auto action = random.nextInt (200);

        if (action < 6)
        {
            const auto index = random.nextInt (3);
            // Both meters post the request, so their serials advance together and appliedRequest
            // stays comparable.
            fast.requestResolution (index);
            oracle.meter.requestResolution (index);
        }
        else if (action < 12)
        {
            const auto window = windows[random.nextInt ((int) std::size (windows))];
            fast.pendingWindowSamples.exchange (window);
            oracle.meter.pendingWindowSamples.exchange (window);
        }
        else if (action < 13)
        {
            fast.prepare (c.sampleRate, c.maxBlock);
            oracle.prepare (c.sampleRate, c.maxBlock);
        }

        // About one block in a hundred has a single channel. Both sides must ignore it and leave
        // requests waiting for the next stereo block.
        const auto numChannels = random.nextInt (100) == 0 ? 1 : 2;
        const auto block = mixedBlock (random, numChannels, lengths[random.nextInt ((int) std::size (lengths))]);
        fast.process (block);
        oracle.process (block);

        expectSameState (fast, oracle.meter);
        expectSameSnapshot (fast, fast.latestSnapshot(), oracle.meter.latestSnapshot());

        // A fatal assertion in a helper returns from that helper alone. Without this check the run
        // would go on with meters that have already diverged and bury the first failure.
        if (HasFatalFailure())
            return;
    }
}

// The 32000 Hz case puts centres from 16000 Hz up at or above Nyquist, where the reference uses
// all-zero numerators. The two cases limited to 500 Hz reach the untouched and unread slots.
INSTANTIATE_TEST_SUITE_P (Runs,
                          LirandexMatchesOracle,
                          ::testing::Combine (::testing::Values (OracleCase {48000.0, 512, 1},
                                                                 OracleCase {44100.0, 512, 2},
                                                                 OracleCase {96000.0, 64, 3},
                                                                 OracleCase {32000.0, 1024, 4},
                                                                 OracleCase {48000.0, 33, 5},
                                                                 OracleCase {48000.0, 512, 6, 500.0f},
                                                                 OracleCase {44100.0, 64, 7, 500.0f}),
                                              ::testing::ValuesIn (HighwayTargets::available())),
                          [] (const auto& testInfo)
                          {
                              // Test names must be unique and may hold just letters, digits and
                              // underscores, hence the casts to int. The limit tells apart two
                              // cases that share rate and block size: fs48000_block512 and
                              // fs48000_block512_upTo500Hz, each followed by the target's name.
                              const auto& c = std::get<0> (testInfo.param);
                              const auto limit = std::isfinite (c.highestAnalysedHz) ? "_upTo" + std::to_string ((int) c.highestAnalysedHz) + "Hz" : std::string();
                              return "fs" + std::to_string ((int) c.sampleRate) + "_block" + std::to_string (c.maxBlock) + limit + "_" + HighwayTargets::name (std::get<1> (testInfo.param));
                          });
