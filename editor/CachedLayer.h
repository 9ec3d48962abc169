#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

/** An opaque picture that is rendered once per size and pixel scale and then
    copied pixel for pixel, for the parts of a paint that stay the same from
    frame to frame.

    The copy is rendered into an ARGB image, the format the framework paints
    windows into on X11 where the server can show ARGB images; since the
    layer is opaque, copying it gives exactly the pixels that rendering
    directly gives, in either format. Message thread. */
class CachedLayer
{
public:
    using Render = std::function<void (juce::Graphics&)>;

    /** Paints the layer at (0, 0), first rendering it with `render` when the
        size or the pixel scale changed, or after `invalidate`. `render` must
        cover every pixel of the size opaquely. */
    void paint (juce::Graphics&, int width, int height, const Render& render);

    /** Makes the next paint render the layer afresh. */
    void invalidate() noexcept { image = {}; }

private:
    juce::Image image;
    int renderedWidth = -1;
    int renderedHeight = -1;
    float renderedPixelScale = 0.0f;
};
