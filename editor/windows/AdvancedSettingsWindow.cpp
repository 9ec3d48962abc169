/*
 * Carries three settings between the processor's atomics and a column of sliders. The content
 * reads each atomic once while it is built, and from then on a slider's change callback writes the
 * limited value back. The content also listens to the mouse on its own sliders and titles, which
 * is how the help line learns which row is hovered. The window must be created with new, because
 * closing it ends in delete this.
 */
#include "editor/windows/AdvancedSettingsWindow.h"

#include "editor/looks/TandroFonts.h"

namespace
{
const juce::Colour windowBackground {0xff141414};
const juce::Colour titleText {0xffcccccc};
const juce::Colour thumb {0xff00ffff};
const juce::Colour sliderBackground {0xff0a0a0a};
const juce::Colour valueBoxText {0xffcccccc};
const juce::Colour valueBoxBackground {0xff0d0d0d};
// Cyan at 0x4c of 0xff, about 30 percent.
const juce::Colour topEdge {0x4c00ffff};
const juce::Colour helpSeparator {0xff333333};

// Used by both paint() and resized(), so that the separator stays on the help label's upper edge.
constexpr int helpLineHeight = 56;

const char* const holdHelp = "Amount of time the aligner remains active after signal drops below threshold";
const char* const cutoffHelp = "Low-pass filter frequency for Low band monitoring";
const char* const avgTimeHelp = "Correlation scope integration time";
} // namespace

AdvancedSettingsWindow::AdvancedSettingsWindow (juce::AudioProcessorValueTreeState& apvts,
                                                Tandro_Beta3AudioProcessor& processor,
                                                bool tooltipsOn,
                                                juce::Rectangle<int> centreOnScreenArea)
    : DocumentWindow ("Advanced Settings", windowBackground, DocumentWindow::closeButton, true)
    , content (apvts, processor, tooltipsOn)
{
    setUsingNativeTitleBar (true);
    // Not owned, because content is a member that the window must not delete. The true makes the
    // window fit the size the content gave itself in its constructor.
    setContentNonOwned (&content, true);
    setResizable (false, false);

    const auto e = centreOnScreenArea;
    // Centred by the content's size. For an area at (100, 100) of 800 by 600, the 360 by 255
    // content gives x = 100 + 400 - 180 = 320 and y = 100 + 300 - 127 = 273.
    setTopLeftPosition (e.getX() + e.getWidth() / 2 - content.getWidth() / 2,
                        e.getY() + e.getHeight() / 2 - content.getHeight() / 2);

    // Shown before it takes the keyboard focus: only a window on screen can.
    setAlwaysOnTop (true);
    juce::Process::makeForegroundProcess();
    setVisible (true);
    toFront (true);
}

AdvancedSettingsWindow::~AdvancedSettingsWindow()
{
    // The content is a member and goes before the window's bases, which
    // would otherwise still hold it.
    clearContentComponent();
}

void AdvancedSettingsWindow::closeButtonPressed()
{
    // Runs while the window still exists, so the callback may drop its pointer to it but must not
    // delete it: the delete below would then be the second one.
    if (onClose)
        onClose();

    // No member may be touched after this line.
    delete this;
}

AdvancedSettingsWindow::ContentComponent::ContentComponent (juce::AudioProcessorValueTreeState&,
                                                            Tandro_Beta3AudioProcessor& processor,
                                                            bool)
    : audioProcessor (processor)
{
    // Calls resized() at once. The rows are already constructed as members, so they can take their
    // bounds before they are added as children.
    setSize (width, height);

    setUpTitle (holdLabel, "Hold (ms)");
    setUpTitle (cutoffLabel, "Low Pass Cutoff (Hz)");
    setUpTitle (avgTimeLabel, "Correlator Avg Time (ms)");

    // The look common to the three rows; ranges, values and callbacks follow one by one below.
    for (auto* slider : {&holdSlider, &cutoffSlider, &avgTimeSlider})
    {
        addAndMakeVisible (*slider);
        slider->setSliderStyle (juce::Slider::LinearHorizontal);
        // The false leaves the value box editable, so a value can also be typed.
        slider->setTextBoxStyle (juce::Slider::TextBoxRight, false, 65, 28);
        slider->setColour (juce::Slider::thumbColourId, thumb);
        // The cast selects the 0 to 255 overload of withAlpha(); 0x66 is 40 percent.
        slider->setColour (juce::Slider::trackColourId, thumb.withAlpha ((juce::uint8) 0x66));
        slider->setColour (juce::Slider::backgroundColourId, sliderBackground);
        slider->setColour (juce::Slider::textBoxTextColourId, valueBoxText);
        slider->setColour (juce::Slider::textBoxBackgroundColourId, valueBoxBackground);
        slider->setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
    }

    // Opening the window changes nothing: the values are set without
    // notification, before the callbacks exist.
    setUpSlider (holdSlider, 200.0, 1500.0, audioProcessor.holdTimeMs.load (std::memory_order_relaxed));
    holdSlider.onValueChange = [this]
    { holdChanged(); };
    // Relaxed order is enough for the load, since the value is used on its own and guards no other
    // data.
    setUpSlider (cutoffSlider, 50.0, 500.0, audioProcessor.monitorCutoffHz.load (std::memory_order_relaxed));
    cutoffSlider.onValueChange = [this]
    { cutoffChanged(); };
    setUpSlider (avgTimeSlider, 1.0, 3000.0, audioProcessor.corrAvgTimeMs.load (std::memory_order_relaxed));
    avgTimeSlider.onValueChange = [this]
    { avgTimeChanged(); };

    addAndMakeVisible (infoLabel);
    // The label is added last and so lies above the sliders. It starts at 255 - 56 = 199 while the
    // lowest slider reaches 178 + 28 = 206, so without this it would take the mouse from that
    // slider's bottom rows.
    infoLabel.setInterceptsMouseClicks (false, false);
    infoLabel.setFont (TandroFonts::plain (16.0f));
    infoLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    infoLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
    infoLabel.setJustificationType (juce::Justification::centredLeft);
    // A scale of 1 keeps the letters at full width; a long help text wraps onto further lines
    // instead of being squeezed.
    infoLabel.setMinimumHorizontalScale (1.0f);

    // The false leaves out events from nested children, so a slider's value box does not report as
    // part of its row.
    for (juce::Component* c : {(juce::Component*) &holdSlider, (juce::Component*) &cutoffSlider, (juce::Component*) &avgTimeSlider, (juce::Component*) &holdLabel, (juce::Component*) &cutoffLabel, (juce::Component*) &avgTimeLabel})
        c->addMouseListener (this, false);
}

AdvancedSettingsWindow::ContentComponent::~ContentComponent()
{
    // Runs before the members are destroyed, so no slider or label is left with a pointer to this
    // listener.
    for (juce::Component* c : {(juce::Component*) &holdSlider, (juce::Component*) &cutoffSlider, (juce::Component*) &avgTimeSlider, (juce::Component*) &holdLabel, (juce::Component*) &cutoffLabel, (juce::Component*) &avgTimeLabel})
        c->removeMouseListener (this);
}

void AdvancedSettingsWindow::ContentComponent::setUpTitle (juce::Label& label, const juce::String& title)
{
    addAndMakeVisible (label);
    label.setText (title, juce::dontSendNotification);
    label.setFont (TandroFonts::bold (14.0f));
    label.setColour (juce::Label::textColourId, titleText);
    label.setJustificationType (juce::Justification::centredLeft);
}

void AdvancedSettingsWindow::ContentComponent::setUpSlider (juce::Slider& slider, double minimum, double maximum, float value)
{
    // The range comes first because setValue() limits to the range in force, and a new slider's 0
    // to 10 would cut 500 down to 10. A stored value outside the range is shown at the nearest
    // limit, but the processor keeps its own until the user moves the slider.
    slider.setRange (minimum, maximum, 1.0);
    slider.setNumDecimalPlacesToDisplay (0);
    slider.setValue ((double) value, juce::dontSendNotification);
}

void AdvancedSettingsWindow::ContentComponent::holdChanged()
{
    // The limits repeat the range given to setUpSlider() in the constructor; change both together.
    audioProcessor.holdTimeMs.store (juce::jlimit (200.0f, 1500.0f, (float) holdSlider.getValue()), std::memory_order_relaxed);
}

void AdvancedSettingsWindow::ContentComponent::cutoffChanged()
{
    // The audio thread designs the monitoring low-pass from the new cutoff at
    // the start of its next block.
    audioProcessor.monitorCutoffHz.store (juce::jlimit (50.0f, 500.0f, (float) cutoffSlider.getValue()), std::memory_order_relaxed);
}

void AdvancedSettingsWindow::ContentComponent::avgTimeChanged()
{
    // Stored before updateCorrelatorWindow(), which is handed no value of its own.
    audioProcessor.corrAvgTimeMs.store (juce::jlimit (1.0f, 3000.0f, (float) avgTimeSlider.getValue()), std::memory_order_relaxed);

    // Before the first prepareToPlay the setting is only stored; preparing
    // posts it to the meters then.
    if (audioProcessor.sampleRate.load (std::memory_order_relaxed) > 0.0)
        audioProcessor.updateCorrelatorWindow();
}

// Reached for the rows through the listener and for the content itself as a component. In the
// latter case no row matches and the help line is emptied.
void AdvancedSettingsWindow::ContentComponent::mouseEnter (const juce::MouseEvent& e)
{
    const auto* c = e.eventComponent;
    juce::String help;

    if (c == &holdSlider || c == &holdLabel)
        help = holdHelp;
    else if (c == &cutoffSlider || c == &cutoffLabel)
        help = cutoffHelp;
    else if (c == &avgTimeSlider || c == &avgTimeLabel)
        help = avgTimeHelp;

    infoLabel.setText (help, juce::dontSendNotification);
}

void AdvancedSettingsWindow::ContentComponent::mouseExit (const juce::MouseEvent&)
{
    // On the way from a title to its slider this clears the text, and the slider's own enter event
    // sets it again.
    infoLabel.setText ({}, juce::dontSendNotification);
}

void AdvancedSettingsWindow::ContentComponent::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    // 255 - 56 puts the line at y = 199.
    const auto separatorY = (float) (getHeight() - helpLineHeight);

    g.fillAll (windowBackground);
    g.setColour (topEdge);
    g.drawLine (0.0f, 0.0f, w, 0.0f, 1.0f);
    g.setColour (helpSeparator);
    g.drawLine (0.0f, separatorY, w, separatorY, 1.0f);
}

void AdvancedSettingsWindow::ContentComponent::resized()
{
    const auto w = getWidth() - 40;

    // Each row takes 68 pixels: an 18-pixel title, a gap of 4, a 28-pixel slider and 18 pixels
    // before the next title. At a width of 360, w is 320.
    holdLabel.setBounds (20, 20, w, 18);
    holdSlider.setBounds (20, 42, w, 28);
    cutoffLabel.setBounds (20, 88, w, 18);
    cutoffSlider.setBounds (20, 110, w, 28);
    avgTimeLabel.setBounds (20, 156, w, 18);
    avgTimeSlider.setBounds (20, 178, w, 28);
    infoLabel.setBounds (20, getHeight() - helpLineHeight, w, helpLineHeight);
}
