#include "tests/support/GuiTestSupport.h"
#include "editor/widgets/BacklitButton.h"
#include "editor/widgets/RoundedPowerButton.h"

#include <gtest/gtest.h>

TEST (BacklitButtonPaint, PressedFaceSinksByOnePixelBelowAStillBezel)
{
    BacklitButton button;
    button.setBounds (0, 0, 78, 42);
    const auto released = GuiTestSupport::paintToImage (button);

    button.mouseDown (GuiTestSupport::mouseEventAt (button, {10.0f, 10.0f}));
    ASSERT_TRUE (button.getPressed());
    const auto pressed = GuiTestSupport::paintToImage (button);

    // Row 3 is the face's top edge at rest and bare bezel while held.
    EXPECT_EQ (pressed.getPixelAt (39, 3), juce::Colour (0xff111111));
    EXPECT_NE (released.getPixelAt (39, 3), juce::Colour (0xff111111));

    // The glow outside the bezel does not move.
    EXPECT_EQ (pressed.getPixelAt (39, 0), released.getPixelAt (39, 0));
    EXPECT_EQ (pressed.getPixelAt (1, 21), released.getPixelAt (1, 21));
}

TEST (RoundedPowerButtonPaint, RaisedWhileRunningSunkenWhileBypassed)
{
    RoundedPowerButton button;
    button.setBounds (0, 0, 80, 27);

    // Just inside the top edge, left of the well: the body's gradient starts
    // at 0xff383838 raised and at 0xff030303 sunken.
    const auto raised = GuiTestSupport::paintToImage (button).getPixelAt (14, 3);
    button.setOn (true);
    const auto sunken = GuiTestSupport::paintToImage (button).getPixelAt (14, 3);

    EXPECT_GT (raised.getBrightness(), sunken.getBrightness() + 0.08f);
    EXPECT_LT (sunken.getBrightness(), 0.06f);
}
