#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/looks/TandroFonts.h"

#include <functional>

/** A two-state push button with a coloured glow (channel, mode and band).

    It shows one of two texts and colours according to its on state, which only
    its owner sets through setOn(); a click only reports itself through onClick.
    Message thread only. */
class BacklitButton : public juce::Component
{
public:
    BacklitButton();
    ~BacklitButton() override;

    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** Stores the state; repaints only when it changed. */
    void setOn (bool shouldBeOn);
    void setTexts (const juce::String& newOnText, const juce::String& newOffText);
    void setColours (juce::Colour newOnColour, juce::Colour newOffColour);
    void setFont (const juce::Font& newFont);

    bool getOn() const noexcept { return isOn; }
    bool getPressed() const noexcept { return isPressed; }
    const juce::Font& getFont() const noexcept { return font; }
    /** The text drawn in the current state. */
    const juce::String& getShownText() const noexcept { return isOn ? onText : offText; }
    /** The colour of glow, outline, tint and text in the current state. */
    juce::Colour getShownColour() const noexcept { return isOn ? onColour : offColour; }

    /** Called on a release inside the button. */
    std::function<void()> onClick;

private:
    bool isOn = false;
    bool isPressed = false;
    juce::Colour onColour {0xff00cc44};
    juce::Colour offColour {0xff555555};
    juce::String onText {"On"};
    juce::String offText {"Off"};
    juce::Font font {TandroFonts::bold (13.0f)};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BacklitButton)
};
