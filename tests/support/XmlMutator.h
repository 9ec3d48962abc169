#pragma once

#include <juce_core/juce_core.h>

#include <cstring>
#include <iterator>
#include <optional>

/** Random damage to XML text for the fuzz tests of every reader of outside
    XML (presets, saved states, the guard itself): byte flips, cuts, removed
    and repeated runs, and tokens that steer the damage towards what the guard
    and the framework's parser decide on, hostile comment and document-type
    forms included. */
namespace XmlMutator
{
inline const juce::String hugeComment = "<!--" + juce::String::repeatedString ("<a>-- ", 20000) + "-->";

inline const char* const tokens[] = {
    "<", ">", "/>", "</", "<!", "<?", "?>", "\"", "'", "=", "&", ";", "&x", "&#1", "&#x", "&amp;", "&#0;", "&#x110000;", "<!DOCTYPE x [<!ENTITY a \"b\">]>", "<!DOCTYPE TandroPreset>", "<!DOCTYPE Tandro SYSTEM \"/dev/zero\">", "<!DOCTYPE ", "<!ENTITY a \"<b/>\">", "<!ELEMENT a EMPTY>", "[", "]", "<!--", "-->", "--", "->", "<!---->", "<!-- -- -->", "<!-- < -->", "<!-- <a><a><a> -->", "<!-- </TandroPreset> -->", hugeComment.toRawUTF8(), "<a></a>", "<a/>", "<a>", "</a>", "<![CDATA[", "]]>", "nan", "-inf", "1e39", "TandroPreset", "Tandro", "frequency=\"", "\r\n", "\0", "\xff", "\xef\xbb\xbf", "\xff\xfe", "<TandroPreset>", "&#99999999999;", "1e4294967297", "\xc3"};

inline const char* randomToken (juce::Random& random)
{
    return tokens[random.nextInt ((int) std::size (tokens))];
}

inline void insertToken (juce::MemoryBlock& bytes, juce::Random& random, size_t at)
{
    const auto* token = randomToken (random);
    bytes.insert (token, juce::jmax ((size_t) 1, strlen (token)), at);
}

/** One to four edits of the text's UTF-8 bytes. */
inline juce::MemoryBlock mutate (const juce::String& text, juce::Random& random)
{
    juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
    const int steps = 1 + random.nextInt (4);

    for (int s = 0; s < steps; ++s)
    {
        const auto size = (int) bytes.getSize();
        const auto at = size == 0 ? 0 : random.nextInt (size);

        switch (random.nextInt (5))
        {
            case 0: // flip a byte
                if (size > 0)
                    bytes[(size_t) at] = (char) random.nextInt (256);
                break;
            case 1: // cut the rest off
                bytes.setSize ((size_t) at);
                break;
            case 2: // remove a run
                if (size > 0)
                    bytes.removeSection ((size_t) at, (size_t) random.nextInt (juce::jmin (16, size - at) + 1));
                break;
            case 3:
                insertToken (bytes, random, (size_t) at);
                break;
            default: // repeat a run
                if (size > 0)
                {
                    const juce::MemoryBlock run (bytes.begin() + at, (size_t) juce::jmin (32, size - at));
                    bytes.insert (run.getData(), run.getSize(), (size_t) at);
                }
                break;
        }
    }

    return bytes;
}

/** Up to 40 runs of tokens and random bytes. */
inline juce::MemoryBlock randomBytes (juce::Random& random)
{
    juce::MemoryBlock bytes;
    const int runs = random.nextInt (40);

    for (int i = 0; i < runs; ++i)
    {
        if (random.nextBool())
        {
            insertToken (bytes, random, bytes.getSize());
        }
        else
        {
            const auto byte = (char) random.nextInt (256);
            bytes.append (&byte, 1);
        }
    }

    return bytes;
}

/** The bytes as text, or nothing when they are not valid UTF-8 (which the
    readers refuse before any XML is looked at). */
inline std::optional<juce::String> textOf (const juce::MemoryBlock& bytes)
{
    const auto* data = static_cast<const char*> (bytes.getData());

    if (! juce::CharPointer_UTF8::isValidString (data, (int) bytes.getSize()))
        return std::nullopt;

    return juce::String::fromUTF8 (data, (int) bytes.getSize());
}
} // namespace XmlMutator
