/*
 * Loads a plug-in from a bundle on disk and wraps its instance for the rest of the host. load()
 * picks the format by file extension, scans the bundle for descriptions, creates an instance from
 * the first one and then insists on stereo buses. The parameter methods share one filtered list,
 * so names, lookup and setting agree on which parameters exist. Nothing here prepares the plug-in
 * for playback.
 */
#include "tools/host/HostedPlugin.h"

HostedPlugin::HostedPlugin (Settings s)
    : settings (s)
{
}

std::unique_ptr<HostedPlugin> HostedPlugin::load (const juce::File& bundle, Settings settings, juce::String& error)
{
    // The constructor is private, which rules out make_unique. Each early return below destroys
    // this half-built object along with what it has collected.
    std::unique_ptr<HostedPlugin> hosted (new HostedPlugin (settings));
    juce::OwnedArray<juce::PluginDescription> descriptions;

    if (! bundle.isDirectory())
    {
        error = "no such bundle: " + bundle.getFullPathName();
        return {};
    }

    if (bundle.hasFileExtension ("vst3"))
    {
        // JUCE's VST3 scan asserts on a bundle without a binary; refuse it first.
        const auto binaries = bundle.getChildFile ("Contents").findChildFiles (juce::File::findFiles, true, bundle.getFileNameWithoutExtension() + ".so");

        if (binaries.isEmpty())
        {
            error = "not a VST3 bundle (no Contents/<arch>-linux/" + bundle.getFileNameWithoutExtension() + ".so): " + bundle.getFullPathName();
            return {};
        }

        auto format = std::make_unique<juce::VST3PluginFormat>();
        format->findAllTypesForFile (descriptions, bundle.getFullPathName());
        // The manager takes ownership of the format and needs it to create the instance below, so
        // the scan has to use the pointer before it is released.
        hosted->formatManager.addFormat (format.release());
    }
    else if (bundle.hasFileExtension ("lv2"))
    {
        // Kept in the result and not in a local, so that the link folder lasts as long as the
        // instance.
        hosted->lv2Bundle = std::make_unique<Lv2BundleLoader>();
        auto format = Lv2BundleLoader::createFormat();

        for (const auto& uri : hosted->lv2Bundle->loadBundle (*format, bundle, error))
            format->findAllTypesForFile (descriptions, uri);

        hosted->formatManager.addFormat (format.release());
    }
    else
    {
        error = "not a .vst3 or .lv2 bundle: " + bundle.getFullPathName();
        return {};
    }

    if (descriptions.isEmpty())
    {
        // loadBundle may already have given a more precise reason; keep it.
        if (error.isEmpty())
            error = "no plug-in found in " + bundle.getFullPathName();

        return {};
    }

    hosted->instance = hosted->formatManager.createPluginInstance (*descriptions.getFirst(),
                                                                   settings.sampleRate,
                                                                   settings.blockSize,
                                                                   error);

    if (hosted->instance == nullptr || ! hosted->useStereoLayout (error))
        return {};

    return hosted;
}

bool HostedPlugin::useStereoLayout (juce::String& error)
{
    juce::AudioProcessor::BusesLayout stereo;
    stereo.inputBuses.add (juce::AudioChannelSet::stereo());
    stereo.outputBuses.add (juce::AudioChannelSet::stereo());

    // Asks for a change only if the layout differs. The comparison covers the number of buses too:
    // one input and one output, both stereo.
    if (instance->getBusesLayout() == stereo || instance->setBusesLayout (stereo))
        return true;

    error = "the plug-in does not accept stereo in and stereo out";
    return false;
}

juce::String HostedPlugin::getFormatName() const
{
    return instance->getPluginDescription().pluginFormatName;
}

int HostedPlugin::getLatencySamples() const
{
    return instance->getLatencySamples();
}

juce::Array<juce::AudioProcessorParameter*> HostedPlugin::getParameters() const
{
    juce::Array<juce::AudioProcessorParameter*> own;
    const auto* hostBypass = instance->getBypassParameter();

    // Compares by pointer, not by name, so a plug-in's own parameter called "Bypass" stays in the
    // list. With no host bypass the pointer is null and nothing is dropped. Positions in this list
    // can differ from those in the instance's full list.
    for (auto* parameter : instance->getParameters())
        if (parameter != hostBypass)
            own.add (parameter);

    return own;
}

juce::StringArray HostedPlugin::getParameterNames() const
{
    juce::StringArray names;

    for (const auto* parameter : getParameters())
        names.add (parameter->getName (1024));

    return names;
}

juce::AudioProcessorParameter* HostedPlugin::findParameter (const juce::String& name) const
{
    for (auto* parameter : getParameters())
        if (parameter->getName (1024) == name)
            return parameter;

    return nullptr;
}

bool HostedPlugin::setParameterFromText (const juce::String& name, const juce::String& text)
{
    auto* parameter = findParameter (name);

    if (parameter == nullptr)
        return false;

    parameter->beginChangeGesture();
    // getValueForText yields the normalised value from 0 to 1 that setValueNotifyingHost expects.
    // The gesture calls must stay paired around it.
    parameter->setValueNotifyingHost (parameter->getValueForText (text));
    parameter->endChangeGesture();
    return true;
}

juce::MemoryBlock HostedPlugin::saveState()
{
    juce::MemoryBlock state;
    instance->getStateInformation (state);
    return state;
}

void HostedPlugin::restoreState (const juce::MemoryBlock& state)
{
    instance->setStateInformation (state.getData(), (int) state.getSize());
}
