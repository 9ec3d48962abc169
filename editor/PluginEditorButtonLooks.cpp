// The looks of the window's small text buttons, nested in the editor class.
#include "editor/PluginEditor.h"

#include "editor/looks/LabelColour.h"
#include "editor/looks/TandroFonts.h"

namespace
{
/** A rounded box inset by one pixel: filled, then outlined one pixel wide. */
void drawBox (juce::Graphics& g, const juce::Button& button, juce::Colour fill, juce::Colour outline)
{
    const juce::Rectangle<float> box (1.0f, 1.0f, (float) juce::jmax (0, button.getWidth() - 2), (float) juce::jmax (0, button.getHeight() - 2));
    g.setColour (fill);
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (outline);
    g.drawRoundedRectangle (box, 4.0f, 1.0f);
}

/** The button's text on one line, centred, in a plain font of a fraction of its height. */
void drawText (juce::Graphics& g, const juce::TextButton& button, juce::Colour colour, float heightFraction)
{
    g.setFont (TandroFonts::plain (heightFraction * (float) button.getHeight()));
    g.setColour (colour);
    g.drawFittedText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 1);
}
} // namespace

Tandro_Beta3AudioProcessorEditor::ABButtonLnF::~ABButtonLnF() = default;

void Tandro_Beta3AudioProcessorEditor::ABButtonLnF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    drawBox (g, button, button.getToggleState() ? labelTextColour : juce::Colours::black, labelTextColour);
}

void Tandro_Beta3AudioProcessorEditor::ABButtonLnF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    drawText (g, button, button.getToggleState() ? juce::Colours::black : labelTextColour, 0.75f);
}

Tandro_Beta3AudioProcessorEditor::UndoRedoLnF::~UndoRedoLnF() = default;

void Tandro_Beta3AudioProcessorEditor::UndoRedoLnF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    drawBox (g, button, juce::Colours::black, labelTextColour);
}

void Tandro_Beta3AudioProcessorEditor::UndoRedoLnF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    drawText (g, button, labelTextColour, 0.85f);
}

Tandro_Beta3AudioProcessorEditor::ChevronLnF::~ChevronLnF() = default;

void Tandro_Beta3AudioProcessorEditor::ChevronLnF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    drawText (g, button, button.findColour (juce::TextButton::textColourOffId), 0.55f);
}
