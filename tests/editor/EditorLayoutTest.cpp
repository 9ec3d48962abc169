/*
 * Pins the pixel results of EditorLayout, which scales a design 620 wide to the window's width.
 * compute places the controls for a given size, enforcedSize turns a proposed width into an
 * allowed size, and foldRequestHeight gives a height for a width and fold state. The tests fix
 * where each one rounds, truncates or clamps.
 */
#include "editor/EditorLayout.h"

#include <gtest/gtest.h>

using R = juce::Rectangle<int>;

TEST (EditorLayout, DesignSizeRectangles)
{
    const auto l = EditorLayout::compute (620, 720);

    EXPECT_EQ (l.resizeCorner, R (606, 706, 14, 14));
    EXPECT_EQ (l.tooltipsLabel, R (30, 48, 120, 16));
    EXPECT_EQ (l.menuLabel, R (420, 48, 50, 16));
    EXPECT_EQ (l.slotAButton, R (140, 48, 17, 17));
    EXPECT_EQ (l.slotBButton, R (161, 48, 17, 17));
    EXPECT_EQ (l.undoButton, R (182, 48, 17, 17));
    EXPECT_EQ (l.redoButton, R (203, 48, 17, 17));
    EXPECT_EQ (l.presetLabel, R (480, 48, 130, 16));
    EXPECT_EQ (l.tooltipBox, R (10, 68, 600, 32));
    EXPECT_EQ (l.powerButton, R (270, 226, 80, 27));
    EXPECT_EQ (l.channelButton, R (30, 145, 78, 42));
    EXPECT_EQ (l.thresholdKnob, R (150, 142, 64, 80));
    EXPECT_EQ (l.frequencyKnob, R (250, 76, 120, 140));
    EXPECT_EQ (l.widthKnob, R (398, 142, 64, 80));
    EXPECT_EQ (l.modeButton, R (512, 108, 78, 38));
    EXPECT_EQ (l.bandButton, R (512, 183, 78, 38));
    EXPECT_EQ (l.chevronButton, R (10, 244, 20, 20));
    EXPECT_EQ (l.correlationDisplay, R (10, 268, 600, 399));

    EXPECT_FLOAT_EQ (l.largeFontHeight, 16.0f);
    EXPECT_FLOAT_EQ (l.tooltipFontHeight, 14.0f);
    EXPECT_FLOAT_EQ (l.smallFontHeight, 13.0f);
}

TEST (EditorLayout, FoldedDisplayHeightIsClampedToZero)
{
    EXPECT_EQ (EditorLayout::enforcedSize (620, false), juce::Point<int> (620, 317));
    const auto l = EditorLayout::compute (620, 317);
    // The display's bottom lies 53 above the window's, so at 317 it would be 264, above its own
    // top at 268; the height becomes 0 instead of -4.
    EXPECT_EQ (l.correlationDisplay, R (10, 268, 600, 0));
    EXPECT_EQ (l.resizeCorner, R (606, 303, 14, 14));
    EXPECT_EQ (l.powerButton, R (270, 226, 80, 27)) << "the controls do not move when folding";
}

TEST (EditorLayout, SizeEnforcement)
{
    struct Case
    {
        int proposedWidth;
        bool expanded;
        juce::Point<int> size;
    };
    // The width is clamped to 500..1200 first and the height follows from the result: 1300 becomes
    // 1200, and 1200 x 317 / 620 = 613.5 rounds to 614.
    const Case cases[] = {
        {499, true, {500, 581}},
        {1300, false, {1200, 614}},
        {1200, true, {1200, 1394}},
        {700, true, {700, 813}},
        {700, false, {700, 358}},
        {620, true, {620, 720}},
        {0, false, {500, 256}},
        {-50, true, {500, 581}},
    };

    for (const auto& c : cases)
        EXPECT_EQ (EditorLayout::enforcedSize (c.proposedWidth, c.expanded), c.size) << c.proposedWidth << (c.expanded ? " unfolded" : " folded");
}

TEST (EditorLayout, FoldRequestTruncatesAndLayoutRounds)
{
    // 700 x 317 / 620 is 357.9: cut to 357 here, while enforcedSize rounds it to 358. At 620 both
    // agree.
    EXPECT_EQ (EditorLayout::foldRequestHeight (700, false), 357);
    EXPECT_EQ (EditorLayout::foldRequestHeight (700, true), 812);
    EXPECT_EQ (EditorLayout::foldRequestHeight (620, false), 317);
    EXPECT_EQ (EditorLayout::foldRequestHeight (620, true), 720);
}

TEST (EditorLayout, ScalesWithTruncationAtTheLargestWidth)
{
    // Each term is truncated before adding: the label's top is 19 + 69 + 3 = 91, where scaling 48
    // as a whole would give 92.
    const auto l = EditorLayout::compute (1200, 1394);
    // s = 1.9354839: c10 = 19, c36 = 69, c2 = 3, c16 = 30.
    EXPECT_EQ (l.tooltipsLabel, R (39, 91, 232, 30));
    EXPECT_EQ (l.resizeCorner, R (1186, 1380, 14, 14));
    EXPECT_EQ (l.correlationDisplay.getBottom(), 1394 - 19 - 83);
    // Font heights keep their fraction: 16 x 1.9354839 = 30.97.
    EXPECT_NEAR (l.largeFontHeight, 30.97f, 0.01f);
}
