#pragma once

#include "tools/host/Lv2BundleLoader.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** A plug-in loaded by path from a VST3 or LV2 bundle through JUCE's own
    plug-in hosting, with stereo in and stereo out.

    Created and used on the message thread (a juce::ScopedJuceInitialiser_GUI
    must exist); loading is synchronous. Parameters are those the plug-in
    declares; the bypass that a plug-in wrapper adds for hosts is kept apart.
*/
class HostedPlugin
{
public:
    struct Settings
    {
        double sampleRate = 48000.0;
        int blockSize = 512;
    };

    /** Loads the first plug-in of the bundle (".vst3" or ".lv2" folder); null,
        with error set, when the bundle holds no loadable stereo plug-in. */
    static std::unique_ptr<HostedPlugin> load (const juce::File& bundle, Settings settings, juce::String& error);

    juce::AudioPluginInstance& getInstance() noexcept { return *instance; }
    const Settings& getSettings() const noexcept { return settings; }

    /** "VST3" or "LV2". */
    juce::String getFormatName() const;

    /** The latency the plug-in reports, in samples; meaningful once prepared. */
    int getLatencySamples() const;

    /** The plug-in's own parameters in index order, without the host bypass. */
    juce::Array<juce::AudioProcessorParameter*> getParameters() const;
    juce::StringArray getParameterNames() const;

    /** The first of the plug-in's own parameters with this name, or null. */
    juce::AudioProcessorParameter* findParameter (const juce::String& name) const;

    /** Sets a parameter from its value text as the plug-in parses it (for
        example "120" for 120 Hz); false when no parameter has that name. */
    bool setParameterFromText (const juce::String& name, const juce::String& text);

    /** The state as the host would store it in a project. */
    juce::MemoryBlock saveState();
    void restoreState (const juce::MemoryBlock& state);

private:
    explicit HostedPlugin (Settings);

    bool useStereoLayout (juce::String& error);

    Settings settings;
    // Declared in this order so that the instance goes first, then the formats
    // it came from, then the LV2 link folder through which its binary was found.
    std::unique_ptr<Lv2BundleLoader> lv2Bundle;
    juce::AudioPluginFormatManager formatManager;
    std::unique_ptr<juce::AudioPluginInstance> instance;

    JUCE_DECLARE_NON_COPYABLE (HostedPlugin)
};
