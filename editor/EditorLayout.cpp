/*
 * Turns a window width into a window size and the rectangles of the controls. The size is settled
 * first, by limiting the width and deriving the height; the layout then scales the design by the
 * width alone. The height given to the layout moves only the resize corner and sets how tall the
 * correlation display is.
 */
#include "editor/EditorLayout.h"

juce::Point<int> EditorLayout::enforcedSize (int proposedWidth, bool expanded)
{
    // The single-precision floats nearest 720/620 and 317/620.
    const auto ratio = expanded ? 1.1612903f : 0.5112903f;
    const auto w = juce::jlimit (minimumWidth, maximumWidth, proposedWidth);
    // A proposed 400 becomes 500, and 580.65 rounds to a height of 581.
    return {w, juce::roundToInt ((float) w * ratio)};
}

int EditorLayout::foldRequestHeight (int width, bool expanded)
{
    const auto s = (float) width / (float) designWidth;
    // Truncated, not rounded: width 500 unfolded gives 580 here, against 581 from enforcedSize().
    return (int) (s * (float) (expanded ? designHeight : foldedDesignHeight));
}

EditorLayout EditorLayout::compute (int W, int H)
{
    EditorLayout l;
    const auto s = (float) W / (float) designWidth;
    // Each measure is truncated on its own, so a sum of parts can fall short of the scaled sum: at
    // width 500, c (64) + c (16) is 63 but c (80) is 64.
    const auto c = [s] (int n)
    { return (int) ((float) n * s); };
    const auto trunc = [] (float v)
    { return (int) v; };
    l.scale = s;

    const auto m = c (10);
    const auto rowY = c (36) + m + c (2);
    const auto i16 = c (16);
    const auto g = c (4);
    const auto sq = i16 + 1;
    const auto step = g + i16 + 1;
    const auto topY = c (36) + 2 * m;
    const auto rowH = c (180);
    // Centres five columns of 90, 80, 160, 80 and 90; at width 620 they take 500 and leave 60 on
    // either side.
    const auto margin = (W - (c (160) + 2 * (c (80) + c (90)))) / 2;
    const auto x1 = margin + c (90);
    const auto x2 = x1 + c (80);
    const auto rowTop = topY + c (20);
    const auto btnW = c (90) - 2 * c (6);
    const auto knobH = c (64) + i16;
    const auto knobY = topY + trunc (0.2f * (float) rowH) + (rowH - knobH) / 2;
    const auto modeX = x2 + c (160) + c (80) + c (6) + trunc (0.4f * (float) c (90));
    const auto chevronY = topY + rowH + c (8);
    const auto dispY = chevronY + c (20) + g;

    // The corner stays 14 pixels at every scale.
    l.resizeCorner = {W - 14, H - 14, 14, 14};
    l.tooltipsLabel = {m + 20, rowY, c (120), i16};
    l.menuLabel = {c (280) + m + c (130), rowY, c (50), i16};
    l.slotAButton = {c (140), rowY, sq, sq};
    l.slotBButton = {c (140) + step, rowY, sq, sq};
    l.undoButton = {c (140) + 2 * step, rowY, sq, sq};
    l.redoButton = {c (140) + 3 * step, rowY, sq, sq};
    l.presetLabel = {W - (m + c (130)), rowY, c (130), i16};
    l.tooltipBox = {m, rowY + i16 + g, W - 2 * m, c (32)};
    l.powerButton = {x2 + (c (160) - c (80)) / 2, topY + c (170), c (80), c (27)};
    l.channelButton = {margin + c (6) + trunc (-0.4f * (float) c (90)), rowTop + (rowH - c (42)) / 2, btnW, c (42)};
    l.thresholdKnob = {x1 + (c (80) - c (64)) / 2 + trunc (-0.1f * (float) c (80)), knobY, c (64), knobH};
    l.frequencyKnob = {x2 + (c (160) - c (120)) / 2, topY + (rowH - (c (120) + c (20))) / 2, c (120), c (120) + c (20)};
    l.widthKnob = {x2 + c (160) + (c (80) - c (64)) / 2, knobY, c (64), knobH};
    l.modeButton = {modeX, rowTop + trunc (0.18f * (float) rowH), btnW, c (38)};
    l.bandButton = {modeX, rowTop + trunc (0.32f * (float) rowH) + c (38) + c (12), btnW, c (38)};
    l.chevronButton = {m, chevronY, c (20), c (20)};
    // At width 620 dispY is 268: height 720 leaves 399 rows, while the folded 317 leaves -4, which
    // becomes 0.
    l.correlationDisplay = {m, dispY, W - 2 * m, juce::jmax (0, H - m - c (43) - dispY)};

    l.largeFontHeight = 16.0f * s;
    l.tooltipFontHeight = 14.0f * s;
    l.smallFontHeight = 13.0f * s;
    return l;
}
