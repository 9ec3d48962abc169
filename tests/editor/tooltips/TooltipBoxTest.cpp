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

// A line break counts as no width: a text whose lines add up to at most 384 px
// takes the one-line branch, as the Channel text does at the design width
// (the framework's own string width would count the break as a character and
// wrap it into a 400 x 44 box). Every other text is sized by the same rule.
TEST (TooltipBox, ALineBreakAddsNoWidth)
{
    const auto font = TandroFonts::plain (14.0f);
    TooltipBox box;
    box.setFont (font);

    box.setText (TooltipTexts::channel);
    EXPECT_EQ (box.getBounds().getWidth(), 403);
    EXPECT_EQ (box.getBounds().getHeight(), 30);

    for (const auto* text : {TooltipTexts::channel, TooltipTexts::threshold, TooltipTexts::frequency, TooltipTexts::width, TooltipTexts::mode, TooltipTexts::band, TooltipTexts::power, TooltipTexts::display, TooltipTexts::resolution})
    {
        float lines = 0.0f;
        for (const auto& line : juce::StringArray::fromLines (text))
            lines += font.getStringWidthFloat (line);

        box.setText (text);

        if (16.0f + lines <= 400.0f)
        {
            EXPECT_EQ (box.getWidth(), (int) (16.0f + lines) + 4) << text;
            EXPECT_EQ (box.getHeight(), 30) << text;
        }
        else
        {
            EXPECT_EQ (box.getWidth(), 400) << text;
            EXPECT_GT (box.getHeight(), 30) << text;
        }
    }
}
