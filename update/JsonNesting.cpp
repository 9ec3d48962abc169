#include "update/JsonNesting.h"

bool JsonNesting::exceeds (const juce::String& text, int maxDepth)
{
    // The framework's parser takes strings in double or single quotes. Where
    // this scan takes a quote for the start of a string and the parser does
    // not, the parser stops there with an error, so it never gets deeper
    // than the depth counted up to that point.
    int depth = 0;
    juce::juce_wchar quote = 0;
    bool escaped = false;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (quote != 0)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
        {
            quote = c;
        }
        else if (c == '{' || c == '[')
        {
            if (++depth > maxDepth)
                return true;
        }
        else if ((c == '}' || c == ']') && depth > 0)
        {
            // Stray closers never lower the count below zero, so they cannot
            // hide the openers that follow them.
            --depth;
        }
    }

    return false;
}
