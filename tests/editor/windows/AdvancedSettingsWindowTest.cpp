/*
 * Exercises the settings window against a real processor, mostly through its content component
 * built without a window, and twice through the whole window on the desktop. A slider change, made
 * by setValue or by typing into the value box, is followed into the processor's atomic settings,
 * and for the averaging time on into the pending window length of both meters. The help line is
 * checked twice over: by calling the content's mouse handlers directly and by moving a pointer
 * through the window's peer. Tests build their own processor, so no setting carries over from one
 * to the next.
 */
#include "editor/windows/AdvancedSettingsWindow.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/PeerMouse.h"

#include <gtest/gtest.h>

#include <cmath>

using R = juce::Rectangle<int>;
using Content = AdvancedSettingsWindow::ContentComponent;

namespace
{
const char* const holdHelp = "Amount of time the aligner remains active after signal drops below threshold";
const char* const cutoffHelp = "Low-pass filter frequency for Low band monitoring";
const char* const avgTimeHelp = "Correlation scope integration time";

/** Types text into a slider's value box and commits it, as a user would. */
void typeIntoValueBox (juce::Slider& slider, const juce::String& text)
{
    // The value box is a juce::Label among the slider's children, and the first one found is used.
    // The asserts here leave this helper alone, not the test that called it, so a failure is
    // recorded and the caller carries on.
    for (auto* child : slider.getChildren())
        if (auto* box = dynamic_cast<juce::Label*> (child))
        {
            // The text editor exists only while the label is being edited, so showEditor has to
            // come before getCurrentTextEditor.
            box->showEditor();
            ASSERT_NE (box->getCurrentTextEditor(), nullptr);
            box->getCurrentTextEditor()->setText (text, false);
            // False means the typed text is not discarded: closing the editor commits it, which is
            // what makes the slider take the new value.
            box->hideEditor (false);
            return;
        }

    FAIL() << "the slider has no value box";
}

// The content is constructed from the processor and its parameter state, so the processor has to
// stay declared first. Members are built in declaration order and destroyed in reverse, which
// keeps the processor alive for the content's whole life.
struct SettingsRig
{
    explicit SettingsRig (bool tooltipsOn = false)
        : content (processor.apvts, processor, tooltipsOn)
    {
    }

    Tandro_Beta3AudioProcessor processor;
    Content content;
};
} // namespace

TEST (AdvancedSettingsWindowOnScreenAlone, OpensCentredWithTheCurrentSettingsAndChangesNothing)
{
    Tandro_Beta3AudioProcessor processor;
    // Set before the window opens and unlike the other two settings, which are left as the
    // processor starts them, so the slider can show 1234 only by reading the processor.
    processor.holdTimeMs = 1234.0f;
    // Taken from the output meter but compared with both meters below, so the test also relies on
    // the two starting with the same pending value.
    const auto pending = processor.outputMeter.pendingWindowSamples.load();

    // The window deletes itself when closed. A SafePointer turns null at that moment, which lets
    // the end of the test observe the deletion; the content reference taken next is valid only
    // until then.
    juce::Component::SafePointer<AdvancedSettingsWindow> window (new AdvancedSettingsWindow (processor.apvts, processor, false, R (100, 100, 620, 720)));
    auto& content = window->getContent();

    EXPECT_EQ (window->getName(), "Advanced Settings");
    EXPECT_EQ (window->getBackgroundColour(), juce::Colour (0xff141414));
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (window->isAlwaysOnTop());
    EXPECT_TRUE (window->isUsingNativeTitleBar());
    EXPECT_FALSE (window->isResizable());
    EXPECT_EQ (window->getContentComponent(), &content);
    // Centred on the given area: its centre is (100 + 310, 100 + 360) = (410, 460), and half of
    // 360 x 255 is 180 and, rounded down, 127, giving a top left of (230, 333).
    EXPECT_EQ (window->getBounds(), R (100 + 310 - 180, 100 + 360 - 127, 360, 255));

    EXPECT_EQ (content.holdSlider.getValue(), 1234.0);
    EXPECT_EQ (content.cutoffSlider.getValue(), 200.0);
    EXPECT_EQ (content.avgTimeSlider.getValue(), 650.0);
    EXPECT_EQ (content.cutoffSlider.getTextFromValue (content.cutoffSlider.getValue()), "200");
    EXPECT_EQ (content.avgTimeSlider.getTextFromValue (content.avgTimeSlider.getValue()), "650");

    // Filling the sliders while opening must not write back: the settings keep their values and
    // neither meter is posted a new window length.
    EXPECT_EQ (processor.holdTimeMs.load(), 1234.0f);
    EXPECT_EQ (processor.monitorCutoffHz.load(), 200.0f);
    EXPECT_EQ (processor.corrAvgTimeMs.load(), 650.0f);
    EXPECT_EQ (processor.outputMeter.pendingWindowSamples.load(), pending);
    EXPECT_EQ (processor.inputMeter.pendingWindowSamples.load(), pending);

    int closes = 0;
    window->onClose = [&]
    { ++closes; };
    // The callback has to run exactly once, and the window is gone by the time closeButtonPressed
    // returns, with no message loop run in between.
    window->closeButtonPressed();
    EXPECT_EQ (closes, 1);
    EXPECT_EQ (window.getComponent(), nullptr);
}

TEST (AdvancedSettingsWindow, RowsHaveTheirTitlesRangesAndLook)
{
    SettingsRig rig;
    auto& c = rig.content;

    struct Row
    {
        juce::Label& title;
        juce::Slider& slider;
        const char* text;
        double minimum, maximum;
    };

    // Ties each title to its slider and range, so the shared look is checked in one loop and a
    // failure message can name the row.
    const Row rows[] = {{c.holdLabel, c.holdSlider, "Hold (ms)", 200.0, 1500.0},
                        {c.cutoffLabel, c.cutoffSlider, "Low Pass Cutoff (Hz)", 50.0, 500.0},
                        {c.avgTimeLabel, c.avgTimeSlider, "Correlator Avg Time (ms)", 1.0, 3000.0}};

    for (const auto& row : rows)
    {
        EXPECT_EQ (row.title.getText(), row.text);
        EXPECT_TRUE (row.title.getFont().isBold());
        EXPECT_FLOAT_EQ (row.title.getFont().getHeight(), 14.0f);
        EXPECT_EQ (row.title.findColour (juce::Label::textColourId), juce::Colour (0xffcccccc));

        EXPECT_EQ (row.slider.getMinimum(), row.minimum) << row.text;
        EXPECT_EQ (row.slider.getMaximum(), row.maximum) << row.text;
        EXPECT_EQ (row.slider.getInterval(), 1.0) << row.text;
        EXPECT_EQ (row.slider.getSliderStyle(), juce::Slider::LinearHorizontal);
        EXPECT_EQ (row.slider.getTextBoxPosition(), juce::Slider::TextBoxRight);
        EXPECT_TRUE (row.slider.isTextBoxEditable());
        EXPECT_EQ (row.slider.getTextBoxWidth(), 65);
        EXPECT_EQ (row.slider.getTextBoxHeight(), 28);
        EXPECT_EQ (row.slider.findColour (juce::Slider::thumbColourId), juce::Colour (0xff00ffff));
        EXPECT_EQ (row.slider.findColour (juce::Slider::trackColourId), juce::Colour (0x6600ffff));
        EXPECT_EQ (row.slider.findColour (juce::Slider::backgroundColourId), juce::Colour (0xff0a0a0a));
        EXPECT_EQ (row.slider.findColour (juce::Slider::textBoxTextColourId), juce::Colour (0xffcccccc));
        EXPECT_EQ (row.slider.findColour (juce::Slider::textBoxBackgroundColourId), juce::Colour (0xff0d0d0d));
        EXPECT_EQ (row.slider.findColour (juce::Slider::textBoxOutlineColourId), juce::Colour (0x00000000));
    }

    EXPECT_EQ (c.infoLabel.getText(), "");
    // Both flags start as true, so the false results below can come only from the label's own
    // settings.
    bool clicks = true, childClicks = true;
    c.infoLabel.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    EXPECT_FALSE (childClicks);
    EXPECT_EQ (c.infoLabel.findColour (juce::Label::textColourId), juce::Colour (0xffffffff));
    // A minimum scale of 1 keeps long help text from being squeezed horizontally to fit.
    EXPECT_EQ (c.infoLabel.getMinimumHorizontalScale(), 1.0f);
}

TEST (AdvancedSettingsWindow, LaysTheRowsOutAndTheHelpLineAtTheBottom)
{
    SettingsRig rig;
    auto& c = rig.content;
    ASSERT_EQ (c.getWidth(), 360);
    ASSERT_EQ (c.getHeight(), 255);

    // Rows repeat every 68 pixels: an 18 pixel title, a gap of 4, a 28 pixel slider and a gap of
    // 18, so 20 + 68 = 88 and 88 + 68 = 156.
    EXPECT_EQ (c.holdLabel.getBounds(), R (20, 20, 320, 18));
    EXPECT_EQ (c.holdSlider.getBounds(), R (20, 42, 320, 28));
    EXPECT_EQ (c.cutoffLabel.getBounds(), R (20, 88, 320, 18));
    EXPECT_EQ (c.cutoffSlider.getBounds(), R (20, 110, 320, 28));
    EXPECT_EQ (c.avgTimeLabel.getBounds(), R (20, 156, 320, 18));
    EXPECT_EQ (c.avgTimeSlider.getBounds(), R (20, 178, 320, 28));
    // The help line takes the bottom 56 pixels, 255 - 56 = 199, while the last slider ends at 178
    // + 28 = 206. They share 7 rows of pixels, which is why the label must let mouse clicks
    // through.
    EXPECT_EQ (c.infoLabel.getBounds(), R (20, 199, 320, 56));

    // A larger size widens the rows to 400 - 2 * 20 = 360 and moves the help line to 300 - 56 =
    // 244; row heights and positions stay as they were.
    c.setSize (400, 300);
    EXPECT_EQ (c.holdSlider.getBounds(), R (20, 42, 360, 28));
    EXPECT_EQ (c.infoLabel.getBounds(), R (20, 244, 360, 56));
}

TEST (AdvancedSettingsWindow, SlidersStoreTheirSettingLimitedToTheRange)
{
    SettingsRig rig;
    auto& c = rig.content;
    auto& p = rig.processor;
    GuiTestSupport::ScopedOnDesktop shown (c); // the value box's editor takes the keyboard focus

    // The synchronous notification runs the slider's listener before setValue returns, so the
    // setting can be read on the next line.
    c.holdSlider.setValue (c.holdSlider.getMinimum(), juce::sendNotificationSync);
    EXPECT_EQ (p.holdTimeMs.load(), 200.0f) << "dragged to the left end";

    // Typed into the value box: beyond either end, or between steps.
    struct Case
    {
        juce::Slider& slider;
        std::atomic<float>& setting;
        const char* typed;
        float stored;
    };

    // Values past an end stop at that end, and 733.6 goes to the nearest whole step, 734. The last
    // hold and cutoff cases leave 734 and 500 behind, which the end of the test relies on.
    const Case cases[] = {{c.holdSlider, p.holdTimeMs, "5000", 1500.0f},
                          {c.holdSlider, p.holdTimeMs, "-3", 200.0f},
                          {c.holdSlider, p.holdTimeMs, "733.6", 734.0f},
                          {c.cutoffSlider, p.monitorCutoffHz, "10", 50.0f},
                          {c.cutoffSlider, p.monitorCutoffHz, "900", 500.0f},
                          {c.avgTimeSlider, p.corrAvgTimeMs, "0", 1.0f},
                          {c.avgTimeSlider, p.corrAvgTimeMs, "99999", 3000.0f}};

    for (const auto& k : cases)
    {
        typeIntoValueBox (k.slider, k.typed);
        EXPECT_EQ (k.setting.load(), k.stored) << k.typed;
    }

    // Text that is no number in range never stores anything outside it.
    for (auto* typed : {"nan", "inf", "-inf", "1e400", "abc", ""})
    {
        typeIntoValueBox (c.avgTimeSlider, typed);
        // Which value results is left open: keeping the old one passes as well as falling to an
        // end of the range.
        const auto stored = p.corrAvgTimeMs.load();
        EXPECT_TRUE (std::isfinite (stored) && stored >= 1.0f && stored <= 3000.0f) << typed << " stored " << stored;
    }

    // Each slider writes only its own setting.
    EXPECT_EQ (p.holdTimeMs.load(), 734.0f);
    EXPECT_EQ (p.monitorCutoffHz.load(), 500.0f);
}

// The expected window is 0.4 times the samples in the averaging time, with the fraction dropped:
// 44100 Hz and 1 ms give 44.1 * 0.4 = 17.64, so 17, and 48000 Hz and 650 ms give 31200 * 0.4 =
// 12480.
TEST (AdvancedSettingsWindow, AveragingTimeIsPostedToBothMetersInSamples)
{
    struct Case
    {
        double rate;
        double ms;
        int window;
    };

    const Case cases[] = {{44100.0, 1.0, 17}, {44100.0, 1000.0, 17640}, {44100.0, 3000.0, 52920}, {48000.0, 650.0, 12480}, {4000.0, 1.0, 1}, {192000.0, 3000.0, 230400}};

    for (const auto& c : cases)
    {
        SettingsRig rig;
        rig.processor.sampleRate = c.rate;
        // A slider does not notify when set to the value it already has, so it is first moved
        // silently to a different one. For the 650 ms case that has to be 651, otherwise the next
        // call would post nothing.
        rig.content.avgTimeSlider.setValue (c.ms == 650.0 ? 651.0 : 650.0, juce::dontSendNotification);
        rig.content.avgTimeSlider.setValue (c.ms, juce::sendNotificationSync);

        EXPECT_EQ (rig.processor.corrAvgTimeMs.load(), (float) c.ms);
        EXPECT_EQ (rig.processor.outputMeter.pendingWindowSamples.load(), c.window) << c.rate << " Hz, " << c.ms << " ms";
        EXPECT_EQ (rig.processor.inputMeter.pendingWindowSamples.load(), c.window) << c.rate << " Hz, " << c.ms << " ms";
    }

    // Before any preparation the time is only stored.
    SettingsRig rig;
    rig.processor.sampleRate = 0.0;
    // Minus one cannot come from the calculation, so any post to a meter would show.
    rig.processor.outputMeter.pendingWindowSamples = -1;
    rig.processor.inputMeter.pendingWindowSamples = -1;
    rig.content.avgTimeSlider.setValue (100.0, juce::sendNotificationSync);
    EXPECT_EQ (rig.processor.corrAvgTimeMs.load(), 100.0f);
    EXPECT_EQ (rig.processor.outputMeter.pendingWindowSamples.load(), -1);
    EXPECT_EQ (rig.processor.inputMeter.pendingWindowSamples.load(), -1);
}

TEST (AdvancedSettingsWindow, HelpLineExplainsTheRowUnderTheMouseWhateverTheTooltips)
{
    for (bool tooltipsOn : {false, true})
    {
        SettingsRig rig (tooltipsOn);
        auto& c = rig.content;

        // Titles and sliders of a row share one text; the content's own background and the help
        // line itself have none.
        const std::pair<juce::Component*, const char*> cases[] = {
            {&c.holdSlider, holdHelp},
            {&c.holdLabel, holdHelp},
            {&c.cutoffSlider, cutoffHelp},
            {&c.cutoffLabel, cutoffHelp},
            {&c.avgTimeSlider, avgTimeHelp},
            {&c.avgTimeLabel, avgTimeHelp},
            {&c, ""},
            {&c.infoLabel, ""},
        };

        for (const auto& [component, help] : cases)
        {
            // The handler is called on the content while the event names the component under the
            // mouse, so the row has to be found from the event. Leaving must clear the text again.
            c.mouseEnter (GuiTestSupport::mouseEventAt (*component, {1.0f, 1.0f}));
            EXPECT_EQ (c.infoLabel.getText(), help) << component->getName() << " tooltips " << tooltipsOn;
            c.mouseExit (GuiTestSupport::mouseEventAt (*component, {1.0f, 1.0f}));
            EXPECT_EQ (c.infoLabel.getText(), "");
        }
    }
}

TEST (AdvancedSettingsWindow, PaintsTheBackgroundAndItsTwoLines)
{
    SettingsRig rig;
    const auto image = GuiTestSupport::paintToImage (rig.content);
    const juce::Colour background (0xff141414);

    // Column 5 lies left of the rows, which start at x = 20, so no control covers the sampled
    // pixels.
    EXPECT_EQ (image.getPixelAt (5, 100), background);
    EXPECT_EQ (image.getPixelAt (5, 254), background);
    // Each line is one pixel thick on its row's edge, so it covers half of
    // the rows on either side of it.
    EXPECT_NE (image.getPixelAt (5, 0), background);
    EXPECT_NE (image.getPixelAt (5, 198), background);
    // Only the direction of the tint is checked, since a half covered pixel blends with the
    // background: the upper line leans to green and blue, the lower one is redder than the
    // background.
    EXPECT_GT (image.getPixelAt (5, 0).getGreen(), background.getGreen());
    EXPECT_GT (image.getPixelAt (5, 0).getBlue(), image.getPixelAt (5, 0).getRed());
    EXPECT_GT (image.getPixelAt (5, 198).getRed(), background.getRed());
}

TEST (AdvancedSettingsWindowOnScreenAlone, HelpLineFollowsThePointerAcrossTheWindow)
{
    // Moves sent through the window's peer, so the framework decides which
    // component the pointer enters and leaves.
    Tandro_Beta3AudioProcessor processor;
    juce::Component::SafePointer<AdvancedSettingsWindow> window (new AdvancedSettingsWindow (processor.apvts, processor, false, R (0, 0, 620, 720)));
    auto& c = window->getContent();
    PeerMouse mouse (*window);

    const auto moveOnto = [&] (juce::Component& target, juce::Point<float> offset)
    {
        mouse.moveTo (target, offset);
        return c.infoLabel.getText();
    };

    // The value box is a component of its own inside the slider, so the pointer leaves the slider
    // on entering it and the help disappears.
    juce::Component* valueBox = nullptr;
    for (auto* child : c.cutoffSlider.getChildren())
        if (dynamic_cast<juce::Label*> (child) != nullptr)
            valueBox = child;
    ASSERT_NE (valueBox, nullptr);

    EXPECT_EQ (moveOnto (c.holdSlider, {30, 14}), holdHelp);
    // y = 80 falls between the end of the first slider at 70 and the next title at 88.
    EXPECT_EQ (moveOnto (c, {10, 80}), "") << "the background between rows";
    EXPECT_EQ (moveOnto (c.cutoffLabel, {5, 9}), cutoffHelp);
    EXPECT_EQ (moveOnto (c.cutoffSlider, {30, 14}), cutoffHelp);
    EXPECT_EQ (moveOnto (*valueBox, {10, 10}), "") << "the slider's value box";
    EXPECT_EQ (moveOnto (c.avgTimeSlider, {30, 14}), avgTimeHelp);
    // 30 pixels into the help line is y = 229, below the last slider's end at 206, so the
    // background is what lies under the pointer.
    EXPECT_EQ (moveOnto (c.infoLabel, {30, 30}), "");

    // The SafePointer does not own the window, and it was not closed by its button here, so it has
    // to be deleted by hand.
    delete window.getComponent();
}
