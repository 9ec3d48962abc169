#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The pill-shaped power button of the delay-compensated bypass.

    Raised with a green light while the plug-in runs, sunken with a red light
    while bypassed. A click flips the state at once and then reports itself
    through onClick; the owner confirms or corrects the state with setOn().
    Message thread only. */
class RoundedPowerButton : public juce::Component
{
public:
    RoundedPowerButton();
    ~RoundedPowerButton() override;

    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** Stores the state (true: bypassed); repaints only when it changed. */
    void setOn (bool shouldBeOn);

    bool getOn() const noexcept { return isOn; }
    bool getPressed() const noexcept { return isPressed; }

    /** The light's colour in the current state. */
    juce::Colour getLedColour() const noexcept { return juce::Colour (isOn ? 0xffff2200 : 0xff00cc44); }

    /** Called after an accepted click inside has flipped the state. */
    std::function<void()> onClick;

private:
    void paintRaisedBody (juce::Graphics&) const;
    void paintSunkenBody (juce::Graphics&) const;
    void paintGlyph (juce::Graphics&) const;

    bool isOn = false;
    bool isPressed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoundedPowerButton)
};
