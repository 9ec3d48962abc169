#include "engine/state/GuardedXmlReader.h"

#include <vector>

namespace
{
using Pointer = juce::String::CharPointerType;

// The framework's own rule for the characters of tag and attribute names, so
// that a name ends here exactly where it ends for the framework's reader.
bool isNameChar (juce::juce_wchar c)
{
    if (c < 128)
        return juce::CharacterFunctions::isLetterOrDigit (static_cast<char> (c)) || c == '_' || c == '-' || c == ':' || c == '.';

    return juce::CharacterFunctions::isLetterOrDigit (c);
}

void skipWhitespace (Pointer& p)
{
    while (! p.isEmpty() && juce::CharacterFunctions::isWhitespace (*p))
        ++p;
}

// Reads a name; returns false when there is none.
bool readName (Pointer& p, Pointer& start, int& length)
{
    start = p;
    length = 0;

    while (! p.isEmpty() && isNameChar (*p))
    {
        ++p;
        ++length;
    }

    return length > 0;
}

bool sameName (Pointer a, int lengthA, Pointer b, int lengthB)
{
    if (lengthA != lengthB)
        return false;

    for (int i = 0; i < lengthA; ++i)
        if (a.getAndAdvance() != b.getAndAdvance())
            return false;

    return true;
}

struct OpenElement
{
    Pointer name;
    int length;
};

// Reads the attributes of an opening tag up to and including its end.
// Returns 1 for "/>", 2 for ">" and 0 for anything the strict form refuses.
int readRestOfTag (Pointer& p)
{
    for (;;)
    {
        skipWhitespace (p);

        if (p.isEmpty())
            return 0;

        if (*p == '/')
        {
            ++p;
            return *p == '>' ? (++p, 1) : 0;
        }

        if (*p == '>')
        {
            ++p;
            return 2;
        }

        auto name = p;
        int length;

        if (! readName (p, name, length))
            return 0;

        skipWhitespace (p);

        if (*p != '=')
            return 0;

        ++p;
        skipWhitespace (p);
        const auto quote = *p;

        if (quote != '"' && quote != '\'')
            return 0;

        // A raw '<' is not allowed in an attribute value; our writers escape it.
        for (++p;; ++p)
        {
            if (p.isEmpty() || *p == '<')
                return 0;

            if (*p == quote)
                break;
        }

        ++p;
    }
}
} // namespace

// One forward pass over a strict form of XML: an optional declaration, one
// root element, elements with quoted attributes, text without markup, closing
// tags that match. Whatever passes is read by the framework's parser into the
// same structure, so its recursion can never go deeper than counted here.
bool GuardedXmlReader::isAcceptable (const juce::String& text, int maxDepth)
{
    auto p = text.getCharPointer();

    skipWhitespace (p);

    if (juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII ("<?xml"), 5) == 0)
    {
        const auto end = juce::CharacterFunctions::find (p, juce::CharPointer_ASCII ("?>"));

        if (end.isEmpty())
            return false;

        for (; p != end; ++p)
            if (*p == '>')
                return false;

        p += 2;
        skipWhitespace (p);
    }

    std::vector<OpenElement> open;

    while (! p.isEmpty())
    {
        if (*p != '<')
        {
            // Text between elements; nothing may follow the root but blanks,
            // and the root itself must come first.
            if (open.empty())
                return false;

            ++p;
            continue;
        }

        ++p;

        if (*p == '/')
        {
            ++p;
            auto name = p;
            int length;

            if (open.empty() || ! readName (p, name, length) || ! sameName (name, length, open.back().name, open.back().length))
                return false;

            skipWhitespace (p);

            if (*p != '>')
                return false;

            ++p;
            open.pop_back();

            if (open.empty())
            {
                skipWhitespace (p);
                return p.isEmpty();
            }

            continue;
        }

        // Declarations, entities, comments, CDATA and processing instructions
        // are refused here: our writers produce none of them.
        auto name = p;
        int length;

        if (! readName (p, name, length))
            return false;

        const auto ending = readRestOfTag (p);

        if (ending == 0)
            return false;

        if (ending == 1)
        {
            if (open.empty())
            {
                skipWhitespace (p);
                return p.isEmpty();
            }

            continue;
        }

        if (static_cast<int> (open.size()) >= maxDepth)
            return false;

        open.push_back ({name, length});
    }

    return false;
}

std::unique_ptr<juce::XmlElement> GuardedXmlReader::parse (const juce::String& text, int maxDepth)
{
    if (! isAcceptable (text, maxDepth))
        return nullptr;

    return juce::parseXML (text);
}
