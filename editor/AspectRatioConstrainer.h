#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A bounds constrainer that always derives the height from the width at its
    fixed aspect ratio, the width limited to the size limits, whichever edge is
    dragged, and keeps the edges that are not dragged in place. The result
    depends on the proposed width alone. Message thread only.

    As the editor's own constrainer it also tells the plug-in wrappers, and
    through them hosts and window managers, the window's size rule: the
    limits and ratio that useLayout() sets agree with the sizes
    EditorLayout::enforcedSize() accepts. */
class AspectRatioConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    ~AspectRatioConstrainer() override;

    /** The ratio of the unfolded (720/620) or folded (317/620) window and the
        size limits at that ratio: widths 500 to 1200 with the heights the
        layout gives them. */
    void useLayout (bool expanded);

    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds, const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft, bool isStretchingBottom, bool isStretchingRight) override;
};
