// The framework declares its X11 helpers only with the X headers, which
// define macros (None, Bool, Status, ...) that nothing else should see: this
// file includes nothing after them.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "tests/support/QueuedXInput.h"

#include <stdexcept>

namespace
{
struct Target
{
    ::Display* display = nullptr;
    ::Window window = 0;
    juce::Point<int> origin;
};

Target targetOf (juce::Component& window)
{
    auto* peer = window.getPeer();

    if (peer == nullptr)
        throw std::runtime_error ("the window is not on the desktop");

    return {juce::XWindowSystem::getInstance()->getDisplay(), (::Window) (juce::pointer_sized_uint) peer->getNativeHandle(), window.getScreenPosition()};
}

/** Fills what a key and a button event have alike, then sends it. */
template <typename Event>
void send (const Target& target, Event& event, int type, long mask)
{
    auto* x = juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock lock;
    event.type = type;
    event.display = target.display;
    event.window = target.window;
    event.root = x->xDefaultRootWindow (target.display);
    event.time = CurrentTime;
    event.same_screen = True;
    x->xSendEvent (target.display, target.window, False, mask, reinterpret_cast<XEvent*> (&event));
    x->xFlush (target.display);
}

// The framework's headers undefine X's KeyPress, which clashes with its own
// class; its value is fixed by the protocol.
constexpr int keyPressType = 2;
} // namespace

void QueuedXInput::pressKey (juce::Component& window, unsigned int keysym)
{
    const auto target = targetOf (window);
    XEvent event {};
    auto& key = event.xkey;
    key.keycode = juce::X11Symbols::getInstance()->xKeysymToKeycode (target.display, keysym);
    send (target, key, keyPressType, KeyPressMask);
    send (target, key, KeyRelease, KeyReleaseMask);
}

void QueuedXInput::click (juce::Component& window, juce::Point<int> position)
{
    const auto target = targetOf (window);
    XEvent event {};
    auto& button = event.xbutton;
    button.x = position.x;
    button.y = position.y;
    button.x_root = target.origin.x + position.x;
    button.y_root = target.origin.y + position.y;
    button.button = Button1;
    send (target, button, ButtonPress, ButtonPressMask);
    button.state = Button1Mask;
    send (target, button, ButtonRelease, ButtonReleaseMask);
}
