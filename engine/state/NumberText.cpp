/*
 * Scans a number text once and rebuilds it only when its exponent is too long.
 */
#include "engine/state/NumberText.h"

juce::String NumberText::withBoundedExponent (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    bool digits = false;

    if (*p == '-' || *p == '+')
        ++p;

    for (; p.isDigit(); ++p)
        digits = true;

    if (*p == '.')
        for (++p; p.isDigit(); ++p)
            digits = true;

    if (! digits || (*p != 'e' && *p != 'E'))
        return text;

    ++p;

    if (*p == '-' || *p == '+')
        ++p;

    while (*p == '0')
        ++p;

    const auto exponentDigits = p;
    int count = 0;

    for (; p.isDigit(); ++p)
        ++count;

    // Leading zeros are not counted, so "1e00005" stays as written; "1e-12345" becomes "1e-9999",
    // its sign kept by the prefix.
    return count <= 4 ? text : juce::String (text.getCharPointer(), exponentDigits) + "9999";
}
