#pragma once

#include <juce_core/juce_core.h>

/** Number texts read from outside (saved states, preset files). */
namespace NumberText
{
/** The text with an exponent of more than four digits cut to 9999.

    The framework's number reader keeps a written exponent in an int, which
    overflows past nine digits and then reads "1e4294967297" as 10. Any
    exponent of more than four digits already means infinity or zero, so the
    cut text reads the same as the written one was meant to. Other texts come
    back unchanged. */
juce::String withBoundedExponent (const juce::String& text);
} // namespace NumberText
