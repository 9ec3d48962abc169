/*
 * Puts a typed name through a chain of tests in which the first failure decides the verdict, and
 * cuts long names for display; only notAFileName verdicts carry a reason to show.
 */
#include "editor/presets/PresetNames.h"

namespace
{
bool isControlCharacter (juce::juce_wchar c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029;
}
} // namespace

PresetNames::Check PresetNames::check (const juce::String& trimmedName)
{
    if (trimmedName.isEmpty())
        return {Verdict::empty, {}};

    if (trimmedName == defaultSetting)
        return {Verdict::reserved, {}};

    if (trimmedName.containsAnyOf ("/\\"))
        return {Verdict::notAFileName, "A name cannot contain / or \\."};

    for (auto p = trimmedName.getCharPointer(); ! p.isEmpty(); ++p)
        if (isControlCharacter (*p))
            return {Verdict::notAFileName, "A name cannot contain line breaks or control characters."};

    if (trimmedName == "." || trimmedName == "..")
        return {Verdict::notAFileName, "A name cannot be \".\" or \"..\"."};

    // Bytes count here, not characters: 115 two-byte letters make 230 bytes and pass the limit of
    // 231, while 116 make 232 and fail.
    if ((int) trimmedName.getNumBytesAsUTF8() > maxNameBytes)
        return {Verdict::notAFileName, "The name is too long."};

    return {Verdict::accepted, {}};
}

juce::String PresetNames::shortenForLabel (const juce::String& name)
{
    // String::length counts code points, whatever their UTF-8 length.
    if (name.length() <= labelCodePoints)
        return name;

    // The dots come on top of the limit, so 19 code points become 21.
    return name.substring (0, labelCodePoints) + "...";
}
