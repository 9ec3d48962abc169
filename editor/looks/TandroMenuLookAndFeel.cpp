#include "editor/looks/TandroMenuLookAndFeel.h"

#include "editor/looks/TandroFonts.h"

TandroMenuLookAndFeel::TandroMenuLookAndFeel()
{
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff1c1c1c));
    setColour (juce::PopupMenu::textColourId, juce::Colour (0xffffffff));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff404040));
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xffffffff));
}

TandroMenuLookAndFeel::~TandroMenuLookAndFeel() = default;

juce::Font TandroMenuLookAndFeel::getPopupMenuFont()
{
    return TandroFonts::plain (18.0f * scale);
}

void TandroMenuLookAndFeel::getIdealPopupMenuItemSize (const juce::String&, bool, int, int& idealWidth, int& idealHeight)
{
    // One size for every item, separators and long texts included, so that
    // the menu keeps the window's proportions.
    idealWidth = (int) (160.0f * scale);
    idealHeight = (int) (24.0f * scale);
}
