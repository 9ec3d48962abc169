#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Look of the correlation display's resolution selector and of its popup
    menu: a dark rounded box with a small cyan arrow and white text. Keeps no
    state beyond the colours its constructor sets. Message thread. */
class LirandexComboLookAndFeel : public juce::LookAndFeel_V4
{
public:
    LirandexComboLookAndFeel();
    ~LirandexComboLookAndFeel() override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    void drawComboBoxTextWhenNothingSelected (juce::Graphics&, juce::ComboBox&, juce::Label&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
