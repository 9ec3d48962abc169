#include "engine/state/GuardedXmlReader.h"

namespace
{
// Skips a quoted attribute value or any other character up to the tag's end;
// returns the position of the closing '>' or the end when there is none.
juce::String::CharPointerType findTagEnd (juce::String::CharPointerType p)
{
    juce::juce_wchar quote = 0;

    for (; ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (quote != 0)
        {
            if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
        {
            quote = c;
        }
        else if (c == '>')
        {
            return p;
        }
    }

    return p;
}
} // namespace

bool GuardedXmlReader::isAcceptable (const juce::String& text, int maxDepth)
{
    int depth = 0;
    bool rootSeen = false, rootClosed = false;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        if (*p != '<')
        {
            // Only white space may follow the root; text before it is the
            // framework's business (it skips a byte-order mark and blanks).
            if (rootClosed && ! juce::CharacterFunctions::isWhitespace (*p))
                return false;

            continue;
        }

        auto next = p + 1;

        if (*next == '!')
            return false;

        if (*next == '?')
        {
            if (rootSeen)
                return false;

            const auto end = juce::CharacterFunctions::find (next, juce::CharPointer_ASCII ("?>"));

            if (end.isEmpty())
                return false;

            p = end + 1;
            continue;
        }

        const auto end = findTagEnd (next);

        if (end.isEmpty())
            return false;

        if (*next == '/')
        {
            if (--depth < 0)
                return false;

            rootClosed = (depth == 0);
        }
        else
        {
            if (rootClosed)
                return false;

            rootSeen = true;

            if (*(end - 1) == '/')
                rootClosed = (depth == 0);
            else if (++depth > maxDepth)
                return false;
        }

        p = end;
    }

    return rootClosed;
}

std::unique_ptr<juce::XmlElement> GuardedXmlReader::parse (const juce::String& text, int maxDepth)
{
    if (! isAcceptable (text, maxDepth))
        return nullptr;

    return juce::parseXML (text);
}
