#include "engine/processor/PluginProcessor.h"

#include "engine/processor/Lv2ValueAnnouncement.h"
#include "engine/processor/ParameterIds.h"
#include "engine/state/NumberText.h"
#include "engine/state/StateBlock.h"

namespace
{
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
    stateTemplate.reset (apvts.state, apvts);

    for (auto& chain : monitorLowPass)
    {
        chain.get<0>().coefficients = monitorCoefficients;
        chain.get<1>().coefficients = monitorCoefficients;
    }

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
    // Built from the parameters' atomic values, not from the live tree: a
    // host may save on any thread, and the tree belongs to the message
    // thread's undo history (pending values reach it through the tree's timer).
    const juce::ScopedLock lock (stateLock);
    auto state = stateTemplate.withCurrentValues();
    replaceNonFiniteValues (state);

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void Tandro_Beta3AudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Host data is untrusted: the guarded reader refuses entity declarations,
    // nesting deeper than the format's and a document that is not complete,
    // so such a block changes nothing, like any other bad block.
    const auto xml = StateBlock::readXml (data, sizeInBytes);

    // The same case-blind comparison as XmlElement::hasTagName, without its
    // debug assertion on a tag that differs only in case.
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (apvts.state.getType().toString()))
        return;

    auto restored = juce::ValueTree::fromXml (*xml);
    replaceNonFiniteValues (restored);
    appendMissingParameters (restored);

    // The template is copied before the tree takes the restored tree and
    // shares it with the message thread.
    const juce::ScopedLock lock (stateLock);
    stateTemplate.reset (restored, apvts);
    apvts.replaceState (restored);
    announceParameterValuesToLv2Host (*this);
}

namespace
{
// Read as the parameter tree reads a restored value: the text as a double,
// then narrowed to single precision.
bool holdsFiniteValue (const juce::ValueTree& child)
{
    static const juce::Identifier valueProperty ("value");
    const auto value = static_cast<double> (child[valueProperty]);
    return std::isfinite (value) && std::abs (value) <= static_cast<double> (std::numeric_limits<float>::max());
}
} // namespace

// The parameter's plain value, or its default while the value is not finite
// (a host can set a NaN through the normalised value).
float Tandro_Beta3AudioProcessor::finitePlainValue (const juce::String& id)
{
    const auto value = apvts.getRawParameterValue (id)->load();

    if (std::isfinite (value))
        return value;

    auto* parameter = apvts.getParameter (id);
    return parameter->convertFrom0to1 (parameter->getDefaultValue());
}

// A value that is not a finite single-precision number ("nan", "inf", 1e39)
// counts as missing: the parameter keeps its current value, which the child
// then holds, so nothing non-finite reaches the engine or is saved again.
// On saving, the same check keeps a host's NaN out of the stored text.
void Tandro_Beta3AudioProcessor::replaceNonFiniteValues (juce::ValueTree& tree)
{
    static const juce::Identifier idProperty ("id"), valueProperty ("value");

    for (auto child : tree)
    {
        const auto id = child[idProperty].toString();

        if (! child.hasProperty (valueProperty) || apvts.getParameter (id) == nullptr)
            continue;

        const auto text = child[valueProperty].toString();
        const auto bounded = NumberText::withBoundedExponent (text);

        if (bounded != text)
            child.setProperty (valueProperty, bounded, nullptr);

        if (! holdsFiniteValue (child))
            child.setProperty (valueProperty, finitePlainValue (id), nullptr);
    }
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
        child.setProperty (valueProperty, finitePlainValue (id), nullptr);
        restored.appendChild (child, nullptr);
    }
}
