#include "engine/processor/Crossfade.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The second side's weight sample by sample over blocks of the given
// lengths: the mix of a first side of 0 and a second of 1. `flips` lists the
// blocks at whose start the fade turns to the other side.
std::vector<float> weights (const std::vector<int>& blocks, const std::vector<size_t>& flips = {0})
{
    Crossfade fade;
    std::vector<float> result;
    auto side = false;

    for (size_t b = 0; b < blocks.size(); ++b)
    {
        for (const auto flip : flips)
            side = flip == b ? ! side : side;

        fade.head (side, blocks[b]);

        for (int i = 0; i < blocks[b]; ++i)
            result.push_back (fade.mix (i, 0.0f, 1.0f));

        fade.advance (blocks[b]);
    }

    return result;
}
} // namespace

// A block of 256 samples or more fades over itself: sample i of N carries
// i / N of the new side, bit for bit, and the next block the new side alone.
TEST (Crossfade, LongBlockFadesOverItselfExactly)
{
    for (const auto n : {256, 300, 512, 4096})
    {
        const auto w = weights ({n, n});

        for (int i = 0; i < n; ++i)
            ASSERT_EQ (w[(size_t) i], (float) i / (float) n) << n << ", sample " << i;

        for (int i = n; i < 2 * n; ++i)
            ASSERT_EQ (w[(size_t) i], 1.0f) << n << ", sample " << i;
    }
}

// Over shorter blocks the fade lasts 256 samples, however they are cut.
TEST (Crossfade, ShortBlocksCarryTheFadeOnFor256Samples)
{
    const std::vector<std::vector<int>> runs = {
        std::vector<int> (300, 1),
        std::vector<int> (20, 16),
        {100, 7, 7, 200, 50},
        {0, 64, 64, 64, 64, 64},
    };

    for (const auto& blocks : runs)
    {
        const auto w = weights (blocks);

        for (size_t k = 0; k < w.size(); ++k)
            ASSERT_EQ (w[k], k < 256 ? (float) k / 256.0f : 1.0f) << "sample " << k;
    }
}

// Turning back during a fade starts from where the fade stands, without a
// jump, and runs a whole fade from there to the other side.
TEST (Crossfade, TurningBackStartsWhereTheFadeStands)
{
    // Half way through a fade over blocks of 16, then back.
    const auto w = weights (std::vector<int> (40, 16), {0, 8});
    EXPECT_EQ (w[127], 127.0f / 256.0f);
    EXPECT_FLOAT_EQ (w[128], 0.5f);

    for (size_t k = 129; k < w.size(); ++k)
    {
        ASSERT_LE (w[k], w[k - 1]) << k;
        ASSERT_LT (w[k - 1] - w[k], 0.5f / 256.0f + 1.0e-6f) << k;
    }

    EXPECT_EQ (w[128 + 256], 0.0f);
    EXPECT_EQ (w.back(), 0.0f);

    // A long block turning back mid-fade fades over itself from there.
    const auto v = weights ({64, 512, 512}, {0, 1});
    EXPECT_FLOAT_EQ (v[64], 0.25f);
    EXPECT_FLOAT_EQ (v[64 + 256], 0.125f);
    EXPECT_EQ (v[64 + 512], 0.0f);
}

TEST (Crossfade, MixesWithTheSidesOwnSamplesAtRest)
{
    Crossfade fade;
    fade.head (false, 8);
    EXPECT_TRUE (fade.restsOnFirst());
    EXPECT_EQ (fade.mix (3, -0.0f, 5.0f), -0.0f);
    EXPECT_TRUE (std::signbit (fade.mix (3, -0.0f, 5.0f)));

    fade.head (true, 8);
    EXPECT_FALSE (fade.restsOnFirst() || fade.restsOnSecond());
    fade.restOn (true);
    EXPECT_TRUE (fade.restsOnSecond());
    EXPECT_EQ (fade.mix (0, 1.0f, 2.0f), 2.0f);
}
