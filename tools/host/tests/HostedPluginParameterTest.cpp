#include "tools/host/tests/BuiltPluginFixture.h"

namespace
{
const juce::StringArray expectedParameterNames {"FREQ", "FOCUS", "CHNL", "BAND", "MODE", "THR", "Bypass"};

juce::StringArray sorted (juce::StringArray names)
{
    names.sort (false);
    return names;
}
} // namespace

using HostedBuiltPluginParameters = BuiltPluginFixture;

TEST_P (HostedBuiltPluginParameters, ReportsLatencyAndItsSevenParametersByName)
{
    auto plugin = loadInstance();
    ASSERT_NE (plugin, nullptr);
    OfflineRenderer renderer (*plugin);
    renderer.prepare();

    EXPECT_EQ (plugin->getLatencySamples(), 256);

    // VST3 keeps the plug-in's parameter order; JUCE's LV2 hosting lists
    // parameters by their URIs.
    if (juce::String (GetParam().format) == "VST3")
        EXPECT_EQ (plugin->getParameterNames(), expectedParameterNames);
    else
        EXPECT_EQ (sorted (plugin->getParameterNames()), sorted (expectedParameterNames));
}

// Left and right fully out of phase: the fix turns the right channel's low band
// once the meter has seen a window of it, unless the plug-in's own bypass is on,
// which gives both channels as the delayed input.
TEST_P (HostedBuiltPluginParameters, ParameterChangesReachTheProcessing)
{
    auto input = TestSignal::makeBroadband (testSampleRate, 2 * (int) testSampleRate);
    input.applyGain (1, 0, input.getNumSamples(), -1.0f);
    const auto start = input.getNumSamples() / 2, length = input.getNumSamples() - start;

    const auto rightChannelError = [&] (bool bypassed)
    {
        auto plugin = loadInstance();

        if (plugin == nullptr)
            return -1.0;

        OfflineRenderer renderer (*plugin);
        renderer.prepare();

        if (bypassed)
        {
            if (! plugin->setParameterFromText ("Bypass", "On"))
                return -1.0;

            renderer.settle();
        }

        const auto output = renderer.render (input);
        return DelayComparison::compare (input.getReadPointer (1), output.getReadPointer (1), start, length, plugin->getLatencySamples()).maxAbsError;
    };

    const auto processedError = rightChannelError (false);
    const auto bypassedError = rightChannelError (true);
    EXPECT_GT (processedError, 1.0e-2) << "the fix should have changed the right channel";
    EXPECT_GE (bypassedError, 0.0) << "no parameter named Bypass";
    EXPECT_LT (bypassedError, 1.0e-4) << "bypassed, the right channel should be the delayed input";
}

// A host saves the state with its project and gives it to a new instance.
TEST_P (HostedBuiltPluginParameters, StateRoundTripsAndKeepsAChangedParameter)
{
    auto first = loadInstance();
    ASSERT_NE (first, nullptr);
    OfflineRenderer firstRenderer (*first);
    firstRenderer.prepare();
    const auto defaultFrequency = valueText (*first, "FREQ");
    ASSERT_TRUE (first->setParameterFromText ("FREQ", "123"));
    ASSERT_TRUE (first->setParameterFromText ("CHNL", "On"));
    firstRenderer.settle();
    const auto changedFrequency = valueText (*first, "FREQ");
    const auto changedChannel = valueText (*first, "CHNL");
    ASSERT_NE (changedFrequency, defaultFrequency);
    const auto saved = first->saveState();
    ASSERT_GT (saved.getSize(), 0u);

    auto second = loadInstance();
    ASSERT_NE (second, nullptr);
    OfflineRenderer secondRenderer (*second);
    secondRenderer.prepare();
    second->restoreState (saved);
    secondRenderer.settle();

    EXPECT_EQ (valueText (*second, "FREQ"), changedFrequency);
    EXPECT_EQ (valueText (*second, "CHNL"), changedChannel);
    EXPECT_EQ (second->saveState(), saved) << "restoring and saving again should give the same bytes";
}

INSTANTIATE_TEST_SUITE_P (BuiltBundles, HostedBuiltPluginParameters, testing::ValuesIn (builtBundles), bundleTestName);
