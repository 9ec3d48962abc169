/*
 * Tracks the press and on/off state of a pill-shaped button and draws it entirely from gradients,
 * strokes and paths. A press only sets a flag; the release decides whether the state flips, and
 * onClick runs last, once the new state is stored. Whatever changes either flag asks for a
 * repaint, and paint() picks the raised or sunken body, lays the glyph over it and darkens the
 * whole while pressed. Both bodies take their recess from one shared geometry, so the two states
 * line up.
 */
#include "editor/widgets/RoundedPowerButton.h"

#include "editor/widgets/ButtonMouseRules.h"

namespace
{
/** The recessed well that holds the glyph, shared by both bodies. */
struct Well
{
    // inset stands first because members are initialised in declaration order and x, y, w and h
    // are worked out from it.
    float inset, x, y, w, h, corner;

    // A 60 by 30 button gets an inset of 5.4, a well of 49.2 by 19.2 and a corner of 9.6, half the
    // well's height, which makes its ends full half circles.
    explicit Well (float width, float height)
        : inset (0.18f * height)
        , x (inset)
        , y (inset)
        , w (width - 2.0f * inset)
        , h (height - 2.0f * inset)
        , corner ((height - 2.0f * inset) / 2.0f)
    {
    }

    juce::Rectangle<float> area() const { return {x, y, w, h}; }
};

// A straight two-colour gradient from ARGB values. Beyond its end points the end colour carries
// on, so one that ends in zero alpha leaves the rest of the filled shape as it was.
juce::ColourGradient linear (juce::uint32 from, float x1, float y1, juce::uint32 to, float x2, float y2)
{
    return juce::ColourGradient (juce::Colour (from), x1, y1, juce::Colour (to), x2, y2, false);
}
} // namespace

RoundedPowerButton::RoundedPowerButton() = default;
RoundedPowerButton::~RoundedPowerButton() = default;

void RoundedPowerButton::mouseExit (const juce::MouseEvent&)
{
    // Also clears the flag left by a release that mouseUp() ignored because of its modifiers.
    // Plain hovering costs no repaint.
    if (isPressed)
    {
        isPressed = false;
        repaint();
    }
}

void RoundedPowerButton::mouseDown (const juce::MouseEvent& e)
{
    // No enabled test: the power button stays usable while everything else is dimmed.
    if (ButtonMouseRules::hasBlockedModifiers (e))
        return;

    isPressed = true;
    repaint();
}

void RoundedPowerButton::mouseUp (const juce::MouseEvent& e)
{
    if (ButtonMouseRules::hasBlockedModifiers (e))
        return;

    // Cleared before the inside test, so that a release outside cancels the press without a flip
    // or a callback.
    isPressed = false;

    if (! ButtonMouseRules::isReleaseInside (*this, e))
    {
        repaint();
        return;
    }

    // The light changes at once; the owner's next refresh confirms it.
    isOn = ! isOn;
    // Repaint is requested before the callback, and no member is used after onClick, which already
    // sees the new state through getOn().
    repaint();

    if (onClick != nullptr)
        onClick();
}

// Never calls onClick, so the owner can set the state from inside its own click handler without
// starting a loop.
void RoundedPowerButton::setOn (bool shouldBeOn)
{
    if (isOn == shouldBeOn)
        return;

    isOn = shouldBeOn;
    repaint();
}

void RoundedPowerButton::paint (juce::Graphics& g)
{
    if (isOn)
        paintSunkenBody (g);
    else
        paintRaisedBody (g);

    paintGlyph (g);

    if (isPressed)
    {
        // Black at 0x33 of 0xff, one fifth, drawn last so that it dims body and glyph alike.
        g.setColour (juce::Colour (0x33000000));
        g.fillRoundedRectangle (0.0f, 0.0f, (float) getWidth(), (float) getHeight(), (float) getHeight() / 2.0f);
    }
}

void RoundedPowerButton::paintRaisedBody (juce::Graphics& g) const
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto r = h / 2.0f;
    const Well well (w, h);

    // Kept as uint8 so that withAlpha() takes them as 0 to 255; its float overload expects 0 to 1.
    static constexpr juce::uint8 shadowAlpha[] = {0x17, 0x2e, 0x45, 0x5c, 0x73};

    // Runs from the faintest, most displaced layer to the darkest: k = 5 uses 0x17 and starts at
    // (1.5, 3.0), k = 1 uses 0x73 and starts at (0.3, 0.6). The right edge stays at w for each k,
    // while the bottom reaches h + 0.3k.
    for (int k = 5; k >= 1; --k)
    {
        const auto kf = (float) k;
        g.setColour (juce::Colours::black.withAlpha (shadowAlpha[5 - k]));
        g.fillRoundedRectangle (0.3f * kf, 0.6f * kf, w - 0.3f * kf, h - 0.3f * kf, r);
    }

    juce::ColourGradient body (juce::Colour (0xff383838), 0.0f, 0.0f, juce::Colour (0xff141414), 0.0f, h, false);
    body.addColour (0.45, juce::Colour (0xff1e1e1e));
    g.setGradientFill (body);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, r);

    g.setColour (juce::Colour (0xb2000000));
    // A one-pixel stroke is centred on its path, so the half-pixel inset keeps all of it within
    // the bounds.
    g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, r, 1.0f);

    {
        // The saved state ends the clip with this block; without it everything painted later would
        // be cut to the upper half.
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (0, 0, (int) w, (int) (h / 2.0f));
        g.setColour (juce::Colour (0x03ffffff));
        g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, r, 1.0f);
    }

    g.setGradientFill (linear (0xff060606, well.x, well.y, 0xff111111, well.x, well.y + well.h));
    g.fillRoundedRectangle (well.area(), well.corner);

    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (well.area().toNearestInt());
        // Shade falling from the well's upper rim, gone after 40 percent of its height.
        g.setGradientFill (linear (0x80000000, well.x, well.y, 0x00000000, well.x, well.y + 0.4f * well.h));
        g.fillRoundedRectangle (well.area(), well.corner);
    }

    g.setColour (juce::Colour (0x99000000));
    g.drawRoundedRectangle (well.area(), well.corner, 1.0f);

    g.setGradientFill (linear (0x08ffffff, 0.0f, 0.0f, 0x00ffffff, 0.0f, h / 2.0f));
    g.fillRoundedRectangle (1.0f, 1.0f, w - 2.0f, h / 2.0f, r);
}

void RoundedPowerButton::paintSunkenBody (juce::Graphics& g) const
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto r = h / 2.0f;
    const Well well (w, h);

    // Darkest at the top and lighter below, the reverse of the raised body, so the button looks
    // pushed in. The rim highlight moves to the lower edge for the same reason.
    juce::ColourGradient body (juce::Colour (0xff030303), 0.0f, 0.0f, juce::Colour (0xff1c1c1c), 0.0f, h, false);
    body.addColour (0.5, juce::Colour (0xff0a0a0a));
    g.setGradientFill (body);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, r);

    g.setColour (juce::Colour (0xf2000000));
    g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, r, 1.5f);

    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (0, (int) (0.55f * h), (int) w, (int) (0.45f * h));
        g.setColour (juce::Colour (0x0fffffff));
        g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, r, 1.0f);
    }

    g.setColour (juce::Colour (0xff040404));
    g.fillRoundedRectangle (well.area(), well.corner);

    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (well.area().toNearestInt());

        // Three layers in turn: a grey glow fading down over 70 percent of the well, another
        // fading rightwards over 55 percent, then a shade that deepens towards the bottom.
        g.setGradientFill (linear (0x80444444, well.x, well.y, 0x00000000, well.x, well.y + 0.7f * well.h));
        g.fillRoundedRectangle (well.area(), well.corner);
        g.setGradientFill (linear (0x59444444, well.x, well.y, 0x00000000, well.x + 0.55f * well.w, well.y));
        g.fillRoundedRectangle (well.area(), well.corner);
        g.setGradientFill (linear (0x00000000, well.x, well.y + 0.2f * well.h, 0x33000000, well.x, well.y + well.h));
        g.fillRoundedRectangle (well.area(), well.corner);
    }

    g.setColour (juce::Colour (0xe6000000));
    g.drawRoundedRectangle (well.area(), well.corner, 1.0f);

    g.setColour (juce::Colour (0x26000000));
    g.drawRoundedRectangle (well.x + 1.0f, well.y + 1.0f, well.w - 2.0f, well.h - 2.0f, well.corner, 1.5f);
}

void RoundedPowerButton::paintGlyph (juce::Graphics& g) const
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto led = getLedColour();
    // For a 60 by 30 button d is 18.6, the radius 9.3 and the stroke t 1.86. The floor of 1.5
    // takes over once d falls below 15.
    const auto d = 0.62f * juce::jmin (w, h);
    const auto cx = w / 2.0f;
    const auto cy = 0.55f * h;
    const auto radius = d / 2.0f;
    const auto t = juce::jmax (1.5f, 0.1f * d);

    // A ring open by 45 degrees at the top, and the stem through the gap.
    juce::Path arc;
    // Angles run clockwise from the top, so the ring starts 22.5 degrees right of it and ends 22.5
    // degrees left. The radius is reduced by t to leave room for the stroke.
    arc.addCentredArc (cx, cy, radius - t, radius - t, 0.0f, juce::MathConstants<float>::pi / 8.0f, 15.0f * juce::MathConstants<float>::pi / 8.0f, true);

    juce::Path stem;
    stem.startNewSubPath (cx, cy - radius + t);
    stem.lineTo (cx, cy - t);

    struct Pass
    {
        float width;
        juce::Colour colour;
    };
    // Widest and faintest first, so the solid core ends on top of its glow: widths are 3.1t, 2.4t,
    // 1.7t and t. The glow is stronger while isOn is true.
    const Pass passes[] = {
        {t + 3.0f * 0.7f * t, led.withAlpha ((juce::uint8) (isOn ? 0x1a : 0x0f))},
        {t + 2.0f * 0.7f * t, led.withAlpha ((juce::uint8) (isOn ? 0x33 : 0x1f))},
        {t + 0.7f * t, led.withAlpha ((juce::uint8) (isOn ? 0x4c : 0x2e))},
        {t, isOn ? led.brighter (0.3f) : led},
    };

    for (const auto& pass : passes)
    {
        g.setColour (pass.colour);
        g.strokePath (arc, juce::PathStrokeType (pass.width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.strokePath (stem, juce::PathStrokeType (pass.width, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
    }
}
