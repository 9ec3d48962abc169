/*
 * Checks that LirandexBiquad gives the same output bits as the framework's double-precision IIR
 * filter, and that its snap clears just the tiny state values. Both filters get one design, and
 * expectSameOutput carries them through the same signal block by block, so the state left by one
 * block feeds the next. The signal from testSignal drives that state through decay, the snap limit
 * and a NaN. The last test sets s1 and s2 by hand and snaps them without any audio.
 */
#include "engine/meter/LirandexBiquad.h"
#include "tests/meter/LirandexTestSignals.h"

#include <gtest/gtest.h>

#include <limits>

using LirandexTestSignals::bitsOf;

namespace
{
struct DesignCase
{
    double sampleRate;
    double frequency;
    double q;
};

/** Runs one framework filter and one LirandexBiquad over the same blocks and
    insists on identical bits for every output sample. */
void expectSameOutput (juce::dsp::IIR::Filter<double>& framework, LirandexBiquad& own, const std::vector<double>& input, int blockLength)
{
    juce::AudioBuffer<double> expected (1, blockLength);
    std::vector<double> actual ((size_t) blockLength);

    for (size_t start = 0; start < input.size(); start += (size_t) blockLength)
    {
        // The last block is shorter when the length does not divide the input: the 86751 samples
        // of testSignal leave 223 in blocks of 512.
        const auto n = (int) std::min ((size_t) blockLength, input.size() - start);

        for (int i = 0; i < n; ++i)
        {
            expected.setSample (0, i, input[start + (size_t) i]);
            actual[(size_t) i] = input[start + (size_t) i];
        }

        // The buffer keeps its full length, so the framework gets a view of n samples; stale
        // samples past n would otherwise run through its filter and move its state.
        auto block = juce::dsp::AudioBlock<double> (expected).getSubBlock (0, (size_t) n);
        framework.process (juce::dsp::ProcessContextReplacing<double> (block));
        own.process (actual.data(), n);

        // Bits are compared because plain equality takes -0.0 for 0.0 and fails on matching NaNs.
        // A mismatch ends this helper alone; the caller goes on with its next block length.
        for (int i = 0; i < n; ++i)
            ASSERT_EQ (bitsOf (expected.getSample (0, i)), bitsOf (actual[(size_t) i]))
                << "sample " << start + (size_t) i << ": " << expected.getSample (0, i) << " vs " << actual[(size_t) i];
    }
}

/** Noise, then a long silence in which the state decays through the snap
    limit, then a short burst, then a block with an infinity in it (NaN
    state, which the snap clears), then noise again. */
std::vector<double> testSignal (juce::Random& random)
{
    std::vector<double> signal;

    for (int i = 0; i < 3000; ++i)
        signal.push_back (random.nextDouble() * 2.0 - 1.0);

    signal.resize (signal.size() + 60000, 0.0);

    for (int i = 0; i < 50; ++i)
        signal.push_back ((random.nextDouble() * 2.0 - 1.0) * 1.0e-7);

    signal.resize (signal.size() + 20000, 0.0);
    // The infinity has index 83050. In blocks of 512 its block ends at 83456, within the zeros, so
    // the filters recover in silence; in blocks of 4096 it ends at 86016, so the NaN state reaches
    // into the closing noise.
    signal.push_back (std::numeric_limits<double>::infinity());
    signal.resize (signal.size() + 700, 0.0);

    for (int i = 0; i < 3000; ++i)
        signal.push_back (random.nextDouble() * 2.0 - 1.0);

    return signal;
}
} // namespace

class LirandexBiquadMatchesFramework : public ::testing::TestWithParam<DesignCase>
{
};

TEST_P (LirandexBiquadMatchesFramework, BitForBitWithSnapToZero)
{
    const auto c = GetParam();
    const auto design = juce::dsp::IIR::Coefficients<double>::makeBandPass (c.sampleRate, c.frequency, c.q);

    // The state is snapped per block, not per sample, so the length decides where in the decay a
    // snap can fall.
    for (const auto blockLength : {1, 61, 512, 4096})
    {
        SCOPED_TRACE (blockLength);
        juce::dsp::IIR::Filter<double> framework;
        *framework.coefficients = *design;
        LirandexBiquad own;
        own.setCoefficients (*design);

        // Seeding anew gives each block length the same signal.
        juce::Random random (42);
        expectSameOutput (framework, own, testSignal (random), blockLength);
    }
}

// The last design lies half a hertz below its Nyquist frequency of 20000.5 Hz.
INSTANTIATE_TEST_SUITE_P (Designs,
                          LirandexBiquadMatchesFramework,
                          ::testing::Values (DesignCase {48000.0, 20.0, 8.6},
                                             DesignCase {48000.0, 1000.0, 4.3},
                                             DesignCase {44100.0, 20000.0, 6.5},
                                             DesignCase {96000.0, 63.0, 1.4},
                                             DesignCase {40001.0, 20000.0, 100.0}));

TEST (LirandexBiquad, DefaultPassesTheSignalLikeTheFrameworkDefault)
{
    juce::dsp::IIR::Filter<double> framework;
    LirandexBiquad own;
    juce::Random random (9);
    std::vector<double> signal;

    for (int i = 0; i < 2000; ++i)
        signal.push_back (random.nextDouble() - 0.5);

    expectSameOutput (framework, own, signal, 300);
}

TEST (LirandexBiquad, SnapClearsOnlyTinyValues)
{
    // The limit is the single-precision 1e-8 widened, a hair below the double
    // 1e-8, exactly as the framework compares.
    const auto limit = (double) 1.0e-8f;

    // A value equal to the limit is cleared. NaN is cleared too: it compares neither above nor
    // below the limit, so the snap has to keep what lies outside the range rather than clear what
    // lies inside.
    for (const auto& [value, expected] : {std::pair {limit, 0.0},
                                          std::pair {-limit, 0.0},
                                          std::pair {1.0e-8, 1.0e-8},
                                          std::pair {1.0e-300, 0.0},
                                          std::pair {1.1e-8, 1.1e-8},
                                          std::pair {-2.0e-8, -2.0e-8},
                                          std::pair {std::numeric_limits<double>::quiet_NaN(), 0.0}})
    {
        LirandexBiquad biquad;
        biquad.s1 = value;
        biquad.s2 = value;
        biquad.snapToZero();
        EXPECT_EQ (biquad.s1, expected) << value;
        EXPECT_EQ (biquad.s2, expected) << value;
    }
}
