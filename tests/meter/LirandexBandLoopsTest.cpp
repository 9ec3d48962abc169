#include "engine/meter/LirandexBandLoops.h"

#include "tests/meter/LirandexTestSignals.h"
#include "tests/support/HighwayTargets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using LirandexTestSignals::bitsOf;

namespace
{
constexpr double fs = 48000.0;
constexpr int numBands = 21;

/** Band-pass sections, which the loops run in their short form, then a
    low-pass among the last five, which makes the pass that holds it run the
    full recursion, and a silent section. The first 16 fill whole passes of
    every loop. */
std::vector<Lirandex::BandProcessor> mixedSections()
{
    std::vector<Lirandex::BandProcessor> bands ((size_t) numBands);

    for (int b = 0; b < numBands; ++b)
    {
        auto& band = bands[(size_t) b];
        const auto fc = 30.0 * std::pow (1.35, b);
        const auto design = b == 18 ? juce::dsp::IIR::Coefficients<double>::makeLowPass (fs, fc)
                                    : juce::dsp::IIR::Coefficients<double>::makeBandPass (fs, fc, 4.0);
        band.filterLeft.setCoefficients (*design);
        band.filterRight.setCoefficients (*design);

        if (b == 20)
        {
            band.filterLeft.setSilent();
            band.filterRight.setSilent();
        }

        band.windowSamples = 37 + 11 * b;
    }

    return bands;
}

/** Each band on its own, sample by sample, through the full recursion. */
void analysePlainly (std::vector<Lirandex::BandProcessor>& bands, const double* left, const double* right, int numSamples)
{
    for (auto& band : bands)
    {
        for (int j = 0; j < numSamples; ++j)
        {
            const auto yl = band.filterLeft.processSample (left[j]);
            const auto yr = band.filterRight.processSample (right[j]);
            band.sumLL += (float) (yl * yl);
            band.sumRR += (float) (yr * yr);
            band.sumLR += (float) (yl * yr);

            if (j == numSamples - 1)
            {
                band.correlation = Lirandex::correlationFromSums (band.sumLL, band.sumRR, band.sumLR);
                band.hasSignal = Lirandex::carriesSignal (band.sumLL, band.sumRR);
            }

            if (++band.sampleCount >= band.windowSamples)
            {
                band.filled = true;
                band.sumLL *= 0.5f;
                band.sumRR *= 0.5f;
                band.sumLR *= 0.5f;
                band.sampleCount = band.windowSamples / 2;
            }
        }

        band.filterLeft.snapToZero();
        band.filterRight.snapToZero();
    }
}

bool finiteSums (const Lirandex::BandProcessor& band)
{
    return std::isfinite (band.sumLL) && std::isfinite (band.sumRR) && std::isfinite (band.sumLR);
}
} // namespace

// The loop on every target, in passes that run the short band-pass form and
// passes that run the full recursion, leaves sums, correlations, counts and
// the snapped filter states bit for bit where the plain recursion leaves
// them, over loud, tiny and silent blocks; a non-finite sample spoils
// the sums of the bands it reaches in both alike.
TEST (LirandexBandLoops, EveryTargetMatchesThePlainRecursionInBothForms)
{
    for (const auto target : HighwayTargets::available())
    {
        const HighwayTargets::ScopedTarget onTarget (target);
        const auto loop = HighwayTargets::name (target);
        auto fast = mixedSections();
        auto plain = mixedSections();
        juce::Random random (11);
        static constexpr float levels[] = {0.7f, 1.0e-6f, 0.0f};

        for (int block = 0; block < 60; ++block)
        {
            const auto numSamples = 1 + random.nextInt (300);
            const auto level = levels[random.nextInt (3)];
            std::vector<double> left ((size_t) numSamples), right ((size_t) numSamples);

            for (int j = 0; j < numSamples; ++j)
            {
                const auto common = (double) (level * (random.nextFloat() * 2.0f - 1.0f));
                left[(size_t) j] = common;
                right[(size_t) j] = 0.5 * common + (double) (level * (random.nextFloat() - 0.5f));
            }

            if (block == 40)
                left[(size_t) numSamples / 2] = std::numeric_limits<double>::quiet_NaN();

            if (block == 50)
                right[0] = std::numeric_limits<double>::infinity();

            LirandexBandLoops::analyse (fast.data(), numBands, left.data(), right.data(), numSamples, LirandexBandLoops::holdPlusZero (left.data(), right.data(), numSamples));
            analysePlainly (plain, left.data(), right.data(), numSamples);

            for (size_t b = 0; b < (size_t) numBands; ++b)
            {
                const auto& f = fast[b];
                const auto& p = plain[b];
                ASSERT_EQ (f.sampleCount, p.sampleCount) << loop << " block " << block << " band " << b;
                ASSERT_EQ (f.filled, p.filled) << loop << " block " << block << " band " << b;
                ASSERT_EQ (finiteSums (f), finiteSums (p)) << loop << " block " << block << " band " << b;

                // A band with non-finite sums starts afresh in the meter, so
                // nothing of it is read.
                if (! finiteSums (p))
                {
                    fast[b] = plain[b] = mixedSections()[b];
                    continue;
                }

                ASSERT_EQ (bitsOf (f.sumLL), bitsOf (p.sumLL)) << loop << " block " << block << " band " << b;
                ASSERT_EQ (bitsOf (f.sumRR), bitsOf (p.sumRR)) << loop << " block " << block << " band " << b;
                ASSERT_EQ (bitsOf (f.sumLR), bitsOf (p.sumLR)) << loop << " block " << block << " band " << b;
                ASSERT_EQ (bitsOf (f.correlation), bitsOf (p.correlation)) << loop << " block " << block << " band " << b;
                ASSERT_EQ (f.hasSignal, p.hasSignal) << loop << " block " << block << " band " << b;
                ASSERT_EQ (bitsOf (f.filterLeft.s1), bitsOf (p.filterLeft.s1)) << loop << " block " << block << " band " << b;
                ASSERT_EQ (bitsOf (f.filterLeft.s2), bitsOf (p.filterLeft.s2)) << loop << " block " << block << " band " << b;
                ASSERT_EQ (bitsOf (f.filterRight.s1), bitsOf (p.filterRight.s1)) << loop << " block " << block << " band " << b;
                ASSERT_EQ (bitsOf (f.filterRight.s2), bitsOf (p.filterRight.s2)) << loop << " block " << block << " band " << b;
            }
        }
    }
}

// A product beyond single precision's range rounds to infinity, as the plain
// recursion's cast rounds it, on every target (a saturating conversion would
// leave the band's sums finite at the largest float and the band would read
// a value where the plain recursion starts it afresh). One sample of 2^64
// through a section that passes it unchanged: its square is 2^128.
TEST (LirandexBandLoops, ProductsPastSinglePrecisionBecomeInfiniteOnEveryTarget)
{
    for (const auto target : HighwayTargets::available())
    {
        const HighwayTargets::ScopedTarget onTarget (target);
        std::vector<Lirandex::BandProcessor> fast (1), plain (1);
        const std::vector<double> left {std::ldexp (1.0, 64), 0.0, 0.0, 0.0};
        const std::vector<double> right {1.0, 0.0, 0.0, 0.0};

        LirandexBandLoops::analyse (fast.data(), 1, left.data(), right.data(), 4, LirandexBandLoops::holdPlusZero (left.data(), right.data(), 4));
        analysePlainly (plain, left.data(), right.data(), 4);

        EXPECT_EQ (bitsOf (fast[0].sumLL), bitsOf (plain[0].sumLL)) << HighwayTargets::name (target);
        EXPECT_EQ (bitsOf (fast[0].sumRR), bitsOf (plain[0].sumRR)) << HighwayTargets::name (target);
        EXPECT_EQ (bitsOf (fast[0].sumLR), bitsOf (plain[0].sumLR)) << HighwayTargets::name (target);
        EXPECT_TRUE (std::isinf (fast[0].sumLL)) << HighwayTargets::name (target);
    }
}
