/*
 * Checks how the credits window divides its height into rows, what it says, how it paints and how
 * it closes. The layout and painting tests need no window: they use the static lineAreas and a
 * bare component painted to an image. The other window tests open it on the desktop and follow it
 * with a SafePointer, because the window deletes itself when its close button is used.
 */
#include "editor/windows/CreditsWindow.h"
#include "editor/windows/CreditsNames.h"
#include "tests/support/GuiTestSupport.h"

#include <gtest/gtest.h>

using R = juce::Rectangle<int>;

TEST (CreditsWindow, RowsLeaveASixthAboveAndTwentyPixelsBelow)
{
    struct Case
    {
        int w, h;
        R version, concept, design;
    };

    // The top sixth is rounded down and 20 pixels stay free below. At 195 high that is 32 above
    // and 195 - 32 - 20 = 143 for the rows, split 47, 48, 48; at 100 high, 16 above and 64 split
    // 21, 21, 22. The spare pixels go to the later rows, so the last one ends exactly 20 above the
    // bottom.
    const Case cases[] = {
        {420, 195, R (0, 32, 420, 47), R (0, 79, 420, 48), R (0, 127, 420, 48)},
        {200, 100, R (0, 16, 200, 21), R (0, 37, 200, 21), R (0, 58, 200, 22)},
        {300, 60, R (0, 10, 300, 10), R (0, 20, 300, 10), R (0, 30, 300, 10)},
    };

    for (const auto& c : cases)
    {
        const auto areas = CreditsWindow::CreditsComponent::lineAreas (c.w, c.h);
        EXPECT_EQ (areas[0], c.version) << c.w << " x " << c.h;
        EXPECT_EQ (areas[1], c.concept) << c.w << " x " << c.h;
        EXPECT_EQ (areas[2], c.design) << c.w << " x " << c.h;
    }
}

TEST (CreditsWindowOnScreenAlone, OpensCentredAt420By195WithTheVersionAndTheBuildsNames)
{
    juce::Component::SafePointer<CreditsWindow> window (new CreditsWindow (R (100, 100, 620, 720)));

    EXPECT_EQ (window->getName(), "Credits");
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (window->isAlwaysOnTop());
    EXPECT_TRUE (window->isUsingNativeTitleBar());
    EXPECT_FALSE (window->isResizable());
    EXPECT_EQ (window->getBackgroundColour(), juce::Colour (0xfffaebd7));
    // Half of 195 is rounded down to 97, so the top left is (200, 363).
    EXPECT_EQ (window->getBounds(), R (100 + 310 - 210, 100 + 360 - 97, 420, 195));

    // The desktop's title bar with its close button, and no taskbar entry.
    const auto flags = window->getPeer()->getStyleFlags();
    EXPECT_NE (flags & juce::ComponentPeer::windowHasCloseButton, 0);
    EXPECT_NE (flags & juce::ComponentPeer::windowHasTitleBar, 0);
    EXPECT_EQ (flags & juce::ComponentPeer::windowAppearsOnTaskbar, 0);

    auto* credits = window->getCreditsComponent();
    ASSERT_NE (credits, nullptr);
    EXPECT_EQ (credits->getBounds().getWidth(), 420);
    EXPECT_EQ (credits->getBounds().getHeight(), 195);
    EXPECT_EQ (credits->getVersionLine(), "Version 2.1.0");
    EXPECT_STREQ (CreditsNames::productVersion, "2.1.0");
    // Built from the same constants the window uses, so this checks the wording around the names;
    // fromUTF8 keeps any non-ASCII letters in them intact.
    EXPECT_EQ (credits->getConceptLine(), "Concept by " + juce::String::fromUTF8 (CreditsNames::conceptFirst) + " & " + juce::String::fromUTF8 (CreditsNames::conceptSecond));
    EXPECT_EQ (credits->getDesignLine(), "Design & Engineering by " + juce::String::fromUTF8 (CreditsNames::design));
    EXPECT_FLOAT_EQ (credits->getTextSize(), 20.0f);

    delete window.getComponent();
}

TEST (CreditsWindow, DefaultNamesNameNoPeople)
{
    // Compared as text: EXPECT_EQ on two char pointers would compare addresses.
    EXPECT_STREQ (CreditsNames::conceptFirst, "Merovane");
    EXPECT_STREQ (CreditsNames::conceptSecond, "the Tandro team");
    EXPECT_STREQ (CreditsNames::design, "Merovane");
}

TEST (CreditsWindow, PaintsThreeCentredWhiteLinesOnBlackInTheirRows)
{
    CreditsWindow::CreditsComponent credits;
    credits.setLines ("Version 2.1.0", "Concept by A & B", "Design & Engineering by C");
    credits.setTextSize (20.0f);
    credits.setSize (420, 195);
    const auto image = GuiTestSupport::paintToImage (credits);

    // Per row: the horizontal extent of the bright pixels.
    const auto areas = CreditsWindow::CreditsComponent::lineAreas (420, 195);
    int rowOfLine = 0;

    for (const auto& area : areas)
    {
        // Start values outside the image on the opposite sides, so the first bright pixel sets
        // both. If a row has none, right stays -1 and the assert below reports the line as not
        // drawn.
        int left = 420, right = -1;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = 0; x < 420; ++x)
                if (image.getPixelAt (x, y).getBrightness() > 0.5f)
                {
                    left = juce::jmin (left, x);
                    right = juce::jmax (right, x);
                }

        ASSERT_GE (right, 0) << "line " << rowOfLine << " is drawn";
        // Letter shapes do not fill their width evenly, so the middle of the drawn pixels may lie
        // up to 3 away from 210.
        EXPECT_NEAR ((left + right) / 2.0, 210.0, 3.0) << "line " << rowOfLine << " is centred";
        ++rowOfLine;
    }

    // Nothing above the first row nor in the bottom 20 pixels; white on black.
    for (int y : {0, 31, 175, 194})
        for (int x = 0; x < 420; ++x)
            ASSERT_EQ (image.getPixelAt (x, y), juce::Colour (0xff000000)) << x << ", " << y;

    // Inside the second row, which spans 79 to 126, but at the far left, where centred text does
    // not reach.
    EXPECT_EQ (image.getPixelAt (0, 100), juce::Colour (0xff000000));
}

TEST (CreditsWindowOnScreenAlone, CloseButtonHidesItCallsOnCloseAndDeletesIt)
{
    juce::Component::SafePointer<CreditsWindow> window (new CreditsWindow (R (0, 0, 620, 720)));
    // Starts as true, so only the callback can turn it false, and only if the window was hidden
    // first.
    bool wasVisibleInOnClose = true;
    int calls = 0;
    window->onClose = [&]
    {
        ++calls;
        // The window must still exist while onClose runs; deletion comes after the callback.
        wasVisibleInOnClose = window->isVisible();
    };

    window->closeButtonPressed();

    EXPECT_EQ (calls, 1);
    EXPECT_FALSE (wasVisibleInOnClose);
    EXPECT_EQ (window.getComponent(), nullptr);
}
