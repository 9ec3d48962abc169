/*
 * Follows a press through the mouse events and paints the button as a stack of layers, from glow
 * to text. The pressed flag and the on state are independent: a click leaves isOn alone until the
 * owner calls setOn(). Painting works everything out from the members and the current size, so the
 * setters may be called in any order.
 */
#include "editor/widgets/BacklitButton.h"

#include "editor/widgets/ButtonMouseRules.h"

BacklitButton::BacklitButton() = default;
BacklitButton::~BacklitButton() = default;

void BacklitButton::mouseExit (const juce::MouseEvent&)
{
    if (isPressed)
    {
        isPressed = false;
        repaint();
    }
}

void BacklitButton::mouseDown (const juce::MouseEvent& e)
{
    // isEnabled() is false also when any parent is disabled.
    if (! isEnabled() || ButtonMouseRules::hasBlockedModifiers (e))
        return;

    isPressed = true;
    repaint();
}

void BacklitButton::mouseUp (const juce::MouseEvent& e)
{
    // A button disabled while held drops the press and reports no click.
    if (! isEnabled())
    {
        isPressed = false;
        return;
    }

    // A blocked release leaves an earlier press alone; leaving the button ends it.
    if (ButtonMouseRules::hasBlockedModifiers (e))
        return;

    // Cleared before the callback, so code run by onClick finds getPressed() false.
    isPressed = false;
    repaint();

    if (ButtonMouseRules::isReleaseInside (*this, e) && onClick != nullptr)
        onClick();
}

void BacklitButton::setOn (bool shouldBeOn)
{
    if (isOn == shouldBeOn)
        return;

    isOn = shouldBeOn;
    repaint();
}

void BacklitButton::setTexts (const juce::String& newOnText, const juce::String& newOffText)
{
    onText = newOnText;
    offText = newOffText;
    repaint();
}

void BacklitButton::setColours (juce::Colour newOnColour, juce::Colour newOffColour)
{
    onColour = newOnColour;
    offColour = newOffColour;
    repaint();
}

void BacklitButton::setFont (const juce::Font& newFont)
{
    font = newFont;
    repaint();
}

void BacklitButton::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto c = getShownColour();
    // Replaces the colour's own alpha instead of scaling it, so a translucent colour from
    // setColours() is drawn as strongly as an opaque one.
    const auto alpha = [c] (int a)
    { return c.withAlpha ((juce::uint8) a); };
    // A height of 20 gives a radius of 6; from about 23.3 up it stays at 7.
    const auto r = juce::jmin (0.3f * h, 7.0f);

    struct GlowLayer
    {
        float inset;
        int alpha;
    };
    static constexpr GlowLayer glowOn[] = {{15.0f, 0x0d}, {12.0f, 0x1a}, {9.0f, 0x26}, {6.0f, 0x33}, {3.0f, 0x40}};
    static constexpr GlowLayer glowOff[] = {{9.0f, 0x08}, {7.2f, 0x0f}, {5.4f, 0x17}, {3.6f, 0x1f}, {1.8f, 0x26}};

    // Both tables need the same length: arrays of different sizes would decay to pointers in this
    // choice, and the loop would not compile.
    for (const auto& layer : isOn ? glowOn : glowOff)
    {
        const auto e = layer.inset;
        g.setColour (alpha (layer.alpha));
        g.fillRoundedRectangle (e, e, w - 2.0f * e, h - 2.0f * e, r + 0.4f * e);
    }

    g.setColour (juce::Colour (0xff111111));
    g.fillRoundedRectangle (2.0f, 2.0f, w - 4.0f, h - 4.0f, r + 1.0f);

    // The face sinks by one pixel while held; glow and bezel stay put.
    const auto y0 = isPressed ? 4.0f : 3.0f;
    const juce::Rectangle<float> face (3.0f, y0, w - 6.0f, h - 6.0f);
    const auto faceH = h - 6.0f;

    // The gradient is tied to y0, so the shading moves with the face when it sinks.
    juce::ColourGradient faceFill (juce::Colour (isOn ? 0xff2a3a2e : 0xff2a2a2a), 3.0f, y0, juce::Colour (isOn ? 0xff161e18 : 0xff181818), 3.0f, y0 + faceH, false);
    faceFill.addColour (0.45, juce::Colour (isOn ? 0xff1e2e22 : 0xff202020));
    g.setGradientFill (faceFill);
    g.fillRoundedRectangle (face, r);

    g.setColour (alpha (isOn ? 0x8c : 0x59));
    // A stroke is centred on its path: 0.6 px in, the 1.2 px outline just reaches the face's edge,
    // and the 1.8 px one passes it by 0.3 px.
    g.drawRoundedRectangle (face.reduced (0.6f), r, isOn ? 1.8f : 1.2f);

    {
        // Only the inner half of the wide stroke shows inside the clip.
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (face.toNearestInt());
        g.setColour (alpha (isOn ? 0x2e : 0x14));
        g.drawRoundedRectangle (face, r, 5.0f);
    }

    if (! isPressed)
    {
        // The highlight has faded out at 38% of the face, before the fill ends at half height, so
        // no edge shows there.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0x0fffffff), 3.0f, y0, juce::Colour (0x00ffffff), 3.0f, y0 + 0.38f * faceH, false));
        g.fillRoundedRectangle (3.0f, y0, w - 6.0f, faceH / 2.0f, r);
    }

    // Above its start a gradient keeps its first colour, here transparent, so filling the whole
    // face tints only the lowest 35%.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x00000000), 3.0f, y0 + 0.65f * faceH, alpha (isOn ? 0x2e : 0x14), 3.0f, y0 + faceH, false));
    g.fillRoundedRectangle (face, r);

    if (isPressed)
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0x55000000), 3.0f, y0, juce::Colour (0x00000000), 3.0f + 0.6f * (w - 6.0f), y0 + 0.6f * faceH, false));
        g.fillRoundedRectangle (face, r);
    }

    // Placed from y0, so the text sinks together with the face.
    const juce::Rectangle<int> textArea (3, (int) y0, (int) (w - 6.0f), (int) faceH);
    const auto& text = getShownText();
    g.setFont (font);

    // The dark copy, one pixel right and down, must come first to lie behind the text as its
    // shadow.
    g.setColour (juce::Colour (0xaa000000));
    g.drawText (text, textArea.translated (1, 1), juce::Justification::centred, false);

    g.setColour (alpha (isOn ? 0x59 : 0x33));
    g.drawText (text, textArea.expanded (1), juce::Justification::centred, false);

    g.setColour (isOn ? c.brighter (0.6f) : alpha (0xbf));
    g.drawText (text, textArea, juce::Justification::centred, false);
}
