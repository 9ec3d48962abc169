#include "engine/crossover/LinearPhaseCrossover.h"
#include "tests/crossover/ConvolutionCrossoverOracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
using Coefficients = LinearPhaseCrossover::Coefficients;
using Signal = std::vector<float>;

Signal noise (int numSamples, juce::int64 seed)
{
    juce::Random random (seed);
    Signal signal (static_cast<size_t> (numSamples));

    for (auto& x : signal)
        x = random.nextFloat() * 2.0f - 1.0f;

    return signal;
}

/** The input filtered by taps in double precision, from silence. */
std::vector<double> convolve (const Signal& input, const Coefficients& taps)
{
    std::vector<double> out (input.size(), 0.0);

    for (size_t t = 0; t < input.size(); ++t)
        for (size_t k = 0; k < taps.size() && k <= t; ++k)
            out[t] += static_cast<double> (taps[k]) * input[t - k];

    return out;
}

/** Both channels' bands over a whole signal: left low, right low, left high, right high. */
struct Bands
{
    explicit Bands (size_t numSamples)
    {
        for (auto& band : bands)
            band.assign (numSamples, 0.0f);
    }

    template <typename Splitter>
    void splitBlock (Splitter& splitter, const Signal& left, const Signal& right, size_t start, int length)
    {
        splitter.split (left.data() + start, right.data() + start, length, bands[0].data() + start, bands[1].data() + start, bands[2].data() + start, bands[3].data() + start);
    }

    float largestDifference (const Bands& other, size_t from, size_t to) const
    {
        float largest = 0.0f;

        for (size_t b = 0; b < bands.size(); ++b)
            for (size_t i = from; i < to; ++i)
                largest = std::max (largest, std::abs (bands[b][i] - other.bands[b][i]));

        return largest;
    }

    std::array<Signal, 4> bands;
};

// Single-precision filtering of signals within +-1 by 513 taps whose
// magnitudes sum to about 2 (low) and 3 (high): both engines round every
// product and partial sum, so they differ by a few units of 2^-24 times that
// sum and the square root of the number of terms: measured at most 4.8e-7.
constexpr float oracleTolerance = 2.0e-6f;
} // namespace

struct OracleCase
{
    double sampleRate;
    float crossoverHz;
    int preparedBlockSize;
    int blockSize;
};

void PrintTo (const OracleCase& c, std::ostream* os)
{
    *os << c.sampleRate << " Hz, crossover " << c.crossoverHz << " Hz, prepared " << c.preparedBlockSize << ", blocks of " << c.blockSize;
}

class LinearPhaseCrossoverOracle : public testing::TestWithParam<OracleCase>
{
};

TEST_P (LinearPhaseCrossoverOracle, BandsEqualTheFrameworkConvolution)
{
    const auto c = GetParam();
    constexpr int numSamples = 6000;
    const auto left = noise (numSamples, 1);
    const auto right = noise (numSamples, 2);

    LinearPhaseCrossover crossover;
    crossover.crossoverHz = c.crossoverHz;
    crossover.prepare (c.sampleRate, c.preparedBlockSize);
    ConvolutionCrossoverOracle oracle;
    oracle.prepare (c.sampleRate, c.preparedBlockSize, c.crossoverHz);

    Bands ours (numSamples), theirs (numSamples);

    for (int start = 0; start < numSamples; start += c.blockSize)
    {
        const auto length = std::min (c.blockSize, numSamples - start);
        ours.splitBlock (crossover, left, right, static_cast<size_t> (start), length);
        theirs.splitBlock (oracle, left, right, static_cast<size_t> (start), length);
    }

    EXPECT_LT (ours.largestDifference (theirs, 0, numSamples), oracleTolerance);
}

INSTANTIATE_TEST_SUITE_P (Cases,
                          LinearPhaseCrossoverOracle,
                          testing::Values (OracleCase {44100.0, 40.0f, 512, 512},
                                           OracleCase {44100.0, 250.0f, 64, 64},
                                           OracleCase {48000.0, 500.0f, 32, 32},
                                           OracleCase {48000.0, 1400.0f, 1024, 700},
                                           OracleCase {88200.0, 80.0f, 128, 128},
                                           OracleCase {96000.0, 700.0f, 480, 333},
                                           OracleCase {192000.0, 1400.0f, 256, 256},
                                           OracleCase {192000.0, 40.0f, 64, 1000},
                                           OracleCase {48000.0, 300.0f, 512, 1},
                                           OracleCase {44100.0, 700.0f, 512, 7}));

// The crossover's retune against the framework's: both glide from the old
// pair to the new one over 50 ms. The framework takes the new response over
// on its loader threads, at a moment of their choosing, and starts its new
// filter with an empty history. So while both glide, the crossover's low band
// lies between the old and the new filter's output, and the framework's lies
// there too but for the new filter's missing history in its first 513
// samples, whose part of that output weighs at most 513 / 2400 and is at most
// the sum of the taps' magnitudes (the input stays within +-1). Once both have
// taken over, they agree as closely as in steady processing.
TEST (LinearPhaseCrossoverOracleRetune, GlidesAsTheFrameworkDoesAndEndsOnTheSamePair)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 256;
    constexpr int numSamples = 188 * blockSize;
    constexpr int retuneAt = 16 * blockSize;
    const auto left = noise (numSamples, 3);
    const auto right = noise (numSamples, 4);

    const auto oldTaps = LinearPhaseCrossover::designLowPass (500.0f, rate);
    const auto newTaps = LinearPhaseCrossover::designLowPass (150.0f, rate);
    const auto oldLow = convolve (left, oldTaps);
    const auto newLow = convolve (left, newTaps);

    LinearPhaseCrossover crossover;
    crossover.prepare (rate, blockSize);
    ConvolutionCrossoverOracle oracle;
    oracle.prepare (rate, blockSize, 500.0f);

    Bands ours (numSamples), theirs (numSamples);
    int oracleTookOverAt = -1;

    for (int start = 0; start < numSamples; start += blockSize)
    {
        if (start == retuneAt)
        {
            crossover.loadIR (150.0f);
            oracle.loadIR (150.0f);
        }

        ours.splitBlock (crossover, left, right, static_cast<size_t> (start), blockSize);
        theirs.splitBlock (oracle, left, right, static_cast<size_t> (start), blockSize);

        // Gives the framework's loader threads their chance.
        juce::Thread::sleep (1);

        float fromNew = 0.0f;

        for (int i = start; i < start + blockSize; ++i)
            fromNew = std::max (fromNew, static_cast<float> (std::abs (theirs.bands[0][static_cast<size_t> (i)] - newLow[static_cast<size_t> (i)])));

        if (start > retuneAt && oracleTookOverAt < 0 && fromNew < oracleTolerance)
            oracleTookOverAt = start;
    }

    ASSERT_GT (oracleTookOverAt, 0) << "the framework never took the new pair over";

    double tapMagnitudes = 0.0;

    for (const auto tap : newTaps)
        tapMagnitudes += std::abs (static_cast<double> (tap));

    const auto missingHistory = 513.0 / std::floor (0.05 * rate) * tapMagnitudes + 2.0 * oracleTolerance;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto index = static_cast<size_t> (i);
        const auto lowest = std::min (oldLow[index], newLow[index]);
        const auto highest = std::max (oldLow[index], newLow[index]);

        ASSERT_GE (ours.bands[0][index], lowest - oracleTolerance) << i;
        ASSERT_LE (ours.bands[0][index], highest + oracleTolerance) << i;

        if (i < oracleTookOverAt)
        {
            ASSERT_LE (std::abs (ours.bands[0][index] - theirs.bands[0][index]), highest - lowest + missingHistory) << i;
        }
    }

    // The framework's four convolutions each take over in their own time; fresh
    // blocks run until all four agree with the crossover, then a few more.
    const auto deadline = juce::Time::getMillisecondCounter() + 20000;
    int agreeing = 0;

    for (juce::int64 seed = 10; agreeing < 5; ++seed)
    {
        ASSERT_LT (juce::Time::getMillisecondCounter(), deadline) << "the framework never took all four bands over";
        const auto moreLeft = noise (blockSize, seed);
        const auto moreRight = noise (blockSize, seed + 1000);
        Bands moreOurs (blockSize), moreTheirs (blockSize);
        moreOurs.splitBlock (crossover, moreLeft, moreRight, 0, blockSize);
        moreTheirs.splitBlock (oracle, moreLeft, moreRight, 0, blockSize);
        const auto difference = moreOurs.largestDifference (moreTheirs, 0, blockSize);

        if (agreeing > 0)
        {
            EXPECT_LT (difference, oracleTolerance);
        }

        agreeing = difference < oracleTolerance || agreeing > 0 ? agreeing + 1 : 0;
        juce::Thread::sleep (1);
    }
}

// The glide itself, sample by sample against the ideal: sample k (from 1) of
// a fade weighs the new filter k / floor (50 ms x rate); a retune that comes
// during a fade waits for its end, and of several such only the latest is
// taken. No sample steps from its neighbour by more than the filters' own
// outputs do, plus the fade's share of their difference.
TEST (LinearPhaseCrossoverRetune, FadesLinearlyAndTakesOnlyTheLatestWaitingRetune)
{
    for (const auto blockSize : {64, 1000})
    {
        SCOPED_TRACE (testing::Message() << "blocks of " << blockSize);
        constexpr double rate = 44100.0;
        constexpr int preparedBlockSize = 64;
        const auto fadeLength = static_cast<int> (std::floor (0.05 * rate));
        const int numSamples = 12 * 1000;
        const auto left = noise (numSamples, 5);
        const auto right = noise (numSamples, 6);

        // Retunes at block starts: the first starts a fade, the next two come
        // during it, and only the last of them follows.
        const int firstAt = 2 * blockSize;
        const auto duringAt = [&] (int fraction)
        { return ((firstAt + fadeLength * fraction / 4) / blockSize) * blockSize; };
        const struct
        {
            int at;
            float hz;
        } retunes[] = {{firstAt, 100.0f}, {duringAt (1), 650.0f}, {duringAt (2), 300.0f}};

        const auto taps500 = convolve (left, LinearPhaseCrossover::designLowPass (500.0f, rate));
        const auto taps100 = convolve (left, LinearPhaseCrossover::designLowPass (100.0f, rate));
        const auto taps300 = convolve (left, LinearPhaseCrossover::designLowPass (300.0f, rate));

        LinearPhaseCrossover crossover;
        crossover.prepare (rate, preparedBlockSize);
        Bands ours (numSamples);

        for (int start = 0; start < numSamples; start += blockSize)
        {
            for (const auto& retune : retunes)
                if (retune.at == start)
                    crossover.loadIR (retune.hz);

            ours.splitBlock (crossover, left, right, static_cast<size_t> (start), std::min (blockSize, numSamples - start));
        }

        const auto expected = [&] (int i)
        {
            const auto index = static_cast<size_t> (i);
            const auto secondAt = firstAt + fadeLength;

            if (i < firstAt)
                return taps500[index];

            if (i < secondAt)
            {
                const auto weight = static_cast<double> (i - firstAt + 1) / fadeLength;
                return taps500[index] + weight * (taps100[index] - taps500[index]);
            }

            if (i < secondAt + fadeLength)
            {
                const auto weight = static_cast<double> (i - secondAt + 1) / fadeLength;
                return taps100[index] + weight * (taps300[index] - taps100[index]);
            }

            return taps300[index];
        };

        double largestFilterStep = 0.0, largestDifference = 0.0, largestStep = 0.0;

        for (int i = 1; i < numSamples; ++i)
        {
            const auto index = static_cast<size_t> (i);
            ASSERT_NEAR (ours.bands[0][index], expected (i), oracleTolerance) << i;
            ASSERT_NEAR (ours.bands[0][index] + ours.bands[2][index], left[index - std::min<size_t> (index, 256)] * (i >= 256 ? 1.0f : 0.0f), oracleTolerance) << i;

            for (const auto* filtered : {&taps500, &taps100, &taps300})
                largestFilterStep = std::max (largestFilterStep, std::abs ((*filtered)[index] - (*filtered)[index - 1]));

            largestDifference = std::max ({largestDifference, std::abs (taps100[index] - taps500[index]), std::abs (taps300[index] - taps100[index])});
            largestStep = std::max (largestStep, static_cast<double> (std::abs (ours.bands[0][index] - ours.bands[0][index - 1])));
        }

        EXPECT_LE (largestStep, largestFilterStep + largestDifference / fadeLength + 2.0 * oracleTolerance);
        EXPECT_FALSE (crossover.isRetuning());
    }
}

// Skipping a stretch (as a bypass does) leaves the crossover exactly where
// splitting it would have: the bands that follow are the same, even with a
// retune's fade and a waiting retune running across the stretch.
TEST (LinearPhaseCrossoverRetune, SkippedInputCountsAsSplit)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 100;
    constexpr int numSamples = 60 * blockSize;
    const auto left = noise (numSamples, 7);
    const auto right = noise (numSamples, 8);

    LinearPhaseCrossover splitting, skipping;
    Bands splitBands (numSamples), skipBands (numSamples);

    for (auto* crossover : {&splitting, &skipping})
        crossover->prepare (rate, 256);

    for (int block = 0; block < numSamples / blockSize; ++block)
    {
        const auto start = static_cast<size_t> (block * blockSize);

        if (block == 5 || block == 9)
            for (auto* crossover : {&splitting, &skipping})
                crossover->loadIR (block == 5 ? 120.0f : 640.0f);

        splitBands.splitBlock (splitting, left, right, start, blockSize);

        if (block >= 6 && block < 20)
            skipping.skip (left.data() + start, right.data() + start, blockSize);
        else
            skipBands.splitBlock (skipping, left, right, start, blockSize);
    }

    EXPECT_EQ (splitBands.largestDifference (skipBands, 20 * blockSize, numSamples), 0.0f);
}
