// The editor's tooltips: the box, the texts of the main controls and the
// mouse rules that show and hide them.

#include "editor/PluginEditor.h"

#include "editor/looks/LabelColour.h"
#include "editor/tooltips/TooltipTexts.h"

namespace
{
/** The display's tooltip shows while the pointer is in its top 8 %. */
bool inDisplayTopZone (int y, int displayHeight)
{
    return y <= (int) (0.08f * (float) displayHeight);
}
} // namespace

bool Tandro_Beta3AudioProcessorEditor::isInsideDisplaySelector (const juce::Component* c) const
{
    // The display's children and theirs: the selector's text is a label of
    // its own that takes the mouse over most of the selector.
    return correlationDisplay != nullptr && c != correlationDisplay.get() && correlationDisplay->isParentOf (c);
}

void Tandro_Beta3AudioProcessorEditor::setUpTooltips()
{
    // Added after every control and the display, so it draws above them.
    addAndMakeVisible (tooltipBox);
    tooltipBox.setVisible (false);

    tooltipTexts[&channelButton] = TooltipTexts::channel;
    tooltipTexts[&thresholdKnob] = TooltipTexts::threshold;
    tooltipTexts[&frequencyKnob] = TooltipTexts::frequency;
    tooltipTexts[&widthKnob] = TooltipTexts::width;
    tooltipTexts[&modeButton] = TooltipTexts::mode;
    tooltipTexts[&bandButton] = TooltipTexts::band;

    for (auto* control : std::initializer_list<juce::Component*> {&channelButton, &thresholdKnob, &frequencyKnob, &widthKnob, &modeButton, &bandButton})
        control->addMouseListener (this, false);

    // With its children: the resolution selector has a text of its own.
    correlationDisplay->addMouseListener (this, true);

    tooltipTexts[&powerButton] = TooltipTexts::power;
    powerButton.addMouseListener (this, false);
}

void Tandro_Beta3AudioProcessorEditor::showTooltip (const juce::String& text)
{
    tooltipBox.setText (text);
    tooltipBox.setVisible (true);
}

void Tandro_Beta3AudioProcessorEditor::hideTooltip()
{
    tooltipBox.setText ({});
    tooltipBox.setVisible (false);
}

void Tandro_Beta3AudioProcessorEditor::mouseEnter (const juce::MouseEvent& e)
{
    if (! tooltipsOn)
        return;

    auto* entered = e.eventComponent;

    if (isInsideDisplaySelector (entered))
    {
        showTooltip (TooltipTexts::resolution);
        return;
    }

    // Entering the display itself shows nothing: its text depends on where
    // the pointer moves.
    if (const auto found = tooltipTexts.find (entered); found != tooltipTexts.end())
        showTooltip (found->second);
}

void Tandro_Beta3AudioProcessorEditor::mouseMove (const juce::MouseEvent& e)
{
    if (! tooltipsOn || correlationDisplay == nullptr)
        return;

    auto* moved = e.eventComponent;

    if (moved == correlationDisplay.get())
    {
        const auto y = e.getEventRelativeTo (correlationDisplay.get()).getPosition().y;

        if (inDisplayTopZone (y, correlationDisplay->getHeight()))
            showTooltip (TooltipTexts::display);
        else
            hideTooltip();
    }
    else if (isInsideDisplaySelector (moved))
    {
        showTooltip (TooltipTexts::resolution);
    }
}

void Tandro_Beta3AudioProcessorEditor::mouseExit (const juce::MouseEvent&)
{
    // Whatever was left, and whether tooltips are on or not.
    hideTooltip();
}

void Tandro_Beta3AudioProcessorEditor::toggleTooltips()
{
    tooltipsOn = ! tooltipsOn;
    tooltipsLabel.setText (tooltipsOn ? "Tooltips On" : "Tooltips Off", juce::dontSendNotification);
    tooltipsLabel.setColour (juce::Label::textColourId, labelTextColour);
}
