#include "editor/tooltips/TooltipBox.h"
#include "editor/looks/TandroFonts.h"
#include "editor/tooltips/TooltipTexts.h"

#include <gtest/gtest.h>

TEST (TooltipBox, OneLineTextsFitTheirWidthAndLongerOnesWrapAt400)
{
    TooltipBox box;
    bool self = true, children = true;
    box.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);

    box.setFont (TandroFonts::plain (14.0f));
    box.setTopLeftPosition (10, 68);

    // One line: the text's width and 8 px padding either side, plus 4.
    box.setText (TooltipTexts::mode);
    const auto modeWidth = TandroFonts::plain (14.0f).getStringWidthFloat (TooltipTexts::mode);
    ASSERT_LE (16.0f + modeWidth, 400.0f);
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (10, 68, (int) (16.0f + modeWidth) + 4, 12 + 14 + 4));

    // Three lines, none wider than 384 px: three font heights high.
    box.setText (TooltipTexts::band);
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (10, 68, 400, 12 + 3 * 14 + 4));

    // A line longer than 384 px wraps by word onto a second one.
    box.setText ("Wraps wraps wraps wraps wraps wraps wraps wraps wraps wraps wraps wraps wraps wraps");
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (10, 68, 400, 12 + 2 * 14 + 4));

    box.setText ({});
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (10, 68, 20, 30));
}
