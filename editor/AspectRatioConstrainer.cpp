#include "editor/AspectRatioConstrainer.h"

AspectRatioConstrainer::~AspectRatioConstrainer() = default;

void AspectRatioConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds, const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft, bool isStretchingBottom, bool isStretchingRight)
{
    const auto ratio = getFixedAspectRatio();

    if (ratio > 0.0)
        bounds.setHeight (juce::roundToInt ((double) bounds.getWidth() / ratio));

    ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop, isStretchingLeft, isStretchingBottom, isStretchingRight);
}
