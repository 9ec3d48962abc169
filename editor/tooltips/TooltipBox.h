#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The window's own help panel: a text drawn over the controls, sized to the
    text. Ignores the mouse entirely, so it never blocks what lies beneath it.
    Its fill and border are fully transparent: only the text shows. Message
    thread. */
class TooltipBox : public juce::Component
{
public:
    TooltipBox();
    ~TooltipBox() override;

    void paint (juce::Graphics&) override;

    /** Sets the text and sizes the box to it, keeping its position: one line
        up to 400 px wide, else 400 px wide with the text wrapped by word. */
    void setText (const juce::String& newText);
    void setFont (juce::Font newFont);

    const juce::String& getText() const noexcept { return text; }
    const juce::Font& getFont() const noexcept { return font; }

    static constexpr float maximumWidth = 400.0f;

private:
    juce::String text;
    juce::Font font;
    juce::Colour backgroundColour {0x00000000};
    juce::Colour borderColour {0x00000000};
    juce::Colour textColour {0xffffffff};
    float cornerRadius = 4.0f;
    float borderThickness = 1.0f;
    float paddingX = 8.0f;
    float paddingY = 6.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooltipBox)
};
