/*
 * Moves a simulated mouse over the editor and checks which text the tooltip box shows. Events
 * enter at the window's peer and reach the editor by the framework's normal dispatch, so the tests
 * depend on the order of moves: a control is entered only if the mouse was elsewhere before.
 * Tooltips start switched off, so most tests first click the label that turns them on. The box and
 * the display are found by type among the editor's direct children.
 */
#include "editor/display/LirandexDisplay.h"
#include "editor/tooltips/TooltipBox.h"
#include "editor/tooltips/TooltipTexts.h"
#include "tests/support/EditorFixture.h"

/** The editor on screen, driven through its window's own mouse input as the
    platform drives it, so that enter, move and exit reach the editor through
    the listeners it registered. */
class EditorTooltips : public EditorFixture
{
protected:
    void SetUp() override
    {
        // The base class has to provide the editor before it can be placed in a window. TearDown
        // runs the other way round, so the window goes before the base fixture cleans up.
        EditorFixture::SetUp();
        onDesktop = std::make_unique<GuiTestSupport::ScopedInHostWindow> (*editor);
    }

    void TearDown() override
    {
        onDesktop.reset();
        EditorFixture::TearDown();
    }

    void mouseTo (juce::Point<int> inEditor, juce::ModifierKeys mods = {})
    {
        // The position is passed on unchanged, so editor coordinates serve as window coordinates.
        // Without a button in mods this is a move or a release, with one a press.
        editor->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inEditor.toFloat(), mods, juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    }

    void moveOver (juce::Component& c, juce::Point<int> inComponent)
    {
        mouseTo (editor->getLocalPoint (&c, inComponent));
    }

    void clickOn (juce::Component& c)
    {
        // A click takes three events: arrive, press, release. It leaves the mouse resting on the
        // component.
        const auto centre = editor->getLocalPoint (&c, c.getLocalBounds().getCentre());
        mouseTo (centre);
        mouseTo (centre, juce::ModifierKeys::leftButtonModifier);
        mouseTo (centre);
    }

    /** A spot of the window's background that no control covers. */
    void moveToBackground() { mouseTo ({5, 200}); }

    TooltipBox& box()
    {
        for (auto* c : editor->getChildren())
            if (auto* b = dynamic_cast<TooltipBox*> (c))
                return *b;

        throw std::runtime_error ("no tooltip box");
    }

    LirandexDisplay& display()
    {
        for (auto* c : editor->getChildren())
            if (auto* d = dynamic_cast<LirandexDisplay*> (c))
                return *d;

        throw std::runtime_error ("no correlation display");
    }

    bool showing (const char* text) { return box().isVisible() && box().getText() == text; }
    // Asks for both, so a box that is merely invisible but still holds its old text does not count
    // as hidden.
    bool hidden() { return ! box().isVisible() && box().getText().isEmpty(); }

    std::unique_ptr<GuiTestSupport::ScopedInHostWindow> onDesktop;
};

TEST_F (EditorTooltips, OffShowsNothingAndTheLabelSwitchesThemOn)
{
    auto& label = tooltipsLabel();
    moveToBackground();
    moveOver (frequencyKnob(), {60, 10});
    EXPECT_TRUE (hidden());

    clickOn (label);
    EXPECT_EQ (label.getText(), "Tooltips On");
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (0xffb2ffff));
    EXPECT_TRUE (hidden()) << "switching on shows nothing by itself";

    moveOver (frequencyKnob(), {60, 10});
    EXPECT_TRUE (showing (TooltipTexts::frequency));

    moveToBackground();
    EXPECT_TRUE (hidden()) << "leaving a control hides the box";

    clickOn (label);
    EXPECT_EQ (label.getText(), "Tooltips Off");
    moveOver (frequencyKnob(), {60, 10});
    EXPECT_TRUE (hidden());
}

TEST_F (EditorTooltips, EveryMainControlShowsItsOwnText)
{
    clickOn (tooltipsLabel());

    // Off the knobs' centres, where their value boxes lie.
    const std::pair<juce::Component*, const char*> controls[] = {
        {&channelButton(), TooltipTexts::channel},
        {&thresholdKnob(), TooltipTexts::threshold},
        {&frequencyKnob(), TooltipTexts::frequency},
        {&widthKnob(), TooltipTexts::width},
        {&modeButton(), TooltipTexts::mode},
        {&bandButton(), TooltipTexts::band},
        {&powerButton(), TooltipTexts::power},
    };

    for (const auto& [control, text] : controls)
    {
        // Going back to the background first makes every control a fresh entry and clears the
        // previous text.
        moveToBackground();
        moveOver (*control, {control->getWidth() / 2, 6});
        EXPECT_TRUE (showing (text)) << text << " shows " << box().getText();
    }

    // Labels and the background have no text.
    moveToBackground();
    moveOver (menuLabel(), {5, 5});
    EXPECT_TRUE (hidden());
    moveOver (presetLabel(), {5, 5});
    EXPECT_TRUE (hidden());
}

TEST_F (EditorTooltips, TheDisplayHasATextInItsTopZoneAndOneOnItsSelector)
{
    clickOn (tooltipsLabel());
    auto& d = display();
    // The zone is the top 8% of the height, cut to whole pixels. At a height of 210 that is 16.8,
    // so 16: y = 16 shows the text and y = 17 hides it.
    const auto zone = (int) (0.08f * (float) d.getHeight());

    // Entering alone shows nothing; the first movement decides.
    editor->mouseEnter (GuiTestSupport::mouseEventAt (d, {5.0f, 5.0f}));
    EXPECT_TRUE (hidden());

    moveToBackground();
    moveOver (d, {5, zone});
    EXPECT_TRUE (showing (TooltipTexts::display));
    moveOver (d, {6, zone + 1});
    EXPECT_TRUE (hidden());
    moveOver (d, {7, 0});
    EXPECT_TRUE (showing (TooltipTexts::display));

    // Relies on the selector being the display's first child.
    auto& selector = *d.getChildComponent (0);
    moveOver (selector, {5, 5});
    EXPECT_TRUE (showing (TooltipTexts::resolution));
    moveOver (d, {5, d.getHeight() / 2});
    EXPECT_TRUE (hidden());
}

TEST_F (EditorTooltips, WhileBypassedTheLabelCannotSwitchThem)
{
    auto& label = tooltipsLabel();
    // The flag is set directly, so updateLabels() has to be called for the editor to take it in,
    // here and after clearing it.
    processor.currentBypass = true;
    editor->updateLabels();
    clickOn (label);
    EXPECT_EQ (label.getText(), "Tooltips Off");

    processor.currentBypass = false;
    editor->updateLabels();
    // The same click now works, which shows that the bypass alone held it back.
    clickOn (label);
    EXPECT_EQ (label.getText(), "Tooltips On");
}
