#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <optional>

/** The preset file: one "TandroPreset" element whose six attributes hold the
    plain values of the six user parameters, in a fixed order.

    Writing goes through the framework's XML writer in its default text format
    (declaration, CR LF line ends, attributes wrapped after 60 characters) and
    its safe write, so a preset is byte for byte what that writer makes of the
    values. Reading goes through the one guarded XML reader and tolerates any
    layout. Message thread; allocates; no state. */
class PresetFile
{
public:
    /** One attribute of the file: the parameter ID it is named after and the
        value read when the attribute is missing or not a finite number. */
    struct Field
    {
        const char* id;
        float fallback;
    };

    static constexpr int numFields = 6;

    /** The attributes in file order, which is also the order in which a load
        sets the parameters. The fallbacks of frequency (300) and threshold
        (0.5) differ from the parameters' defaults on purpose: files without
        them have always loaded that way. */
    static const std::array<Field, numFields> fields;

    /** Plain parameter values in the order of fields. */
    using Values = std::array<float, numFields>;

    static constexpr const char* rootTag = "TandroPreset";

    /** Presets are a few hundred bytes; anything far beyond that is not one
        and is refused unread, whatever its file system size claims. */
    static constexpr int maxFileBytes = 1 << 20;

    /** The element as written: each float widened to double and turned into
        text by the framework's rule for double attributes. */
    static std::unique_ptr<juce::XmlElement> toXml (const Values&);

    /** The exact text a write puts into the file. */
    static juce::String toText (const Values&);

    /** Writes through a temporary file beside the target that replaces it once
        complete; false when any step failed (the target is then untouched). */
    static bool write (const Values&, const juce::File& target);

    /** The values of a preset document, or nothing when the text is refused
        by the guarded reader, is not XML or has another root tag (compared
        without regard to case). Missing and non-finite attributes give their
        fallbacks; text that does not start with a number reads as 0. Values
        are not clamped: the parameters do that. */
    static std::optional<Values> parse (const juce::String& text);

    /** parse() of a file's bytes, read as UTF-8 (with or without its
        byte-order mark), as UTF-16 with one, or else as Windows-1252; nothing
        for bytes that hold a NUL outside UTF-16, which no text file does. */
    static std::optional<Values> parseFileBytes (const juce::MemoryBlock&);

    /** parseFileBytes() of the file; nothing when the file is not a regular
        file, cannot be read or is larger than maxFileBytes. */
    static std::optional<Values> read (const juce::File&);
};
