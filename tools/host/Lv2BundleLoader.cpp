/*
 * Isolates a single LV2 bundle behind a temporary folder holding a symbolic link, and finds its
 * plug-ins by comparing what the format knows before and after that folder gains the link.
 * createFormat() comes first, with HOME redirected while the format is constructed; loadBundle()
 * then works on that format.
 */
#include "tools/host/Lv2BundleLoader.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace
{
juce::File makeUniqueTemporaryFolder (const juce::String& prefix)
{
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getNonexistentChildFile (prefix + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()), {}, false);
    folder.createDirectory();
    return folder;
}

/** Points HOME at an empty folder for its lifetime; JUCE expands "~" from HOME. */
class ScopedEmptyHome
{
public:
    ScopedEmptyHome()
        : folder (makeUniqueTemporaryFolder ("tandro-home-"))
    {
        // Copied into a string because setenv may invalidate the pointer from getenv. If HOME was
        // not set, previous stays empty and the destructor unsets it again.
        if (const auto* home = std::getenv ("HOME"))
            previous = std::string (home);

        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedEmptyHome()
    {
        if (previous.has_value())
            ::setenv ("HOME", previous->c_str(), 1);
        else
            ::unsetenv ("HOME");

        folder.deleteRecursively();
    }

private:
    juce::File folder;
    std::optional<std::string> previous;

    JUCE_DECLARE_NON_COPYABLE (ScopedEmptyHome)
};
} // namespace

Lv2BundleLoader::Lv2BundleLoader()
    : linkFolder (makeUniqueTemporaryFolder ("tandro-lv2-"))
{
}

Lv2BundleLoader::~Lv2BundleLoader()
{
    // Deletes the link, never what it points to.
    linkFolder.deleteRecursively (false);
}

std::unique_ptr<juce::LV2PluginFormat> Lv2BundleLoader::createFormat()
{
    // Must stay alive while the format's constructor runs; HOME is restored once the return value
    // has been built.
    const ScopedEmptyHome emptyHome;
    return std::make_unique<juce::LV2PluginFormat>();
}

juce::StringArray Lv2BundleLoader::loadBundle (juce::LV2PluginFormat& format, const juce::File& bundle, juce::String& error)
{
    if (! bundle.getChildFile ("manifest.ttl").existsAsFile())
    {
        error = "not an LV2 bundle (no manifest.ttl): " + bundle.getFullPathName();
        return {};
    }

    const juce::FileSearchPath privatePath (linkFolder.getFullPathName());
    // Taken before the link exists. If the format knows A here and A and B afterwards, the result
    // is B alone. Loading the same bundle again into the same format therefore adds nothing and
    // ends in the error below.
    const auto known = format.searchPathsForPlugins (privatePath, false);

    const auto link = linkFolder.getChildFile (bundle.getFileName());

    // Creates the link at the given path, pointing to the bundle; true replaces an earlier link of
    // that name.
    if (! bundle.createSymbolicLink (link, true))
    {
        error = "cannot link the bundle into " + linkFolder.getFullPathName();
        return {};
    }

    juce::StringArray added;

    for (const auto& uri : format.searchPathsForPlugins (privatePath, false))
        if (! known.contains (uri))
            added.add (uri);

    if (added.isEmpty())
        error = "no new LV2 plug-in in " + bundle.getFullPathName()
                + " (a copy installed in a system LV2 folder may shadow it)";

    return added;
}
