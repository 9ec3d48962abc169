/*
 * Keeps one picture in screen pixels: a paint renders it again only when the width, height or
 * pixel scale differs from the last rendering, then copies it out.
 */
#include "editor/CachedLayer.h"

void CachedLayer::paint (juce::Graphics& g, int width, int height, const Render& render)
{
    if (width <= 0 || height <= 0)
        return;

    // Rendered at the screen's pixel scale, so that a scaled display gets as
    // sharp a picture as rendering directly would give it.
    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();

    if (image.isNull() || width != renderedWidth || height != renderedHeight || pixelScale != renderedPixelScale)
    {
        const auto w = juce::jmax (1, juce::roundToInt ((float) width * pixelScale));
        const auto h = juce::jmax (1, juce::roundToInt ((float) height * pixelScale));
        // Not cleared, so pixels that `render` leaves out would be undefined.
        image = juce::Image (juce::Image::ARGB, w, h, false);
        juce::Graphics layer (image);
        // The factors use the rounded size: width 501 at 1.25 gives 626 pixels, and 626/501 fills
        // them exactly.
        layer.addTransform (juce::AffineTransform::scale ((float) w / (float) width, (float) h / (float) height));
        render (layer);

        renderedWidth = width;
        renderedHeight = height;
        renderedPixelScale = pixelScale;
    }

    // At pixel scale 1 the sizes match and nothing is resampled.
    if (image.getWidth() == width && image.getHeight() == height)
        g.drawImageAt (image, 0, 0);
    else
        g.drawImageTransformed (image, juce::AffineTransform::scale ((float) width / (float) image.getWidth(), (float) height / (float) image.getHeight()));
}
