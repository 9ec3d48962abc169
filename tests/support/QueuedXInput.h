#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Puts key and mouse presses into the X server's queue for one of this
    process's windows, as a keyboard and a mouse put them there while the
    message thread is busy: they are sent and flushed, and the framework
    reads them at its next turn of the message loop, whatever has happened
    in between. Needs a display, and the window on the desktop. */
namespace QueuedXInput
{
/** A press and a release of the key, an X keysym (0xff0d is Return). */
void pressKey (juce::Component& window, unsigned int keysym);

/** A press and a release of the left button at a point of the window, in
    its own coordinates. */
void click (juce::Component& window, juce::Point<int> position);
} // namespace QueuedXInput
