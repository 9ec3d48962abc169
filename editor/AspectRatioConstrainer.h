#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A bounds constrainer that always derives the height from the width at its
    fixed aspect ratio, whichever edge is dragged, before the framework's own
    limits apply. Message thread only. */
class AspectRatioConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    ~AspectRatioConstrainer() override;

    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds, const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft, bool isStretchingBottom, bool isStretchingRight) override;
};
