/*
 * Runs one test body against each bundle in builtBundles, whose paths are macros the build must
 * define. Suites instantiate the fixture with that table and get their plug-in from loadInstance.
 */
#pragma once

#include "tools/host/DelayComparison.h"
#include "tools/host/HostedPlugin.h"
#include "tools/host/OfflineRenderer.h"
#include "tools/host/TestSignal.h"

#include <gtest/gtest.h>

#include <ostream>

struct BuiltBundle
{
    const char* format;
    const char* path;
};

/* GoogleTest finds this through the type's namespace and prints it for a failing parameter. */
inline void PrintTo (const BuiltBundle& bundle, std::ostream* out)
{
    *out << bundle.format << " bundle " << bundle.path;
}

inline const BuiltBundle builtBundles[] = {{"VST3", TANDRO_VST3_BUNDLE}, {"LV2", TANDRO_LV2_BUNDLE}};

/* GoogleTest needs these names unique within a suite, so no two bundles may share a format. */
inline std::string bundleTestName (const testing::TestParamInfo<BuiltBundle>& paramInfo)
{
    return paramInfo.param.format;
}

constexpr double testSampleRate = 48000.0;
constexpr int testBlockSize = 512;

/** Loads the built bundle of the test's format afresh for each instance, as a
    host would for a new instance. */
class BuiltPluginFixture : public testing::TestWithParam<BuiltBundle>
{
protected:
    std::unique_ptr<HostedPlugin> loadInstance()
    {
        juce::String error;
        auto plugin = HostedPlugin::load (juce::File (GetParam().path), {testSampleRate, testBlockSize}, error);
        /* ASSERT_NE needs a void function, so a failed load still returns null and callers must
           check. */
        EXPECT_NE (plugin, nullptr) << error;
        return plugin;
    }

    static juce::String valueText (HostedPlugin& plugin, const juce::String& name)
    {
        auto* parameter = plugin.findParameter (name);
        return parameter != nullptr ? parameter->getCurrentValueAsText() : juce::String ("<missing>");
    }
};
