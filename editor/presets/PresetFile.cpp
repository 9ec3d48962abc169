#include "editor/presets/PresetFile.h"

#include "engine/processor/ParameterIds.h"
#include "engine/state/GuardedXmlReader.h"

#include <cmath>
#include <filesystem>
#include <limits>

const std::array<PresetFile::Field, PresetFile::numFields> PresetFile::fields {{
    {ParameterIds::frequency, 300.0f},
    {ParameterIds::allPassQ, 0.707f},
    {ParameterIds::chnl, 0.0f},
    {ParameterIds::bandSelect, 0.0f},
    {ParameterIds::monoListen, 0.0f},
    {ParameterIds::corrThreshold, 0.5f},
}};

namespace
{
// The root is the only element a preset has.
constexpr int presetNestingDepth = 1;

float readValue (const juce::XmlElement& root, const PresetFile::Field& field)
{
    if (! root.hasAttribute (field.id))
        return field.fallback;

    const auto value = root.getDoubleAttribute (field.id);

    // "nan" and "inf" are numbers to the framework's reader; a preset never
    // holds them, so they count as absent. A finite value beyond float's range
    // is narrowed to float's largest, which the parameter then clamps.
    if (! std::isfinite (value))
        return field.fallback;

    constexpr auto largest = (double) std::numeric_limits<float>::max();
    return (float) juce::jlimit (-largest, largest, value);
}
} // namespace

std::unique_ptr<juce::XmlElement> PresetFile::toXml (const Values& values)
{
    auto root = std::make_unique<juce::XmlElement> (rootTag);

    for (size_t i = 0; i < fields.size(); ++i)
        root->setAttribute (fields[i].id, (double) values[i]);

    return root;
}

juce::String PresetFile::toText (const Values& values)
{
    return toXml (values)->toString (juce::XmlElement::TextFormat());
}

bool PresetFile::write (const Values& values, const juce::File& target)
{
    return toXml (values)->writeTo (target, juce::XmlElement::TextFormat());
}

std::optional<PresetFile::Values> PresetFile::parse (const juce::String& text)
{
    const auto root = GuardedXmlReader::parse (text, presetNestingDepth);

    if (root == nullptr || ! root->getTagName().equalsIgnoreCase (rootTag))
        return std::nullopt;

    Values values {};

    for (size_t i = 0; i < fields.size(); ++i)
        values[i] = readValue (*root, fields[i]);

    return values;
}

std::optional<PresetFile::Values> PresetFile::read (const juce::File& file)
{
    // A device or a pipe named like a preset would never end, or never start.
    std::error_code error;

    if (! std::filesystem::is_regular_file (file.getFullPathName().toStdString(), error))
        return std::nullopt;

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return std::nullopt;

    juce::MemoryBlock bytes;

    if (in.readIntoMemoryBlock (bytes, maxFileBytes + 1) > (size_t) maxFileBytes)
        return std::nullopt;

    // The same decoding the framework's own file reader applies: UTF-8, with or
    // without its byte-order mark, or UTF-16 with one.
    juce::MemoryInputStream text (bytes, false);
    return parse (text.readEntireStreamAsString());
}
