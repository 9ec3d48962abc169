#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Makes one LV2 bundle, given by its path, loadable through JUCE's LV2 hosting.

    JUCE's LV2 format knows plug-ins only by URI and loads whole folders of
    bundles, starting with the user's and the system's LV2 folders. An installed
    copy of the same plug-in would then shadow the bundle asked for (lilv keeps
    the first bundle it sees for a URI). So the format is built without the
    user's folder, the bundle is loaded from a private folder that holds a link
    to it alone, and its URIs are the ones that this load added.

    The private folder must outlive every instance created from the bundle:
    lilv resolves the plug-in's binary through it. Message thread only.
*/
class Lv2BundleLoader
{
public:
    Lv2BundleLoader();
    ~Lv2BundleLoader();

    /** A new LV2 format that has not looked at the user's ~/.lv2 folder. */
    static std::unique_ptr<juce::LV2PluginFormat> createFormat();

    /** Loads the bundle into the format and returns the URIs of its plug-ins;
        an empty list with error set when it is not a bundle, or when the format
        already knew every plug-in in it (a system-wide copy shadows it). */
    juce::StringArray loadBundle (juce::LV2PluginFormat& format, const juce::File& bundle, juce::String& error);

private:
    juce::File linkFolder;

    JUCE_DECLARE_NON_COPYABLE (Lv2BundleLoader)
};
