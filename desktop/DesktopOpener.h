#pragma once

#include <juce_core/juce_core.h>

/** Opens a document, a folder or a web address with the desktop's default
    application, through the desktop's opener ("xdg-open", found on PATH).

    The target travels as one argument of its own: no shell ever parses it, so
    spaces, quotes or semicolons in a path or address stay part of it, and the
    target itself is never executed, whatever its permissions. Returns false
    when the opener could not be started. Message thread; returns at once. */
namespace DesktopOpener
{
bool open (const juce::String& target);
}
