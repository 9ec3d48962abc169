/*
 * Sends mouse events straight to two button classes and checks how they react. A shared table of
 * clicks drives both through Rig, which holds the click count. BacklitButton obeys a disabled
 * parent and leaves its own on state alone, while RoundedPowerButton works under a disabled parent
 * and flips its state before it calls onClick.
 */
#include "tests/support/GuiTestSupport.h"
#include "editor/widgets/BacklitButton.h"
#include "editor/widgets/RoundedPowerButton.h"

#include <gtest/gtest.h>

namespace
{
using juce::ModifierKeys;

const ModifierKeys left (ModifierKeys::leftButtonModifier);
const ModifierKeys right (ModifierKeys::rightButtonModifier);
const ModifierKeys leftWithCtrl (ModifierKeys::leftButtonModifier | ModifierKeys::ctrlModifier);
// JUCE defines commandModifier as the Control flag outside macOS, so there this repeats the
// constant above; on macOS it is a separate key.
const ModifierKeys leftWithCommand (ModifierKeys::leftButtonModifier | ModifierKeys::commandModifier);

struct ClickCase
{
    const char* name;
    ModifierKeys mods;
    juce::Point<float> release;
    bool pressedAfterDown;
    int backlitClicks;
    bool powerFlipped; // the power button ignores the enabled state
};

const juce::Point<float> inside {40.0f, 10.0f};
const juce::Point<float> outside {80.0f, 10.0f}; // x == width: the first column outside

const ClickCase clickCases[] = {
    {"plain click inside", left, inside, true, 1, true},
    {"released outside", left, outside, true, 0, false},
    {"right button", right, inside, false, 0, false},
    {"Control held", leftWithCtrl, inside, false, 0, false},
    {"Command held", leftWithCommand, inside, false, 0, false},
};

/** A button of 80 x 20 inside a parent whose enabled state a case sets. */
template <typename Button>
struct Rig
{
    juce::Component parent;
    Button button;
    int clicks = 0;

    explicit Rig (bool parentEnabled)
    {
        parent.setSize (200, 100);
        parent.addAndMakeVisible (button);
        button.setBounds (0, 0, 80, 20);
        // Set on the parent, not the button: a JUCE component counts as enabled only if its
        // parents are too.
        parent.setEnabled (parentEnabled);
        button.onClick = [this]
        { ++clicks; };
    }

    // Calls the handler directly, so no window or hit test is involved and a release can be
    // delivered outside the bounds.
    void press (ModifierKeys mods) { button.mouseDown (GuiTestSupport::mouseEventAt (button, inside, mods)); }
    void release (juce::Point<float> at, ModifierKeys mods) { button.mouseUp (GuiTestSupport::mouseEventAt (button, at, mods)); }
};
} // namespace

TEST (BacklitButtonMouse, PressAndReleaseRules)
{
    for (const auto& c : clickCases)
    {
        SCOPED_TRACE (c.name);
        Rig<BacklitButton> rig (true);
        rig.press (c.mods);
        EXPECT_EQ (rig.button.getPressed(), c.pressedAfterDown);
        rig.release (c.release, c.mods);
        EXPECT_EQ (rig.clicks, c.backlitClicks);
        EXPECT_FALSE (rig.button.getOn()) << "only the owner sets the state";
    }
}

TEST (BacklitButtonMouse, DisabledParentBlocksPressAndClick)
{
    Rig<BacklitButton> rig (false);
    rig.press (left);
    EXPECT_FALSE (rig.button.getPressed());
    rig.release (inside, left);
    EXPECT_EQ (rig.clicks, 0);
}

// A release that carries Control is ignored altogether, so the button stays pressed without a
// click until mouseExit clears it.
TEST (BacklitButtonMouse, BlockedReleaseKeepsPressUntilPointerLeaves)
{
    Rig<BacklitButton> rig (true);
    rig.press (left);
    rig.release (inside, leftWithCtrl);
    EXPECT_TRUE (rig.button.getPressed());
    EXPECT_EQ (rig.clicks, 0);
    rig.button.mouseExit (GuiTestSupport::mouseEventAt (rig.button, outside, ModifierKeys()));
    EXPECT_FALSE (rig.button.getPressed());
}

TEST (RoundedPowerButtonMouse, PressAndReleaseRules)
{
    for (const auto& c : clickCases)
    {
        for (const bool parentEnabled : {true, false})
        {
            SCOPED_TRACE (juce::String (c.name) + (parentEnabled ? "" : ", parent disabled"));
            Rig<RoundedPowerButton> rig (parentEnabled);
            // Starts false, so it ends true only if the callback ran and found the state already
            // flipped.
            bool stateSeenByCallback = false;
            // Replaces the handler set by Rig, so it has to count the clicks itself.
            rig.button.onClick = [&]
            { ++rig.clicks; stateSeenByCallback = rig.button.getOn(); };

            rig.press (c.mods);
            EXPECT_EQ (rig.button.getPressed(), c.pressedAfterDown);
            rig.release (c.release, c.mods);
            // Holds in every row: a release outside the button drops the press although it flips
            // nothing.
            EXPECT_FALSE (rig.button.getPressed());
            EXPECT_EQ (rig.button.getOn(), c.powerFlipped);
            EXPECT_EQ (rig.clicks, c.powerFlipped ? 1 : 0);

            if (c.powerFlipped)
            {
                EXPECT_TRUE (stateSeenByCallback) << "the state flips before onClick runs";
            }
        }
    }
}

TEST (RoundedPowerButtonMouse, SetOnFollowsOwnerAndLedColour)
{
    RoundedPowerButton button;
    // A new button is off and its LED green; switching it on turns the LED red.
    EXPECT_EQ (button.getLedColour(), juce::Colour (0xff00cc44));
    button.setOn (true);
    EXPECT_TRUE (button.getOn());
    EXPECT_EQ (button.getLedColour(), juce::Colour (0xffff2200));
}
