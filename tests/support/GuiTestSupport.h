#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Helpers for driving and looking at components without a window. */
namespace GuiTestSupport
{
/** Whether there is a window system to put windows on. Without one the
    framework cannot create a window and fails in ways that name no cause,
    so tests that need one skip with the reason below instead. */
inline bool hasDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

inline constexpr const char* noDisplayReason = "needs a display (run it under scripts/with-desktop.sh)";

/** A mouse event at a position in the component's own coordinates. */
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position, juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), int numberOfClicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods, juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now, numberOfClicks, false);
}

/** Puts a component on the desktop as a window of its own for the scope, for
    what only works on screen (keyboard focus). Needs a display. */
struct ScopedOnDesktop
{
    explicit ScopedOnDesktop (juce::Component& c)
        : component (c)
    {
        component.addToDesktop (0);
        component.setVisible (true);
    }

    ~ScopedOnDesktop() { component.removeFromDesktop(); }

    juce::Component& component;
};

/** Puts a component in a host window of its own on the desktop for the scope,
    as a plug-in host embeds a plug-in's window: the window manager sizes the
    host window, never the component. Needs a display. */
struct ScopedInHostWindow
{
    explicit ScopedInHostWindow (juce::Component& c)
        : component (c)
    {
        host.setSize (1300, 1500);
        host.addAndMakeVisible (component);
        host.addToDesktop (0);
        host.setVisible (true);
    }

    ~ScopedInHostWindow() { host.removeChildComponent (&component); }

    juce::Component& component;
    juce::Component host;
};

/** The component and its children painted into an ARGB image of its size. */
inline juce::Image paintToImage (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}
} // namespace GuiTestSupport
