#include "tools/host/tests/BuiltPluginFixture.h"

using HostedBuiltPlugin = BuiltPluginFixture;

TEST_P (HostedBuiltPlugin, LoadsAsStereoEffectOfItsFormat)
{
    auto plugin = loadInstance();
    ASSERT_NE (plugin, nullptr);

    EXPECT_EQ (plugin->getFormatName(), GetParam().format);
    EXPECT_EQ (plugin->getInstance().getName(), "Tandro");
    EXPECT_EQ (plugin->getInstance().getTotalNumInputChannels(), 2);
    EXPECT_EQ (plugin->getInstance().getTotalNumOutputChannels(), 2);
}

// With the default settings the fix may act on the right channel's low band
// only; the left channel must come out as the input delayed by the latency the
// plug-in reports, and the right one at the same delay, level and shape.
TEST_P (HostedBuiltPlugin, ProcessesAudioAsTheInputDelayedByItsLatency)
{
    auto plugin = loadInstance();
    ASSERT_NE (plugin, nullptr);
    OfflineRenderer renderer (*plugin);
    renderer.prepare();

    const auto input = TestSignal::makeBroadband (testSampleRate, (int) testSampleRate);
    const auto output = renderer.render (input);
    const auto latency = plugin->getLatencySamples();
    ASSERT_EQ (output.getNumSamples(), input.getNumSamples() + latency);

    const auto start = 4800, length = input.getNumSamples() - start;
    EXPECT_EQ (DelayComparison::findDelay (input.getReadPointer (0), output.getReadPointer (0), output.getNumSamples(), start, 9600, 2048), latency);

    const auto left = DelayComparison::compare (input.getReadPointer (0), output.getReadPointer (0), start, length, latency);
    const auto right = DelayComparison::compare (input.getReadPointer (1), output.getReadPointer (1), start, length, latency);
    EXPECT_TRUE (left.finite && right.finite);
    EXPECT_LT (left.maxAbsError, 1.0e-4);
    EXPECT_NEAR (right.levelRatioDb, 0.0, 1.0);
    EXPECT_GT (right.correlation, 0.5);
    EXPECT_LT (output.getMagnitude (0, latency), 1.0e-4f) << "the plug-in's delay should come out as silence";
}

INSTANTIATE_TEST_SUITE_P (BuiltBundles, HostedBuiltPlugin, testing::ValuesIn (builtBundles), bundleTestName);
