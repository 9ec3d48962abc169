#include "editor/AspectRatioConstrainer.h"
#include "editor/EditorLayout.h"

#include <gtest/gtest.h>

namespace
{
struct Stretch
{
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
                    const auto accepted = EditorLayout::enforcedSize (bounds.getWidth(), expanded);

                    if (bounds.getWidth() != accepted.x || bounds.getHeight() != accepted.y)
                        if (++mismatches <= 5)
                            ADD_FAILURE() << (expanded ? "unfolded " : "folded ") << w << " x " << h << " became " << bounds.getWidth() << " x " << bounds.getHeight()
                                          << " (stretching " << s.top << s.left << s.bottom << s.right << ")";
                }

        EXPECT_EQ (mismatches, 0) << (expanded ? "unfolded" : "folded");
    }
}
