#pragma once

namespace QueuedInput
{
/** Drops the key and mouse-button presses that wait, unread, in the window
    system's queue for this process's windows. Their releases stay, so no
    key or button is left held down.

    Called while the message thread has been busy, just before a modal
    dialog appears: the framework hands every key press to the modal
    component, so a Return pressed while the window was frozen would
    otherwise answer a dialog the user had not yet seen. Message thread
    only; does nothing where there is no window system to ask. */
void discardPresses();
} // namespace QueuedInput
