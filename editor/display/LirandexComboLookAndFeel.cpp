/*
 * Paints a selector's box and its texts directly and leaves the popup menu to the base class,
 * which uses the menu colours set in the constructor. Box, outline and arrow colours are looked up
 * through the combo box, so a colour set on that box wins. Both text methods ask this object
 * instead, so a text colour set on a box or label has no effect.
 */
#include "editor/display/LirandexComboLookAndFeel.h"

LirandexComboLookAndFeel::LirandexComboLookAndFeel()
{
    setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff2a2a2a));
    setColour (juce::ComboBox::textColourId, juce::Colours::white);
    setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff555555));
    setColour (juce::ComboBox::arrowColourId, juce::Colour (0xff00ffff));
    setColour (juce::ComboBox::buttonColourId, juce::Colour (0xff2a2a2a));
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff2a2a2a));
    setColour (juce::PopupMenu::textColourId, juce::Colours::white);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff00aaaa));
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
}

LirandexComboLookAndFeel::~LirandexComboLookAndFeel() = default;

void LirandexComboLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    const auto w = (float) width;
    const auto h = (float) height;

    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 3.0f);
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    // The half-pixel inset puts the one-pixel stroke on whole pixels inside the box. The clamps
    // keep a box less than one pixel wide or high from giving a negative size.
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f), 3.0f, 1.0f);

    // A small arrow pointing down, 8 wide and 4 high, 6 px from the right edge.
    const auto y0 = (float) ((height - 4) / 2);
    juce::Path arrow;
    // For a box 90 by 20, y0 is 8 and the corners are (76, 8), (84, 8) and the tip (80, 12).
    arrow.addTriangle (w - 14.0f, y0, w - 6.0f, y0, w - 10.0f, y0 + 4.0f);
    g.setColour (box.findColour (juce::ComboBox::arrowColourId));
    g.fillPath (arrow);
}

void LirandexComboLookAndFeel::drawComboBoxTextWhenNothingSelected (juce::Graphics& g, juce::ComboBox& box, juce::Label& label)
{
    g.setColour (findColour (juce::ComboBox::textColourId));
    g.setFont (label.getFont());
    // The label's bounds are in the box's coordinates, as is this drawing.
    g.drawFittedText (box.getTextWhenNothingSelected(), label.getBounds().reduced (2, 0), juce::Justification::centredLeft, 1);
}

void LirandexComboLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // The selector's own text colour, whatever colour the label carries.
    g.setColour (findColour (juce::ComboBox::textColourId));
    g.setFont (label.getFont());
    // Here the origin is the label's own corner, so the same 2 px side margin starts at x = 2.
    const juce::Rectangle<int> area (2, 0, juce::jmax (0, label.getWidth() - 4), juce::jmax (0, label.getHeight()));
    g.drawFittedText (label.getText(), area, label.getJustificationType(), 1);
}
