#include "editor/presets/PresetFile.h"
#include "engine/state/NumberText.h"

#include "engine/processor/ParameterIds.h"
#include "engine/state/GuardedXmlReader.h"

#include <cmath>
#include <cstring>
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
// The root is the only element a preset of ours has; a hand-written one may
// carry children beside the attributes, which are ignored, but no deeper.
constexpr int presetNestingDepth = 2;

float readValue (const juce::XmlElement& root, const PresetFile::Field& field)
{
    if (! root.hasAttribute (field.id))
        return field.fallback;

    const auto value = NumberText::withBoundedExponent (root.getStringAttribute (field.id)).getDoubleValue();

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

    return parseFileBytes (bytes);
}

std::optional<PresetFile::Values> PresetFile::parseFileBytes (const juce::MemoryBlock& bytes)
{
    const auto* data = static_cast<const juce::uint8*> (bytes.getData());
    const auto size = bytes.getSize();

    if (size == 0)
        return std::nullopt;

    const bool utf16 = size >= 2 && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (data) || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (data));

    // A NUL would end the text early and hide what follows from the checks;
    // no text file holds one.
    if (! utf16 && std::memchr (data, 0, size) != nullptr)
        return std::nullopt;

    // The framework's decoding looks at the byte just past the text when that
    // is a lone byte-order mark, so the text gets a terminator of its own.
    juce::MemoryBlock terminated (bytes);
    terminated.append ("\0\0", 2);
    return parse (juce::String::createStringFromData (terminated.getData(), (int) size));
}
