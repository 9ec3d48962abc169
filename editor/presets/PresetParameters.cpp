/*
 * Copies values between the parameter tree and a preset's array by walking PresetFile::fields, so
 * an index means the same parameter both ways; an ID the tree does not know is skipped.
 */
#include "editor/presets/PresetParameters.h"

PresetFile::Values PresetParameters::capture (juce::AudioProcessorValueTreeState& apvts)
{
    // Zeroed first, so a skipped parameter is captured as 0, not as its field's fallback.
    PresetFile::Values values {};

    for (size_t i = 0; i < PresetFile::fields.size(); ++i)
        if (auto* raw = apvts.getRawParameterValue (PresetFile::fields[i].id))
            values[i] = raw->load();

    return values;
}

void PresetParameters::apply (juce::AudioProcessorValueTreeState& apvts, const PresetFile::Values& values)
{
    for (size_t i = 0; i < PresetFile::fields.size(); ++i)
        if (auto* parameter = apvts.getParameter (PresetFile::fields[i].id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (values[i]));
}

void PresetParameters::restoreDefaults (juce::AudioProcessorValueTreeState& apvts)
{
    // Defaults come already normalised from the parameter; field.fallback plays no part here.
    for (const auto& field : PresetFile::fields)
        if (auto* parameter = apvts.getParameter (field.id))
            parameter->setValueNotifyingHost (parameter->getDefaultValue());
}
