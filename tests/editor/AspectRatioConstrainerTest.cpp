/*
 * Checks that the constrainer and EditorLayout::enforcedSize agree on which window sizes are
 * allowed, both unfolded and folded. One test fixes the limits, a second sweeps proposals through
 * checkBounds and compares each result with the layout's rule, and a third checks which edges hold
 * still. useLayout has to come before checkBounds, because the limits and the ratio depend on the
 * fold state.
 */
#include "editor/AspectRatioConstrainer.h"
#include "editor/EditorLayout.h"

#include <gtest/gtest.h>

namespace
{
struct Stretch
{
    // Declared in the order in which checkBounds takes its flags; the tables below fill them by
    // position.
    bool top, left, bottom, right;
};

// No edge (a host or parent setting bounds), each corner and each edge.
constexpr Stretch stretches[] = {
    {false, false, false, false},
    {false, false, true, true},
    {true, true, false, false},
    {false, true, true, false},
    {true, false, false, true},
    {false, false, false, true},
    {false, false, true, false},
    {true, false, false, false},
    {false, true, false, false},
};
} // namespace

TEST (AspectRatioConstrainer, LimitsFollowTheLayoutsSizeRuleForBothRatios)
{
    AspectRatioConstrainer constrainer;

    // Heights are the width times 720 / 620, rounded: 500 gives 580.6, so 581, and 1200 gives
    // 1393.5, so 1394.
    constrainer.useLayout (true);
    EXPECT_EQ (constrainer.getMinimumWidth(), 500);
    EXPECT_EQ (constrainer.getMinimumHeight(), 581);
    EXPECT_EQ (constrainer.getMaximumWidth(), 1200);
    EXPECT_EQ (constrainer.getMaximumHeight(), 1394);
    EXPECT_DOUBLE_EQ (constrainer.getFixedAspectRatio(), 620.0 / 720.0);

    constrainer.useLayout (false);
    EXPECT_EQ (constrainer.getMinimumHeight(), 256);
    EXPECT_EQ (constrainer.getMaximumHeight(), 614);
    EXPECT_DOUBLE_EQ (constrainer.getFixedAspectRatio(), 620.0 / 317.0);
}

/** Whatever a drag, host or parent proposes, the constrainer hands out only
    sizes that the layout keeps as they are, so resized() never has to snap. */
TEST (AspectRatioConstrainer, EveryProposalEndsAtASizeTheLayoutAccepts)
{
    AspectRatioConstrainer constrainer;
    const juce::Rectangle<int> screen (0, 0, 4000, 4000);

    for (const bool expanded : {true, false})
    {
        constrainer.useLayout (expanded);
        const auto previous = juce::Rectangle<int> (100, 100, 620, EditorLayout::enforcedSize (620, expanded).y);
        int mismatches = 0;

        // Runs past both width limits, 500 and 1200, and pairs each width with heights mostly off
        // the ratio, so clamping and ratio correction meet in one call.
        for (int w = 300; w <= 1500; ++w)
            for (const int h : {1, 300, w, 2 * w, 3000})
                for (const auto& s : stretches)
                {
                    // A dragged left or top edge moves while the opposite one stays.
                    auto bounds = juce::Rectangle<int> (s.left ? previous.getRight() - w : previous.getX(),
                                                        s.top ? previous.getBottom() - h : previous.getY(),
                                                        w,
                                                        h);
                    constrainer.checkBounds (bounds, previous, screen, s.top, s.left, s.bottom, s.right);
                    // Judged by the width that came out, not the one proposed: the choice of width
                    // is left open, but width and height must belong together.
                    const auto accepted = EditorLayout::enforcedSize (bounds.getWidth(), expanded);

                    // Counts every mismatch but prints five at most per fold state, since the
                    // loops make over 50,000 calls for each.
                    if (bounds.getWidth() != accepted.x || bounds.getHeight() != accepted.y)
                        if (++mismatches <= 5)
                            ADD_FAILURE() << (expanded ? "unfolded " : "folded ") << w << " x " << h << " became " << bounds.getWidth() << " x " << bounds.getHeight()
                                          << " (stretching " << s.top << s.left << s.bottom << s.right << ")";
                }

        EXPECT_EQ (mismatches, 0) << (expanded ? "unfolded" : "folded");
    }
}

TEST (AspectRatioConstrainer, EdgesThatAreNotDraggedStayInPlace)
{
    AspectRatioConstrainer constrainer;
    constrainer.useLayout (true);
    const juce::Rectangle<int> previous (100, 100, 620, 720);
    const juce::Rectangle<int> screen (0, 0, 4000, 4000);

    struct Case
    {
        juce::Rectangle<int> proposed;
        Stretch stretch;
        juce::Rectangle<int> expected;
    };
    // The previous bounds end at 720 across and 820 down. A top-left drag to width 720 needs
    // height 836, so the top goes to 820 - 836 = -16, above the screen's top edge.
    const Case cases[] = {
        {{100, 100, 700, 700}, {false, false, true, true}, {100, 100, 700, 813}},       // bottom-right corner
        {{50, 100, 670, 720}, {false, true, false, false}, {50, 100, 670, 778}},        // left edge: the right one stays
        {{0, 0, 720, 820}, {true, true, false, false}, {0, -16, 720, 836}},             // top-left corner: bottom and right stay
        {{100, 100, 2000, 2000}, {false, false, false, false}, {100, 100, 1200, 1394}}, // set by a host
    };

    for (const auto& c : cases)
    {
        auto bounds = c.proposed;
        constrainer.checkBounds (bounds, previous, screen, c.stretch.top, c.stretch.left, c.stretch.bottom, c.stretch.right);
        EXPECT_EQ (bounds, c.expected) << c.proposed.toString() << " became " << bounds.toString();
    }
}
