/*
 * Gives HostedPlugin::load a missing path, two empty bundles, a text file and a plain folder, and
 * expects null and a message for each.
 */
#include "tools/host/HostedPlugin.h"

#include <gtest/gtest.h>

// Whatever the path, loading fails with a message instead of crashing.
TEST (HostedPluginLoad, RefusesWhatIsNotALoadableBundle)
{
    const juce::TemporaryFile scratch;
    const auto folder = scratch.getFile();
    ASSERT_TRUE (folder.createDirectory());
    const auto emptyLv2 = folder.getChildFile ("Empty.lv2");
    const auto emptyVst3 = folder.getChildFile ("Empty.vst3");
    const auto plainFile = folder.getChildFile ("Tandro.vst3.txt");
    ASSERT_TRUE (emptyLv2.createDirectory());
    ASSERT_TRUE (emptyVst3.createDirectory());
    ASSERT_TRUE (plainFile.replaceWithText ("not a plug-in"));

    const juce::File paths[] = {folder.getChildFile ("Missing.vst3"), emptyLv2, emptyVst3, plainFile, folder};

    for (const auto& path : paths)
    {
        // Declared per path, so an earlier message cannot satisfy the check.
        juce::String error;
        EXPECT_EQ (HostedPlugin::load (path, {}, error), nullptr) << path.getFullPathName();
        EXPECT_TRUE (error.isNotEmpty()) << path.getFullPathName();
    }

    // The folder has contents, which TemporaryFile's own single-file delete would not remove.
    folder.deleteRecursively();
}
