#include "editor/EditorBackground.h"

#include "editor/EditorLayout.h"

void EditorBackground::draw (juce::Graphics& g, const juce::Image& picture, int width, int height)
{
    g.fillAll (juce::Colours::black);
    g.setOpacity (1.0f);

    const auto iw = picture.getWidth();
    const auto bodyH = picture.getHeight() - footerRows;
    const auto s = (float) width / (float) EditorLayout::designWidth;
    const auto footerH = (int) ((float) footerRows * s);

    g.drawImage (picture, 0, 0, width, (int) ((float) bodyH * s), 0, 0, iw, bodyH);
    // The footer strip sits on the bottom edge whatever the window's height,
    // over whatever of the body lies there.
    g.drawImage (picture, 0, height - footerH, width, footerH, 0, bodyH, iw, footerRows);
}

void EditorBackground::paint (juce::Graphics& g, const juce::Image& picture, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;

    // Rendered at the pixel scale of the screen, so that a scaled display
    // gets as sharp a picture as direct drawing would give it.
    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();

    if (scaled.isNull() || width != scaledWidth || height != scaledHeight || pixelScale != scaledPixelScale || picture != scaledFrom)
    {
        const auto w = juce::jmax (1, juce::roundToInt ((float) width * pixelScale));
        const auto h = juce::jmax (1, juce::roundToInt ((float) height * pixelScale));
        // Opaque, as the window's own backing store is.
        scaled = juce::Image (juce::Image::RGB, w, h, false);
        juce::Graphics sg (scaled);
        sg.addTransform (juce::AffineTransform::scale ((float) w / (float) width, (float) h / (float) height));
        draw (sg, picture, width, height);

        scaledFrom = picture;
        scaledWidth = width;
        scaledHeight = height;
        scaledPixelScale = pixelScale;
    }

    if (scaled.getWidth() == width && scaled.getHeight() == height)
        g.drawImageAt (scaled, 0, 0);
    else
        g.drawImageTransformed (scaled, juce::AffineTransform::scale ((float) width / (float) scaled.getWidth(), (float) height / (float) scaled.getHeight()));
}
