/*
 * Tests the crossover's filter design and its block processing against values worked out
 * independently here. The design tests check window, taps and clamping, mostly bit for bit. The
 * processing tests send signals through split and compare the bands with direct convolution in
 * double precision, and their sum with the input 256 samples earlier. CrossoverStream does this
 * for noise and keeps the whole input, because each output sample depends on up to 513 input
 * samples across block borders. The remaining tests cover retunes, allocation, bad samples and
 * channel separation.
 */
#include "engine/crossover/LinearPhaseCrossover.h"
#include "tests/support/CrossoverHighPass.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <limits>
#include <vector>

namespace
{
using Coefficients = LinearPhaseCrossover::Coefficients;

// Far beyond what the bands reach for inputs within +-1, and exact as a float, so an untouched
// cell can be recognised with a plain comparison.
constexpr float sentinel = 12345.0f;
constexpr int guardSamples = 16;
// Room for single-precision rounding in the crossover against the double-precision reference.
constexpr float tolerance = 2.0e-5f;

// Evaluates the filter's frequency response at one frequency by summing the taps as rotating
// phasors. At 0 Hz each phasor is 1, so the result is the size of the plain sum of the taps. The
// filter's delay only turns the phase and drops out in the absolute value.
double magnitudeAt (const Coefficients& taps, double frequencyHz, double sampleRate)
{
    std::complex<double> sum;

    for (size_t i = 0; i < taps.size(); ++i)
        sum += static_cast<double> (taps[i]) * std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * frequencyHz / sampleRate * static_cast<double> (i));

    return std::abs (sum);
}

/** Four destination channels with a guard region after the N samples, to
    catch writes past the end. */
struct Destinations
{
    explicit Destinations (int numSamples)
        : size (numSamples)
    {
        for (auto& channel : channels)
            channel.assign (static_cast<size_t> (numSamples + guardSamples), sentinel);
    }

    // Passes size, not the length of the vectors, so the guard samples lie just past what split
    // may write.
    void split (LinearPhaseCrossover& crossover, const float* left, const float* right)
    {
        crossover.split (left, right, size, channels[0].data(), channels[1].data(), channels[2].data(), channels[3].data());
    }

    // Started at the block length this checks only the guard region; started at 0 it checks that
    // nothing was written at all.
    bool untouchedFrom (int start) const
    {
        for (const auto& channel : channels)
            for (size_t i = static_cast<size_t> (start); i < channel.size(); ++i)
                if (channel[i] != sentinel)
                    return false;

        return true;
    }

    int size;
    std::array<std::vector<float>, 4> channels; // left low, right low, left high, right high
};

/** Streams independent noise into both channels of a crossover and checks
    every block against the delayed input and against direct convolution
    with a given filter pair. */
class CrossoverStream
{
public:
    // The crossover is held by reference and must outlive the stream. It has to be newly prepared
    // and fed by this stream alone, since the expected values take everything before the first
    // feed as silence.
    explicit CrossoverStream (LinearPhaseCrossover& crossoverToFeed)
        : crossover (crossoverToFeed)
    {
    }

    struct Errors
    {
        float sum = 0.0f;   // largest |low + high - input delayed by 256|
        float bands = 0.0f; // largest deviation of a band from direct convolution
    };

    // Appends one block of new noise to the history, splits it, and returns the largest errors in
    // it. The expected bands use the given pair for the whole block, so a block that holds part of
    // a fade shows a large band error.
    Errors feed (int numSamples, const Coefficients& low, const Coefficients& high)
    {
        // Taken before the noise is appended, so it is the position of this block's first sample
        // in the whole stream. The data pointers are taken only afterwards, because growing a
        // vector may move its storage.
        const auto start = history[0].size();

        for (auto& channel : history)
            for (int i = 0; i < numSamples; ++i)
                channel.push_back (random.nextFloat() * 2.0f - 1.0f);

        Destinations out (numSamples);
        out.split (crossover, history[0].data() + start, history[1].data() + start);
        EXPECT_TRUE (out.untouchedFrom (numSamples)) << "split wrote past the destinations";

        Errors errors;

        for (size_t channel = 0; channel < 2; ++channel)
        {
            const auto& input = history[channel];
            const auto& lowOut = out.channels[channel];
            // The high bands follow the two low ones: channel 0 uses outputs 0 and 2, channel 1
            // uses 1 and 3.
            const auto& highOut = out.channels[channel + 2];

            for (size_t i = 0; i < static_cast<size_t> (numSamples); ++i)
            {
                const auto t = start + i;
                // The centre of 513 taps is tap 256, which sets the delay; the first 256 outputs
                // must therefore sum to silence.
                const auto delayed = t >= 256 ? input[t - 256] : 0.0f;
                errors.sum = std::max (errors.sum, std::abs (lowOut[i] + highOut[i] - delayed));

                double expectedLow = 0.0, expectedHigh = 0.0;

                // Stops at the start of the stream: at t = 3 only taps 0 to 3 meet any input.
                for (size_t k = 0; k < low.size() && k <= t; ++k)
                {
                    expectedLow += static_cast<double> (low[k]) * input[t - k];
                    expectedHigh += static_cast<double> (high[k]) * input[t - k];
                }

                errors.bands = std::max ({errors.bands,
                                          static_cast<float> (std::abs (lowOut[i] - expectedLow)),
                                          static_cast<float> (std::abs (highOut[i] - expectedHigh))});
            }
        }

        return errors;
    }

    /** Feeds blocks until a whole block matches the pair designed for
        frequencyHz, then checks a few more blocks against it. During a
        retune's fade the bands match neither pair; the fade itself is
        checked sample by sample elsewhere. */
    bool feedUntilPairInUse (int blockSize, float frequencyHz)
    {
        const auto low = LinearPhaseCrossover::designLowPass (frequencyHz, crossover.sampleRate);
        const auto high = highPassFrom (low);
        const auto deadline = juce::Time::getMillisecondCounter() + 20000;

        // At least one block is always fed. Only the band error decides, because the two bands
        // also add up to the delayed input during a fade and the sum could not tell the pairs
        // apart.
        while (feed (blockSize, low, high).bands >= tolerance)
        {
            // Turns a retune that never arrives into a failed test after 20 seconds instead of an
            // endless loop.
            if (juce::Time::getMillisecondCounter() > deadline)
                return false;

            juce::Thread::yield();
        }

        // One matching block ends the wait; these show that the pair stays in use.
        for (int block = 0; block < 4; ++block)
        {
            const auto errors = feed (blockSize, low, high);
            EXPECT_LT (errors.sum, tolerance);
            EXPECT_LT (errors.bands, tolerance);
        }

        return true;
    }

private:
    LinearPhaseCrossover& crossover;
    // Everything fed so far, per channel, and never trimmed.
    std::array<std::vector<float>, 2> history;
    // The fixed seed gives the same noise on each run.
    juce::Random random {42};
};
} // namespace

//==============================================================================
TEST (LinearPhaseCrossoverDesign, KaiserWindowIsOneAtTheCentreAndOneOverI0AtTheEnds)
{
    EXPECT_NEAR (LinearPhaseCrossover::kaiserWindow (0), 1.0, 1.0e-12);
    EXPECT_DOUBLE_EQ (LinearPhaseCrossover::kaiserWindow (256), 1.0 / 374.07371086996534);
    EXPECT_DOUBLE_EQ (LinearPhaseCrossover::kaiserWindow (-256), 1.0 / 374.07371086996534);

    // The window must mirror exactly and fall strictly from the centre to both ends. The exact
    // mirror is what lets the taps be compared for equality with their own reverse further down.
    for (int n = 1; n <= 256; ++n)
    {
        EXPECT_EQ (LinearPhaseCrossover::kaiserWindow (n), LinearPhaseCrossover::kaiserWindow (-n));
        EXPECT_LT (LinearPhaseCrossover::kaiserWindow (n), LinearPhaseCrossover::kaiserWindow (n - 1));
    }
}

TEST (LinearPhaseCrossoverDesign, FrequencyIsClampedToOneHertzAndFortyNinePercentOfTheRate)
{
    EXPECT_EQ (LinearPhaseCrossover::designFrequency (0.5f, 44100.0), 1.0f);
    EXPECT_EQ (LinearPhaseCrossover::designFrequency (-20.0f, 44100.0), 1.0f);
    // NaN compares false with everything, so it needs its own check that it ends at the lower
    // limit.
    EXPECT_EQ (LinearPhaseCrossover::designFrequency (std::numeric_limits<float>::quiet_NaN(), 44100.0), 1.0f);
    // 0.49 x 44100 = 21609.
    EXPECT_EQ (LinearPhaseCrossover::designFrequency (30000.0f, 44100.0), 21609.0f);
    EXPECT_EQ (LinearPhaseCrossover::designFrequency (1.0f, 44100.0), 1.0f);
    EXPECT_EQ (LinearPhaseCrossover::designFrequency (432.5f, 48000.0), 432.5f);

    EXPECT_EQ (LinearPhaseCrossover::designLowPass (0.5f, 44100.0), LinearPhaseCrossover::designLowPass (1.0f, 44100.0));
    EXPECT_EQ (LinearPhaseCrossover::designLowPass (30000.0f, 44100.0), LinearPhaseCrossover::designLowPass (21609.0f, 44100.0));
    // The centre tap is 2 x frequency / rate with a window of 1, so it shows the clamped frequency
    // directly: 2 / 44100 at the lower limit, 0.98 at the upper one.
    EXPECT_EQ (LinearPhaseCrossover::designLowPass (0.5f, 44100.0)[256], static_cast<float> (2.0 / 44100.0));
    EXPECT_EQ (LinearPhaseCrossover::designLowPass (30000.0f, 44100.0)[256], static_cast<float> (2.0 * 0.49));
}

// Every tap is the windowed ideal low-pass, float of (sinc x window) in double
// precision, bit for bit: the design may keep the window, never change it.
TEST (LinearPhaseCrossoverDesign, TapsAreTheWindowedSincExactly)
{
    constexpr auto pi = juce::MathConstants<double>::pi;

    for (const auto& [rate, frequency] : {std::pair {44100.0, 80.0f}, std::pair {48000.0, 431.7f}, std::pair {96000.0, 40.0f}, std::pair {44100.0, 30000.0f}})
    {
        const auto taps = LinearPhaseCrossover::designLowPass (frequency, rate);
        // The cutoff is a fraction of the rate and must come from the clamped frequency: the 30000
        // Hz case is designed at 21609 Hz, a cutoff of 0.49.
        const auto cutoff = static_cast<double> (LinearPhaseCrossover::designFrequency (frequency, rate)) / rate;

        for (int n = -256; n <= 256; ++n)
        {
            // At n = 0 the quotient would be 0 / 0; its limit is twice the cutoff.
            const auto ideal = n == 0 ? 2.0 * cutoff : std::sin (2.0 * pi * cutoff * n) / (pi * n);
            // The product is formed in double and rounded to float once; rounding the factors
            // first could change the last bit. Adding 256 maps n from -256..256 to tap 0..512.
            ASSERT_EQ (taps[static_cast<size_t> (n + 256)], static_cast<float> (ideal * LinearPhaseCrossover::kaiserWindow (n)))
                << rate << " Hz, " << frequency << " Hz, tap " << n;
        }
    }
}

TEST (LinearPhaseCrossoverDesign, PairIsSymmetricComplementaryAndCutsAtTheCrossover)
{
    struct Case
    {
        double sampleRate;
        float crossoverHz;
    };

    // Crossovers at least half the transition width (about 0.01 x rate) above
    // DC, so that the low band reaches full gain at DC.
    for (const auto c : {Case {44100.0, 700.0f}, Case {48000.0, 500.0f}, Case {96000.0, 1400.0f}})
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz, crossover " << c.crossoverHz);
        const auto low = LinearPhaseCrossover::designLowPass (c.crossoverHz, c.sampleRate);
        const auto high = highPassFrom (low);

        for (size_t i = 0; i < low.size(); ++i)
        {
            // Symmetry about the centre is what gives every frequency the same delay.
            EXPECT_EQ (low[i], low[low.size() - 1 - i]);
            // The pair must add up to a single 1 at tap 256, which is a pure delay. Off the
            // centre, each high tap is the exact negative of its low tap.
            EXPECT_EQ (low[i] + high[i], i == 256 ? 1.0f : 0.0f);
        }

        EXPECT_NEAR (magnitudeAt (low, 0.0, c.sampleRate), 1.0, 1.0e-3);
        // Both bands pass half the amplitude at the crossover, so that they add up to 1 there.
        EXPECT_NEAR (magnitudeAt (low, c.crossoverHz, c.sampleRate), 0.5, 0.01);
        EXPECT_NEAR (magnitudeAt (high, c.crossoverHz, c.sampleRate), 0.5, 0.01);
        // By 0.02 x rate above the crossover the low band must be in its stop band: at 44100 Hz
        // and 700 Hz that is 700 + 882 = 1582 Hz.
        EXPECT_LT (magnitudeAt (low, c.crossoverHz + 0.02 * c.sampleRate, c.sampleRate), 1.0e-3);
        EXPECT_LT (magnitudeAt (high, 0.0, c.sampleRate), 1.0e-3);
    }
}

//==============================================================================
TEST (LinearPhaseCrossover, ImpulseGivesTheCoefficientsWithTheCentreTap256SamplesLater)
{
    LinearPhaseCrossover crossover;
    // No crossover frequency is set, so this also pins the default of 500 Hz that the expected
    // taps are designed for.
    crossover.prepare (48000.0, 512);

    const auto low = LinearPhaseCrossover::designLowPass (500.0f, 48000.0);
    const auto high = highPassFrom (low);

    // Long enough for both responses to end: the right one runs from sample 300 to 812. It is also
    // twice the prepared block size.
    constexpr int numSamples = 1024;
    // Different positions per channel, so swapped or mixed channels would show up as taps in the
    // wrong place.
    constexpr int leftImpulse = 10;
    constexpr int rightImpulse = 300;
    std::vector<float> left (numSamples, 0.0f), right (numSamples, 0.0f);
    left[leftImpulse] = 1.0f;
    right[rightImpulse] = 1.0f;

    Destinations out (numSamples);
    out.split (crossover, left.data(), right.data());

    // The low centre tap is 1000 / 48000, about 0.0208, and the high one the rest to 1, about
    // 0.9792.
    EXPECT_NEAR (out.channels[0][leftImpulse + 256], 2.0f * 500.0f / 48000.0f, 1.0e-6f);
    EXPECT_NEAR (out.channels[2][leftImpulse + 256], 1.0f - 2.0f * 500.0f / 48000.0f, 1.0e-6f);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto tapLeft = i - leftImpulse;
        const auto tapRight = i - rightImpulse;
        // Outside the 513 taps the response must be zero. For the left channel, sample 10 is tap
        // 0, sample 522 is tap 512 and sample 523 is already past the end.
        const auto at = [] (const Coefficients& taps, int tap)
        { return tap >= 0 && tap < 513 ? taps[static_cast<size_t> (tap)] : 0.0f; };
        const auto index = static_cast<size_t> (i);

        ASSERT_NEAR (out.channels[0][index], at (low, tapLeft), 1.0e-6f) << "left low, sample " << i;
        ASSERT_NEAR (out.channels[1][index], at (low, tapRight), 1.0e-6f) << "right low, sample " << i;
        ASSERT_NEAR (out.channels[2][index], at (high, tapLeft), 1.0e-6f) << "left high, sample " << i;
        ASSERT_NEAR (out.channels[3][index], at (high, tapRight), 1.0e-6f) << "right high, sample " << i;
    }
}

struct StreamCase
{
    double sampleRate;
    float crossoverHz;
    // What prepare is told; blockSize is what split is then given, and it may be larger.
    int preparedBlockSize;
    int blockSize;
};

// GoogleTest finds this overload through the type's namespace and uses it to describe a failing
// case.
void PrintTo (const StreamCase& c, std::ostream* os)
{
    *os << c.sampleRate << " Hz, crossover " << c.crossoverHz << " Hz, prepared " << c.preparedBlockSize << ", blocks of " << c.blockSize;
}

class LinearPhaseCrossoverStream : public testing::TestWithParam<StreamCase>
{
};

// The pair must be in use from the first block after prepare (no warm-up with
// a pass-through), and blocks longer than the prepared size
// must give the same result as any other split of the signal.
TEST_P (LinearPhaseCrossoverStream, BandsSumToTheDelayedInputAndMatchTheDesignFromTheFirstBlock)
{
    const auto c = GetParam();
    LinearPhaseCrossover crossover;
    // Set before prepare, which designs the pair in use from the first sample.
    crossover.crossoverHz = c.crossoverHz;
    crossover.prepare (c.sampleRate, c.preparedBlockSize);

    const auto low = LinearPhaseCrossover::designLowPass (c.crossoverHz, c.sampleRate);
    const auto high = highPassFrom (low);
    CrossoverStream stream (crossover);

    // Covers the start from silence in particular: with blocks of 64, the six blocks hold 384
    // samples, fewer than the filter has taps.
    for (int block = 0; block < 6; ++block)
    {
        const auto errors = stream.feed (c.blockSize, low, high);
        ASSERT_LT (errors.sum, tolerance) << "block " << block;
        ASSERT_LT (errors.bands, tolerance) << "block " << block;
    }
}

// The cases mix block sizes equal to, below and above the prepared one. The last also asks for
// 30000 Hz at 44100 Hz, which both the crossover and the expected pair clamp to 21609 Hz.
INSTANTIATE_TEST_SUITE_P (Cases,
                          LinearPhaseCrossoverStream,
                          testing::Values (StreamCase {44100.0, 40.0f, 512, 512},
                                           StreamCase {44100.0, 80.0f, 512, 100},
                                           StreamCase {48000.0, 500.0f, 64, 64},
                                           StreamCase {48000.0, 300.0f, 64, 1000},
                                           StreamCase {96000.0, 1400.0f, 480, 333},
                                           StreamCase {192000.0, 700.0f, 1024, 1024},
                                           StreamCase {44100.0, 30000.0f, 256, 300}));

TEST (LinearPhaseCrossover, RetuneTakesTheNewPairOver)
{
    struct Case
    {
        int preparedBlockSize;
        int blockSize;
    };

    // The second case cross-fades to the new pair inside blocks longer than
    // the prepared size.
    for (const auto c : {Case {128, 128}, Case {64, 1000}})
    {
        SCOPED_TRACE (testing::Message() << "prepared " << c.preparedBlockSize << ", blocks of " << c.blockSize);
        LinearPhaseCrossover crossover;
        crossover.prepare (48000.0, c.preparedBlockSize);
        CrossoverStream stream (crossover);
        // Confirms the old pair first, so that the match after the retune can only come from a
        // change.
        ASSERT_TRUE (stream.feedUntilPairInUse (c.blockSize, 500.0f));

        crossover.crossoverHz = 150.0f;
        // The 50 ms fade is 2400 samples at this rate: nearly 19 blocks of 128, or two and a half
        // blocks of 1000.
        crossover.loadIR (150.0f);
        EXPECT_TRUE (stream.feedUntilPairInUse (c.blockSize, 150.0f));
    }
}

TEST (LinearPhaseCrossover, PrepareAtANewRateUsesThePairForThatRateAtOnce)
{
    LinearPhaseCrossover crossover;
    crossover.crossoverHz = 250.0f;
    crossover.prepare (44100.0, 256);
    // Leaves noise and the old pair inside the crossover. The errors are discarded, so the pair
    // passed here does not matter.
    CrossoverStream (crossover).feed (1024, {}, {});

    crossover.prepare (96000.0, 512);
    EXPECT_EQ (crossover.sampleRate, 96000.0);

    const auto low = LinearPhaseCrossover::designLowPass (250.0f, 96000.0);
    // A new stream starts with an empty history, so this passes only if the second prepare has
    // cleared the old input as well as replaced the pair.
    const auto errors = CrossoverStream (crossover).feed (1024, low, highPassFrom (low));
    EXPECT_LT (errors.sum, tolerance);
    EXPECT_LT (errors.bands, tolerance);
}

TEST (LinearPhaseCrossover, SplitWritesNothingBeforePrepareOrWithoutSamples)
{
    LinearPhaseCrossover crossover;
    const std::vector<float> input (64, 0.5f);

    Destinations beforePrepare (64);
    beforePrepare.split (crossover, input.data(), input.data());
    EXPECT_TRUE (beforePrepare.untouchedFrom (0));

    crossover.prepare (48000.0, 64);

    for (const auto numSamples : {0, -1})
    {
        Destinations out (64);
        // Calls split directly, because the destinations must have room for 64 samples while the
        // count passed is 0 or -1.
        crossover.split (input.data(), input.data(), numSamples, out.channels[0].data(), out.channels[1].data(), out.channels[2].data(), out.channels[3].data());
        EXPECT_TRUE (out.untouchedFrom (0)) << numSamples << " samples";
    }
}

TEST (LinearPhaseCrossover, SplitAndRetunesAllocateNothing)
{
    LinearPhaseCrossover crossover;
    crossover.prepare (48000.0, 256);

    const std::vector<float> input (1000, 0.25f);
    std::array<std::vector<float>, 4> out;

    // The outputs get their size here, before counting starts, so the test's own allocations stay
    // out of the tally.
    for (auto& channel : out)
        channel.resize (input.size());

    const auto run = [&] (int numSamples)
    {
        crossover.split (input.data(), input.data(), numSamples, out[0].data(), out[1].data(), out[2].data(), out[3].data());
    };

    run (256);

    const ScopedAllocationCounter counter (ScopedAllocationCounter::Scope::everyHeapAllocation);

    // Retunes during and between fades, blocks of every length up to four
    // times the prepared size.
    for (int i = 0; i < 200; ++i)
    {
        // A retune every seventh call meets both situations. Calls 0 to 6 split 4012 samples, more
        // than the 2400 of a fade, so the next retune finds it finished. Calls 175 to 181 split
        // only 2391, so the retune at 182 arrives during a fade.
        if (i % 7 == 0)
            crossover.loadIR (100.0f + static_cast<float> (i));

        // The short lengths fall from 255 to 57, so they stay positive over all 200 calls.
        run (i % 3 == 0 ? 1000 : 256 - i);
    }

    EXPECT_EQ (counter.getCount(), 0);
}

// One bad sample spoils the piece that carries it and no more: from the next
// block on both bands are finite again, whatever the bad value. Blocks of 5
// are shorter than any vector, blocks of 512 run whole vectors.
TEST (LinearPhaseCrossover, BandsAreFiniteAgainOneBlockAfterABadSample)
{
    const float badValues[] = {std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity()};

    for (const auto blockLength : {512, 5})
    {
        for (const auto bad : badValues)
        {
            LinearPhaseCrossover crossover;
            crossover.prepare (48000.0, 512);

            std::vector<float> input (static_cast<size_t> (blockLength));
            std::array<std::vector<float>, 4> out;

            for (auto& channel : out)
                channel.assign (input.size(), 0.0f);

            // Runs on across blocks, so the sine continues without a jump.
            int phase = 0;
            const auto run = [&] (bool withBadSample)
            {
                for (auto& x : input)
                    x = 0.5f * std::sin (0.01f * static_cast<float> (phase++));

                // Sample 100 in blocks of 512, the last sample in blocks of 5.
                if (withBadSample)
                    input[static_cast<size_t> (std::min (100, blockLength - 1))] = bad;

                crossover.split (input.data(), input.data(), blockLength, out[0].data(), out[1].data(), out[2].data(), out[3].data());

                for (const auto& channel : out)
                    for (const auto x : channel)
                        if (! std::isfinite (x))
                            return false;

                return true;
            };

            for (int block = 0; block < 4; ++block)
                ASSERT_TRUE (run (false));

            // Shows that the bad value does reach the output; without this the checks below could
            // pass for lack of any effect.
            EXPECT_FALSE (run (true)) << bad << ", blocks of " << blockLength;

            // Twenty blocks of 5 are only 100 samples, so the bad sample is still within reach of
            // the 513 taps. The bands can be finite only if it is not kept in the filter's
            // history.
            for (int block = 0; block < 20; ++block)
                EXPECT_TRUE (run (false)) << bad << ", blocks of " << blockLength << ", block " << block;
        }
    }
}

// The channels never mix, not even by rounding: identical channels give
// bit-identical bands (mono stays exactly mono, as the fix relies on), and a
// silent channel gives bands that are exactly zero while the other one plays,
// through a retune's fade as well.
TEST (LinearPhaseCrossover, ChannelsStayApartToTheLastBit)
{
    constexpr int blockSize = 100;
    juce::Random random (7);

    for (const auto rightIsSilent : {false, true})
    {
        LinearPhaseCrossover crossover;
        crossover.prepare (48000.0, blockSize);
        std::vector<float> signal (blockSize), silence (blockSize, 0.0f);
        Destinations out (blockSize);

        for (int block = 0; block < 60; ++block)
        {
            // Sets the member and starts the retune with the same value. The fade of 2400 samples
            // fills blocks 20 to 43, which leaves 16 blocks on the new pair.
            if (block == 20)
                crossover.loadIR (crossover.crossoverHz = 180.0f);

            for (auto& x : signal)
                x = random.nextFloat() - 0.5f;

            out.split (crossover, signal.data(), rightIsSilent ? silence.data() : signal.data());

            for (size_t i = 0; i < static_cast<size_t> (blockSize); ++i)
            {
                if (rightIsSilent)
                {
                    // Exact comparison on purpose: even a rounding residue from the playing
                    // channel must fail. Negative zero still counts as zero.
                    ASSERT_EQ (out.channels[1][i], 0.0f) << "block " << block;
                    ASSERT_EQ (out.channels[3][i], 0.0f) << "block " << block;
                }
                else
                {
                    ASSERT_EQ (out.channels[0][i], out.channels[1][i]) << "block " << block;
                    ASSERT_EQ (out.channels[2][i], out.channels[3][i]) << "block " << block;
                }
            }
        }
    }
}
