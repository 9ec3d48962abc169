#pragma once

#include "editor/CachedLayer.h"

/** The window's background: the 620 x 720 picture stretched to the window
    width over opaque black, with its bottom 43 rows (the footer strip) pinned
    to the bottom edge.

    Scaling the picture is most of what a paint of the window costs, so the
    scaled background is rendered once per window size and then copied.
    Message thread. */
class EditorBackground
{
public:
    static constexpr int footerRows = 43;

    /** Draws the background directly: black, then the body stretched into
        (0, 0, width, trunc(bodyH x s)) and the footer into the bottom
        trunc(43 x s) rows, s = width / 620. A null picture leaves black. */
    static void draw (juce::Graphics&, const juce::Image& picture, int width, int height);

    /** Paints the background from the copy kept for this size, rendering the
        copy first when the size, the pixel scale or the picture changed. */
    void paint (juce::Graphics&, const juce::Image& picture, int width, int height);

private:
    CachedLayer scaled;
    juce::Image scaledFrom;
};
