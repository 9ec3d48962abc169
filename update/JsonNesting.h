#pragma once

#include <juce_core/juce_core.h>

namespace JsonNesting
{
/** True when the text opens more than maxDepth objects or arrays inside one
    another (brackets inside quoted strings do not count).

    The framework's JSON parser descends once per level on the calling
    thread's stack, so a hostile document of nothing but "[" would overflow
    it; such a text is refused before it reaches the parser. */
bool exceeds (const juce::String& text, int maxDepth);
} // namespace JsonNesting
