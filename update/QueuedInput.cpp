// The framework declares its X11 helpers only with the X headers, whose
// macros (None, Bool, Status, ...) nothing else should see: this file
// includes nothing after them.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "update/QueuedInput.h"

#include <juce_gui_basics/juce_gui_basics.h>

void QueuedInput::discardPresses()
{
#if JUCE_LINUX || JUCE_BSD
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();

    if (windowSystem == nullptr || windowSystem->getDisplay() == nullptr)
        return;

    auto* display = windowSystem->getDisplay();
    auto* x = juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock lock;

    // A round trip: everything the server sent before it, the presses made
    // while the thread was busy among them, is then in the client's queue.
    x->xSync (display, False);

    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
    {
        const auto window = (::Window) (juce::pointer_sized_uint) juce::ComponentPeer::getPeer (i)->getNativeHandle();
        XEvent event;

        while (x->xCheckWindowEvent (display, window, KeyPressMask | ButtonPressMask, &event) == True)
        {
        }
    }
#endif
}
