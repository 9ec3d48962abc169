#pragma once

#include <juce_core/juce_core.h>

/** The rules for a preset's name: which typed names a save accepts, and how
    the header label shows a long one. */
class PresetNames
{
public:
    /** Stands for the parameters' defaults; never the name of a file. */
    static constexpr const char* defaultSetting = "Default Setting";

    enum class Verdict
    {
        accepted,
        empty,
        reserved,
        notAFileName
    };

    struct Check
    {
        Verdict verdict;
        /** For notAFileName: one short sentence saying why. */
        juce::String reason;
    };

    /** Judges a name as typed, after white space is trimmed from both ends:
        empty; the reserved name (case counts: "default setting" is an ordinary
        name); or not a single file name inside the presets folder, which is a
        name holding a path separator (/ or \, so that presets stay portable
        between systems) or a control character, "." or "..", or a name too
        long for the file system to take beside its temporary sibling. */
    static Check check (const juce::String& trimmedName);

    /** Longest accepted name in UTF-8 bytes: a file name may have 255 bytes,
        and the safe write first writes "<name>_temp<8 hex digits>.xml" (with
        a digit more when that exists) beside the target. */
    static constexpr int maxNameBytes = 255 - 24;

    /** What the header label shows: the whole name up to 18 code points,
        else its first 18 followed by "...". */
    static juce::String shortenForLabel (const juce::String& name);

    static constexpr int labelCodePoints = 18;
};
