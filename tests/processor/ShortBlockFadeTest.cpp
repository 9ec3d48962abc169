#include "tests/support/SwitchFadeRun.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

// Every switch fades, at every block size: over a block of 256 samples or
// more, the block itself; over shorter blocks, 256 samples through the blocks
// that follow. Either way the largest output step after the switch stays
// within 1.5 times the signal's own, where a switch completed within one
// short block would step by the whole difference of the two sides.
TEST (ShortBlockFade, EverySwitchFadesAtEveryBlockSize)
{
    using Kind = SwitchFadeRun::Kind;

    for (const auto kind : {Kind::powerBypass, Kind::hostBypass, Kind::fix, Kind::channel, Kind::mono, Kind::monitoring})
        for (const auto from : {false, true})
        {
            if (kind == Kind::channel && from)
                continue; // a channel change is the same fade either way

            for (const auto blockSize : {1, 4, 16, 64, 512})
            {
                const auto name = juce::String (SwitchFadeRun::nameOf (kind)) + (from ? " off" : " on") + ", blocks of " + juce::String (blockSize);
                float largest = 0.0f;

                // Four points of the tone's period.
                for (const auto flipOffset : {0, 109, 218, 327})
                {
                    const auto result = SwitchFadeRun::run (kind, from, blockSize, flipOffset);
                    ASSERT_TRUE (result.switchSeen) << name;
                    largest = juce::jmax (largest, result.stepRatio);
                }

                EXPECT_LE (largest, 1.5f) << name;
            }
        }
}

// A switch turned back in the middle of its fade fades back from where the
// fade stands: no step either way.
TEST (ShortBlockFade, SwitchTurnedBackDuringItsFadeStartsFromWhereItStands)
{
    using Kind = SwitchFadeRun::Kind;

    for (const auto kind : {Kind::powerBypass, Kind::hostBypass, Kind::fix, Kind::channel, Kind::mono, Kind::monitoring})
        for (const auto blockSize : {1, 16, 64})
        {
            const auto name = juce::String (SwitchFadeRun::nameOf (kind)) + ", blocks of " + juce::String (blockSize);
            float largest = 0.0f;

            for (const auto flipOffset : {0, 109, 218, 327})
            {
                const auto result = SwitchFadeRun::run (kind, false, blockSize, flipOffset, 128);
                ASSERT_TRUE (result.switchSeen) << name;
                largest = juce::jmax (largest, result.stepRatio);
            }

            EXPECT_LE (largest, 1.5f) << name;
        }
}
