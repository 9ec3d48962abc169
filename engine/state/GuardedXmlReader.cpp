#include "engine/state/GuardedXmlReader.h"

#include <string_view>
#include <unordered_set>
#include <vector>

namespace
{
using Pointer = juce::String::CharPointerType;

// More attributes on one element than any of our formats writes by far.
constexpr int maxAttributes = 64;

// More distinct tag and attribute names than any of our formats uses by far.
// The framework keeps every name it reads in one sorted pool and inserts each
// new one with a move of those after it, so a few megabytes of distinct names
// would take seconds to read (and tens of megabytes, minutes).
constexpr size_t maxDistinctNames = 1024;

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

class Scanner
{
public:
    explicit Scanner (Pointer start)
        : p (start)
    {
    }

    bool accepts (int maxDepth)
    {
        skipWhitespace (p);

        if (startsWith ("<?xml") && ! skipDeclaration())
            return false;

        if (! skipCommentsAndWhitespace())
            return false;

        if (startsWith ("<!DOCTYPE") && ! (skipDoctype() && skipCommentsAndWhitespace()))
            return false;

        std::vector<std::string_view> open;

        while (! p.isEmpty())
        {
            if (*p != '<')
            {
                // Text between elements. The root must come first.
                if (open.empty() || (*p == '&' && ! skipReference()))
                    return false;

                ++p;
                continue;
            }

            if (startsWith ("<!--"))
            {
                if (open.empty() || ! skipComment())
                    return false;

                continue;
            }

            ++p;

            if (*p == '/')
            {
                ++p;

                if (open.empty() || readName() != open.back())
                    return false;

                skipWhitespace (p);

                if (*p != '>')
                    return false;

                ++p;
                open.pop_back();

                if (open.empty())
                    return onlyCommentsAndWhitespaceLeft();

                continue;
            }

            // Markup declarations, CDATA and processing instructions end up
            // here with no name: our writers produce none.
            const auto name = readName();

            if (name.empty() || ! noteName (name))
                return false;

            // An element counts as a level whether it is written <a/> or
            // <a></a>: the framework's reader treats both alike.
            if (static_cast<int> (open.size()) >= maxDepth)
                return false;

            const auto ending = readRestOfTag();

            if (ending == Ending::refused)
                return false;

            if (ending == Ending::empty)
            {
                if (open.empty())
                    return onlyCommentsAndWhitespaceLeft();

                continue;
            }

            open.push_back (name);
        }

        return false;
    }

private:
    enum class Ending
    {
        refused,
        empty, // "/>"
        open   // ">"
    };

    bool skipDeclaration()
    {
        const auto end = juce::CharacterFunctions::find (p, juce::CharPointer_ASCII ("?>"));

        if (end.isEmpty())
            return false;

        for (; p != end; ++p)
            if (*p == '>')
                return false;

        p += 2;
        skipWhitespace (p);
        return true;
    }

    bool startsWith (const char* ascii) const
    {
        const juce::CharPointer_ASCII prefix (ascii);
        return juce::CharacterFunctions::compareUpTo (p, prefix, static_cast<int> (prefix.length())) == 0;
    }

    // A comment at p, "<!--" up to the first "-->" after it, as the
    // framework's reader ends one: whatever it holds ('<', "--", a tag) is
    // skipped by both alike. An unterminated comment is refused.
    bool skipComment()
    {
        p += 4;
        const auto end = juce::CharacterFunctions::find (p, juce::CharPointer_ASCII ("-->"));

        if (end.isEmpty())
            return false;

        p = end + 3;
        return true;
    }

    bool skipCommentsAndWhitespace()
    {
        for (;;)
        {
            skipWhitespace (p);

            if (! startsWith ("<!--"))
                return true;

            if (! skipComment())
                return false;
        }
    }

    // A document type that only names the root (and perhaps an external
    // identifier, which is never read: the text is parsed from memory, so the
    // framework's reader has nowhere to load it from). The framework's reader
    // ends it at the '>' that balances its '<'s and expands the entities of an
    // internal subset "[...]"; refusing '<', '[' and ']' leaves neither, so it
    // ends at the first '>' for both readers and declares nothing.
    bool skipDoctype()
    {
        p += 9;

        if (! juce::CharacterFunctions::isWhitespace (*p))
            return false;

        skipWhitespace (p);

        if (readName().empty())
            return false;

        for (; *p != '>'; ++p)
            if (p.isEmpty() || *p == '<' || *p == '[' || *p == ']')
                return false;

        ++p;
        return true;
    }

    // A character or entity reference at p, left at its ';': "&#" and up to
    // 12 decimal digits, "&#x" and up to 8 hex digits, or "&" and a name. The
    // framework's reader takes whatever lies between '&' and the next ';' as
    // the reference, even markup, and reads an unknown entity's text that
    // starts with '<' as elements: a stray '&' would let it swallow a closing
    // tag or a comment's end, or read nesting that this scan never counted.
    bool skipReference()
    {
        ++p;
        int digits = 0;

        if (*p == '#')
        {
            ++p;
            const bool hex = *p == 'x' || *p == 'X';

            if (hex)
                ++p;

            for (; hex ? juce::CharacterFunctions::getHexDigitValue (*p) >= 0 : (*p >= '0' && *p <= '9'); ++p)
                ++digits;

            return digits > 0 && digits <= (hex ? 8 : 12) && *p == ';';
        }

        return ! readName().empty() && *p == ';';
    }

    bool onlyCommentsAndWhitespaceLeft()
    {
        return skipCommentsAndWhitespace() && p.isEmpty();
    }

    // The name at p as bytes of the text, empty when there is none. The
    // framework's reader asserts on a name that XML forbids (one that starts
    // with a digit, "-" or "."); our writers only write ASCII names that start
    // with a letter, so any other name counts as none.
    std::string_view readName()
    {
        const auto* start = p.getAddress();
        bool ascii = true;

        while (! p.isEmpty() && isNameChar (*p))
        {
            ascii = ascii && *p < 128;
            ++p;
        }

        const std::string_view name (start, static_cast<size_t> (p.getAddress() - start));

        if (name.empty() || ! ascii)
            return {};

        const auto first = name.front();
        return juce::CharacterFunctions::isLetter (first) || first == '_' || first == ':' ? name : std::string_view {};
    }

    bool noteName (std::string_view name)
    {
        names.insert (name);
        return names.size() <= maxDistinctNames;
    }

    // The attributes of an opening tag, up to and including its end; each one
    // name="value" (either quote) with no raw '<' in the value.
    Ending readRestOfTag()
    {
        for (int attributes = 0; attributes <= maxAttributes; ++attributes)
        {
            skipWhitespace (p);

            if (*p == '/')
            {
                ++p;

                if (*p != '>')
                    return Ending::refused;

                ++p;
                return Ending::empty;
            }

            if (*p == '>')
            {
                ++p;
                return Ending::open;
            }

            const auto name = readName();

            if (name.empty() || ! noteName (name))
                return Ending::refused;

            skipWhitespace (p);

            if (*p != '=')
                return Ending::refused;

            ++p;
            skipWhitespace (p);
            const auto quote = *p;

            if (quote != '"' && quote != '\'')
                return Ending::refused;

            for (++p; *p != quote; ++p)
                if (p.isEmpty() || *p == '<' || (*p == '&' && ! skipReference()))
                    return Ending::refused;

            ++p;
        }

        return Ending::refused;
    }

    Pointer p;
    std::unordered_set<std::string_view> names;
};
} // namespace

// One forward pass over a strict form of XML: an optional declaration and
// document type, one root element, elements with quoted attributes, text and
// comments, closing tags that match. Whatever passes is read by the framework's parser into the
// same structure, so its recursion can never go deeper than counted here.
bool GuardedXmlReader::isAcceptable (const juce::String& text, int maxDepth)
{
    return Scanner (text.getCharPointer()).accepts (maxDepth);
}

std::unique_ptr<juce::XmlElement> GuardedXmlReader::parse (const juce::String& text, int maxDepth)
{
    if (! isAcceptable (text, maxDepth))
        return nullptr;

    return juce::parseXML (text);
}
