#include "engine/processor/PluginProcessor.h"

#include "engine/processor/ParameterIds.h"

namespace
{
constexpr int stateHeaderBytes = 8;

// The framework's binary wrapper reads its text with String::fromUTF8,
// which asserts on malformed UTF-8 and, on a multi-byte sequence cut off
// by the end of the data, reads past it. Host data is untrusted, so such
// text is refused up front, before the framework touches it.
bool holdsValidStateText (const void* data, int sizeInBytes)
{
    if (sizeInBytes <= stateHeaderBytes)
        return true; // refused by the framework's own checks

    const auto storedLength = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));

    if (storedLength <= 0)
        return true;

    const auto* text = static_cast<const char*> (data) + stateHeaderBytes;
    return juce::CharPointer_UTF8::isValidString (text, juce::jmin (storedLength, sizeInBytes - stateHeaderBytes));
}

std::unique_ptr<juce::AudioParameterFloat> makeFloat (const char* id, const char* name, juce::NormalisableRange<float> range, float defaultValue)
{
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID {id, 0}, name, range, defaultValue);
}

std::unique_ptr<juce::AudioParameterBool> makeBool (const char* id, const char* name)
{
    return std::make_unique<juce::AudioParameterBool> (juce::ParameterID {id, 0}, name, false);
}
} // namespace

Tandro_Beta3AudioProcessor::Tandro_Beta3AudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , apvts (*this, &undoManager, "Tandro", createParameterLayout())
{
    frequencyParam = apvts.getRawParameterValue (ParameterIds::frequency);
    chnlParam = apvts.getRawParameterValue (ParameterIds::chnl);
    bandSelectParam = apvts.getRawParameterValue (ParameterIds::bandSelect);
    monoListenParam = apvts.getRawParameterValue (ParameterIds::monoListen);
    corrThresholdParam = apvts.getRawParameterValue (ParameterIds::corrThreshold);
    allPassQParam = apvts.getRawParameterValue (ParameterIds::allPassQ);
    bpassdelayParam = apvts.getRawParameterValue (ParameterIds::bpassdelay);

    // The latency is a constant. Hosts that ask for it before activating the
    // plug-in (JUCE's own VST3 host does) would otherwise see 0 and then get a
    // latency-change restart from the plug-in's message thread.
    setLatencySamples (latencySamples);
}

juce::AudioProcessorValueTreeState::ParameterLayout Tandro_Beta3AudioProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (makeFloat (ParameterIds::frequency, ParameterNames::frequency, {20.0f, 500.0f, 0.1f, 0.3f}, 80.0f),
                makeFloat (ParameterIds::allPassQ, ParameterNames::allPassQ, {0.3f, 10.0f, 0.01f, 0.5f}, 0.707f),
                makeBool (ParameterIds::chnl, ParameterNames::chnl),
                makeBool (ParameterIds::bandSelect, ParameterNames::bandSelect),
                makeBool (ParameterIds::monoListen, ParameterNames::monoListen),
                makeFloat (ParameterIds::corrThreshold, ParameterNames::corrThreshold, {0.0f, 1.0f, 0.01f, 1.0f}, 1.0f),
                makeBool (ParameterIds::bpassdelay, ParameterNames::bpassdelay));
    return layout;
}

bool Tandro_Beta3AudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    return output == juce::AudioChannelSet::stereo() && layouts.getMainInputChannelSet() == output;
}

void Tandro_Beta3AudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = apvts.copyState();

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void Tandro_Beta3AudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || ! holdsValidStateText (data, sizeInBytes))
        return;

    const auto xml = getXmlFromBinary (data, sizeInBytes);

    // The same case-blind comparison as XmlElement::hasTagName, without its
    // debug assertion on a tag that differs only in case.
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (apvts.state.getType().toString()))
        return;

    auto restored = juce::ValueTree::fromXml (*xml);
    appendMissingParameters (restored);
    apvts.replaceState (restored);
}

// The framework's tree would reset a parameter that the restored text does not
// name to its default and append its child without a value. Completing the
// tree first keeps the parameter's current value and saves it again.
void Tandro_Beta3AudioProcessor::appendMissingParameters (juce::ValueTree& restored)
{
    static const juce::Identifier idProperty ("id"), valueProperty ("value"), parameterType ("PARAM");

    juce::StringArray ids;
    for (auto* parameter : getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            ids.add (withId->paramID);
    ids.sort (false);

    for (const auto& id : ids)
    {
        if (restored.getChildWithProperty (idProperty, id).isValid())
            continue;

        juce::ValueTree child (parameterType);
        child.setProperty (idProperty, id, nullptr);
        child.setProperty (valueProperty, apvts.getRawParameterValue (id)->load(), nullptr);
        restored.appendChild (child, nullptr);
    }
}
