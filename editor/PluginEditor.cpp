#include "editor/PluginEditor.h"

#include "editor/EditorLayout.h"
#include "editor/looks/LabelColour.h"
#include "editor/looks/TandroColors.h"
#include "editor/looks/TandroFonts.h"
#include "engine/processor/ParameterIds.h"

#include <BinaryData.h>

namespace
{
// U+25B2 and U+25BC: the fold button shows where the display will go.
const char* const unfoldedArrow = "\xe2\x96\xb2";
const char* const foldedArrow = "\xe2\x96\xbc";

constexpr int refreshIntervalMs = 33;
constexpr float bypassedAlpha = 0.4f;

/** Rotary range of the knobs: 150 degrees either side of twelve o'clock, from
    -2.617994 to +2.617994 radians. The slider only accepts angles of 0 and
    above, so both are given one full turn on: the same positions on the dial. */
constexpr float knobStartAngle = juce::MathConstants<float>::twoPi - 2.617994f;
constexpr float knobEndAngle = juce::MathConstants<float>::twoPi + 2.617994f;
} // namespace

Tandro_Beta3AudioProcessorEditor::Tandro_Beta3AudioProcessorEditor (Tandro_Beta3AudioProcessor& p)
    : AudioProcessorEditor (p)
    , audioProcessor (p)
{
    // Decoded for each window (a few milliseconds), not kept in the framework's
    // image cache: the cache's purge timer may still run when a host unloads
    // the plug-in just after closing the window, and a Linux VST3 host then
    // has the framework destroy that timer off its message thread.
    backgroundImage = juce::ImageFileFormat::loadFrom (BinaryData::background_png, (size_t) BinaryData::background_pngSize);

    setLookAndFeel (&mainLookAndFeel);

    // The editor's own constrainer: the plug-in wrappers hand its limits and
    // ratio to hosts, which then propose only sizes the layout accepts.
    aspectConstrainer.useLayout (expanded);
    setConstrainer (&aspectConstrainer);

    // The first child, so that every later child lies above it.
    resizeCorner = std::make_unique<juce::ResizableCornerComponent> (this, &aspectConstrainer);
    addAndMakeVisible (*resizeCorner);

    addAndMakeVisible (powerButton);
    powerButton.onClick = [this]
    { togglePower(); };
    powerButton.setComponentID ("6");

    setUpLabel (tooltipsLabel, "Tooltips Off", TandroFonts::plain (14.0f), juce::Justification::centredLeft);
    setUpLabel (menuLabel, "Menu", TandroFonts::bold (11.0f), juce::Justification::centredLeft);
    tooltipsLabel.setComponentID ("menuLabel");
    menuLabel.setComponentID ("menuLabel");
    setUpLabel (presetLabel, "Default Setting", TandroFonts::plain (14.0f), juce::Justification::centred);

    setUpSlotAndUndoButtons();

    setUpKnob (frequencyKnob, 60, 20, 0, " Hz", frequencyAttachment, ParameterIds::frequency, "0");
    setUpKnob (thresholdKnob, 44, 16, 2, {}, thresholdAttachment, ParameterIds::corrThreshold, "5");
    setUpKnob (widthKnob, 44, 16, 2, {}, widthAttachment, ParameterIds::allPassQ, "1");

    setUpBacklitButton (channelButton, "Left", "Right", juce::Colour (0xff030bff), juce::Colour (0xffff4500), ParameterIds::chnl, "2");
    setUpBacklitButton (modeButton, "Stereo", "Mono", juce::Colour (0xff00cc44), juce::Colour (0xff2288ff), ParameterIds::monoListen, "4");
    setUpBacklitButton (bandButton, "Full", "Low", juce::Colour (0xff00cc44), juce::Colour (0xff2288ff), ParameterIds::bandSelect, "3");

    addAndMakeVisible (chevronButton);
    chevronButton.setButtonText (juce::String::fromUTF8 (unfoldedArrow));
    chevronButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff252525));
    chevronButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff252525));
    chevronButton.setColour (juce::TextButton::textColourOffId, TandroColors::accent);
    chevronButton.setColour (juce::TextButton::textColourOnId, TandroColors::accent);
    chevronButton.onClick = [this]
    { toggleFold(); };
    chevronButton.setLookAndFeel (&chevronLookAndFeel);

    correlationDisplay = std::make_unique<LirandexDisplay> (audioProcessor.outputMeter);
    addAndMakeVisible (*correlationDisplay);
    setUpTooltips();

    startTimer (refreshIntervalMs);
    updateLabels();
    setSize (EditorLayout::designWidth, EditorLayout::designHeight);
    // The host may resize the window, and the framework adds its own corner
    // resizer, which lies over resizeCorner and uses the same constrainer.
    setResizable (true, true);

    // Both slots start with the settings the window opened with.
    slotA = captureParams();
    slotB = captureParams();
}

Tandro_Beta3AudioProcessorEditor::~Tandro_Beta3AudioProcessorEditor()
{
    closeMenuAndWindows();

    // Every look is detached before any look member goes: the button looks
    // are declared after the buttons they serve and so are destroyed first.
    detachSlotAndUndoLooks();
    setLookAndFeel (nullptr);
    chevronButton.setLookAndFeel (nullptr);
}

void Tandro_Beta3AudioProcessorEditor::setUpLabel (juce::Label& label,
                                                   const juce::String& text,
                                                   const juce::Font& font,
                                                   juce::Justification justification)
{
    addAndMakeVisible (label);
    label.setText (text, juce::dontSendNotification);
    label.setFont (font);
    label.setColour (juce::Label::textColourId, labelTextColour);
    label.setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
    label.setJustificationType (justification);
    label.setInterceptsMouseClicks (true, false);
    label.addMouseListener (this, false);
}

void Tandro_Beta3AudioProcessorEditor::setUpKnob (EditableSlider& knob,
                                                  int textBoxWidth,
                                                  int textBoxHeight,
                                                  int decimals,
                                                  const juce::String& suffix,
                                                  std::unique_ptr<SliderAttachment>& attachment,
                                                  const juce::String& parameterId,
                                                  const juce::String& componentId)
{
    addAndMakeVisible (knob);
    knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, textBoxWidth, textBoxHeight);
    knob.setRotaryParameters (knobStartAngle, knobEndAngle, true);
    knob.setNumDecimalPlacesToDisplay (decimals);

    if (suffix.isNotEmpty())
        knob.setTextValueSuffix (suffix);

    // The attachment gives the knob the parameter's range, value and text, and
    // begins an undo transaction at the start of each drag.
    attachment = std::make_unique<SliderAttachment> (audioProcessor.apvts, parameterId, knob);
    knob.setComponentID (componentId);
}

void Tandro_Beta3AudioProcessorEditor::setUpBacklitButton (BacklitButton& button,
                                                           const juce::String& onText,
                                                           const juce::String& offText,
                                                           juce::Colour onColour,
                                                           juce::Colour offColour,
                                                           const juce::String& parameterId,
                                                           const juce::String& componentId)
{
    addAndMakeVisible (button);
    button.setTexts (onText, offText);
    button.setColours (onColour, offColour);
    button.onClick = [this, parameterId]
    { toggleParameter (parameterId); };
    button.setComponentID (componentId);
}

void Tandro_Beta3AudioProcessorEditor::paint (juce::Graphics& g)
{
    scaledBackground.paint (g, backgroundImage, getWidth(), getHeight());
}

void Tandro_Beta3AudioProcessorEditor::resized()
{
    // The height always follows from the width; a size that differs is
    // replaced, and the resulting resize lays out. A parent that refuses the
    // replacement keeps its own size, and the layout follows it.
    if (sizeSnap.snapTo (EditorLayout::enforcedSize (getWidth(), expanded)))
        return;

    const auto l = EditorLayout::compute (getWidth(), getHeight());

    resizeCorner->setBounds (l.resizeCorner);
    tooltipsLabel.setBounds (l.tooltipsLabel);
    menuLabel.setBounds (l.menuLabel);
    tooltipsLabel.setFont (TandroFonts::bold (l.largeFontHeight));
    menuLabel.setFont (TandroFonts::bold (l.largeFontHeight));
    layOutSlotAndUndoButtons (l);
    presetLabel.setBounds (l.presetLabel);
    presetLabel.setFont (TandroFonts::plain (l.largeFontHeight));
    tooltipBox.setBounds (l.tooltipBox);
    tooltipBox.setFont (TandroFonts::plain (l.tooltipFontHeight));
    powerButton.setBounds (l.powerButton);
    channelButton.setBounds (l.channelButton);
    channelButton.setFont (TandroFonts::bold (l.largeFontHeight));
    thresholdKnob.setBounds (l.thresholdKnob);
    frequencyKnob.setBounds (l.frequencyKnob);
    widthKnob.setBounds (l.widthKnob);
    modeButton.setBounds (l.modeButton);
    modeButton.setFont (TandroFonts::bold (l.smallFontHeight));
    bandButton.setBounds (l.bandButton);
    bandButton.setFont (TandroFonts::bold (l.smallFontHeight));
    chevronButton.setBounds (l.chevronButton);

    if (correlationDisplay != nullptr)
        correlationDisplay->setBounds (l.correlationDisplay);
}

void Tandro_Beta3AudioProcessorEditor::mouseDown (const juce::MouseEvent& e)
{
    // While bypassed the labels let clicks fall through to the editor itself,
    // which no branch answers.
    const auto* clicked = e.eventComponent;

    if (clicked == &tooltipsLabel)
        toggleTooltips();
    else if (clicked == &presetLabel)
        presetLabelClicked();
    else if (clicked == &menuLabel)
        toggleMainMenu();
}

int Tandro_Beta3AudioProcessorEditor::parameterIndexForComponentId (const juce::String& componentId)
{
    // Only the canonical form counts: "06", "+6" and " 6" name no parameter.
    const auto value = componentId.getIntValue();
    return juce::String (value) == componentId ? value : -1;
}

int Tandro_Beta3AudioProcessorEditor::getControlParameterIndex (juce::Component& component)
{
    return parameterIndexForComponentId (component.getComponentID());
}

void Tandro_Beta3AudioProcessorEditor::timerCallback()
{
    updateLabels();
}

void Tandro_Beta3AudioProcessorEditor::updateLabels()
{
    const bool bypassed = audioProcessor.currentBypass.load (std::memory_order_relaxed);
    controlsEnabled = ! bypassed;

    // The light shows the bypass however it was set: the button, automation,
    // a restored state or a window opened while bypassed.
    powerButton.setOn (bypassed);
    channelButton.setOn (audioProcessor.currentChannel.load (std::memory_order_relaxed));
    modeButton.setOn (! audioProcessor.currentMono.load (std::memory_order_relaxed));
    bandButton.setOn (audioProcessor.currentBand.load (std::memory_order_relaxed) == 0);

    const auto e = controlsEnabled;
    const auto alpha = e ? 1.0f : bypassedAlpha;

    for (auto* knob : {&frequencyKnob, &thresholdKnob, &widthKnob})
        knob->setEnabled (e);

    for (auto* knob : {&frequencyKnob, &thresholdKnob, &widthKnob})
        knob->setAlpha (alpha);

    channelButton.setEnabled (e);
    channelButton.setAlpha (alpha);

    // The labels stay enabled, but while bypassed a click falls through to the
    // editor, which ignores it: no menu opens and tooltips cannot be switched.
    for (auto* label : {&tooltipsLabel, &menuLabel, &presetLabel})
    {
        label->setAlpha (alpha);
        label->setInterceptsMouseClicks (e, false);
    }

    refreshSlotAndUndoButtons (e, alpha);

    // Listening controls stay usable while bypassed.
    for (auto* button : {&modeButton, &bandButton})
    {
        button->setEnabled (true);
        button->setAlpha (1.0f);
    }

    // No repaint of the whole window: every setter above repaints its own
    // control when its value changes, and the display repaints itself at its
    // own rate, so a repaint here would only redraw the same picture.
}

void Tandro_Beta3AudioProcessorEditor::togglePower()
{
    // The new value follows from the cached state, not from the parameter, so
    // a click always turns the light the button already shows into the truth.
    const bool wasBypassed = audioProcessor.currentBypass.load (std::memory_order_relaxed);
    audioProcessor.currentBypass.store (! wasBypassed, std::memory_order_relaxed);

    if (auto* parameter = audioProcessor.apvts.getParameter (ParameterIds::bpassdelay))
        parameter->setValueNotifyingHost (wasBypassed ? 0.0f : 1.0f);
}

void Tandro_Beta3AudioProcessorEditor::toggleParameter (const juce::String& parameterId)
{
    // No gesture and no new transaction: the change joins the current one.
    // The button's look follows at the first refresh after a processed block.
    if (auto* parameter = audioProcessor.apvts.getParameter (parameterId))
        parameter->setValueNotifyingHost (parameter->getValue() > 0.5f ? 0.0f : 1.0f);
}

void Tandro_Beta3AudioProcessorEditor::toggleFold()
{
    expanded = ! expanded;
    chevronButton.setButtonText (juce::String::fromUTF8 (expanded ? unfoldedArrow : foldedArrow));

    if (correlationDisplay != nullptr)
        correlationDisplay->setVisible (expanded);

    aspectConstrainer.useLayout (expanded);

    // resized() then applies its own rounded height where the two differ.
    setBounds (getX(), getY(), getWidth(), EditorLayout::foldRequestHeight (getWidth(), expanded));
}
