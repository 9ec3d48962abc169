/*
 * Stretches the picture in two pieces, body and footer, inside a cached layer, so that most paints
 * at an unchanged size only copy.
 */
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

    // Folded at 620 x 317, a 720-row picture's body still takes 677 rows, and the footer covers it
    // from row 274.
    g.drawImage (picture, 0, 0, width, (int) ((float) bodyH * s), 0, 0, iw, bodyH);
    // The footer strip sits on the bottom edge whatever the window's height,
    // over whatever of the body lies there.
    g.drawImage (picture, 0, height - footerH, width, footerH, 0, bodyH, iw, footerRows);
}

void EditorBackground::paint (juce::Graphics& g, const juce::Image& picture, int width, int height)
{
    // Images compare by shared pixel data, not content; the layer itself checks only size and
    // scale.
    if (picture != scaledFrom)
    {
        scaled.invalidate();
        scaledFrom = picture;
    }

    scaled.paint (g, width, height, [&] (juce::Graphics& layer)
                  { draw (layer, picture, width, height); });
}
