#include "editor/AspectRatioConstrainer.h"

#include "editor/EditorLayout.h"

AspectRatioConstrainer::~AspectRatioConstrainer() = default;

void AspectRatioConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds, const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft, bool isStretchingBottom, bool isStretchingRight)
{
    const auto ratio = getFixedAspectRatio();

    if (ratio <= 0.0)
    {
        ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop, isStretchingLeft, isStretchingBottom, isStretchingRight);
        return;
    }

    // The width alone decides, whichever edge moves: a window manager that
    // holds a window at its own size reaches the editor as drags of changing
    // edges, and a rule that let the height decide on some of them would
    // alternate between two sizes for as long as the manager insists.
    const auto w = juce::jlimit (getMinimumWidth(), getMaximumWidth(), bounds.getWidth());
    const auto h = juce::roundToInt ((double) w / ratio);

    // The edges that are not dragged stay where they are.
    const auto x = isStretchingLeft ? bounds.getRight() - w : bounds.getX();
    const auto y = isStretchingTop ? bounds.getBottom() - h : bounds.getY();
    bounds = {x, y, w, h};
}

void AspectRatioConstrainer::useLayout (bool expanded)
{
    const auto smallest = EditorLayout::enforcedSize (EditorLayout::minimumWidth, expanded);
    const auto largest = EditorLayout::enforcedSize (EditorLayout::maximumWidth, expanded);
    setSizeLimits (smallest.x, smallest.y, largest.x, largest.y);

    const auto designHeight = expanded ? EditorLayout::designHeight : EditorLayout::foldedDesignHeight;
    setFixedAspectRatio ((double) EditorLayout::designWidth / (double) designHeight);
}
