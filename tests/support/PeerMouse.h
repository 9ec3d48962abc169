#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <stdexcept>

/** A mouse driven through a window's peer, as the windowing system drives it:
    the framework hit-tests every event, counts clicks and decides which
    component hears what, so an overlapping child, a disabled control or a
    radio group behaves as it does under a real pointer. The window must be on
    the desktop (GuiTestSupport::ScopedOnDesktop); needs a display.

    Each event carries its own clock, which moves on 10 ms per event and a
    second between separate clicks, so double-clicks are recognised only when
    asked for, whatever the machine's speed. */
class PeerMouse
{
public:
    explicit PeerMouse (juce::Component& window)
        : peer (window.getPeer())
    {
        if (peer == nullptr)
            throw std::runtime_error ("the window is not on the desktop");
    }

    void press (juce::Component& target, juce::Point<float> local) { send (target, local, juce::ModifierKeys::leftButtonModifier); }
    void moveTo (juce::Component& target, juce::Point<float> local) { send (target, local, buttons); }
    void release (juce::Component& target, juce::Point<float> local) { send (target, local, 0); }

    /** A press and release at one place, a second after anything before. */
    void click (juce::Component& target, juce::Point<float> local)
    {
        time += 1000;
        press (target, local);
        release (target, local);
    }

    void click (juce::Component& target) { click (target, target.getLocalBounds().toFloat().getCentre()); }

    /** Two clicks 20 ms apart. */
    void doubleClick (juce::Component& target, juce::Point<float> local)
    {
        click (target, local);
        press (target, local);
        release (target, local);
    }

    /** A press, a drag in steps of the given offset, and a release. */
    void drag (juce::Component& target, juce::Point<float> from, juce::Point<float> by, int steps = 4)
    {
        time += 1000;
        press (target, from);

        for (int i = 1; i <= steps; ++i)
            moveTo (target, from + by * ((float) i / (float) steps));

        release (target, from + by);
    }

    /** One notch of a wheel (up for a positive count), as X11 reports it. */
    void wheel (juce::Component& target, juce::Point<float> local, int notches = 1)
    {
        time += 1000;
        juce::MouseWheelDetails details {};
        details.deltaY = (float) notches * 50.0f / 256.0f;
        peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, toPeer (target, local), time, details);
    }

private:
    juce::Point<float> toPeer (juce::Component& target, juce::Point<float> local) const
    {
        return peer->getComponent().getLocalPoint (&target, local);
    }

    void send (juce::Component& target, juce::Point<float> local, int newButtons)
    {
        time += 10;
        buttons = newButtons;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                toPeer (target, local),
                                juce::ModifierKeys (buttons),
                                juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation,
                                time);
    }

    juce::ComponentPeer* peer;
    juce::int64 time = juce::Time::currentTimeMillis();
    int buttons = 0;
};
