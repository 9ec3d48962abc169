/*
 * Draws the rotary knobs, their value figures, the value entry field and the labels. KnobGeometry
 * turns a knob's bounds into a centre and radii, which the painting and the value area share, so
 * the figure stays centred on the cap. The slider's own text box is laid out over that same spot
 * for some knobs but paints nothing until it is edited. The proportions 0.33, 0.35 and 0.7 are
 * written out again in the slider layout and must be changed together.
 */
#include "editor/looks/TandroLookAndFeel.h"

#include "editor/looks/TandroFonts.h"

namespace
{
/** The knob's proportions, all from the side S = min (width, height). */
struct KnobGeometry
{
    // Members initialise in this order, and the unit and the radii are computed from side, so side
    // must stay ahead of them.
    float side, cx, cy, unit, rimRadius, bodyRadius, capRadius, arcRadius;

    // The centre is that of the space above the text box, while side uses the full height. For 80
    // by 100 with a text box of 20, side is 80, the centre (40, 40), the unit 1.6 and the cap
    // radius 26.4.
    KnobGeometry (float x, float y, float width, float height, float textBoxHeight)
        : side (juce::jmin (width, height))
        , cx (x + width / 2.0f)
        , cy (y + (height - textBoxHeight) / 2.0f)
        , unit (0.02f * side)
        , rimRadius (0.48f * side)
        , bodyRadius (0.41f * side)
        , capRadius (0.33f * side)
        , arcRadius (0.45f * side)
    {
    }

    juce::Rectangle<float> circle (float radius) const
    {
        return {cx - radius, cy - radius, 2.0f * radius, 2.0f * radius};
    }
};

// Matches the exact component ID; a slider with another ID or none gets the standard layout.
bool isCentredKnob (const juce::Component& c)
{
    const auto& id = c.getComponentID();
    return id == "0" || id == "1" || id == "5";
}

juce::PathStrokeType roundStroke (float width)
{
    return juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
}
} // namespace

TandroLookAndFeel::TandroLookAndFeel()
{
    setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffeeeeee));
    setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0x00000000));
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
    setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (0x44ffd34d));
}

TandroLookAndFeel::~TandroLookAndFeel() = default;

void TandroLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    g.setColour (juce::Colour (0xee111111));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 4.0f);
}

void TandroLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    g.setColour (juce::Colour (0xa6ffd34d));
    // Centred 1 px inside the edge, the 1.5 px stroke covers 0.25 to 1.75 px from it, so nothing
    // is clipped.
    g.drawRoundedRectangle (1.0f, 1.0f, (float) width - 2.0f, (float) height - 2.0f, 4.0f, 1.5f);
}

void TandroLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // This test comes first so that a knob's value box under edit is not caught by the slider case
    // below. The base class leaves out the text then, since the editor shows it.
    if (label.isBeingEdited())
    {
        LookAndFeel_V2::drawLabel (g, label);
        return;
    }

    if (label.getComponentID() == "menuLabel")
    {
        g.fillAll (label.findColour (juce::Label::backgroundColourId));
        // Drawn plain whatever the label's own style: only its height counts.
        g.setFont (TandroFonts::plain (label.getFont().getHeight()));
        g.setColour (label.findColour (juce::Label::textColourId));
        const juce::Rectangle<int> area (2, 2, juce::jmax (0, label.getWidth() - 4), juce::jmax (0, label.getHeight() - 4));
        g.drawText (label.getText(), area, label.getJustificationType(), true);
        return;
    }

    // A label without a parent gives a null cast and falls through to the standard drawing.
    if (dynamic_cast<juce::Slider*> (label.getParentComponent()) != nullptr)
    {
        // A knob's value box stays invisible: the knob paints the value itself.
        g.fillAll (juce::Colours::transparentBlack);
        return;
    }

    LookAndFeel_V2::drawLabel (g, label);
}

float TandroLookAndFeel::getKnobValueFontHeight (float side)
{
    // Large knobs have room for a relatively smaller figure.
    const auto capRadius = 0.33f * side;
    // The height drops at the threshold: just under 90 it is about 18.4, at 90 about 12.5. Below a
    // side of about 39 the minimum of 8 applies.
    return side >= 90.0f ? 0.42f * capRadius : juce::jmax (8.0f, 0.62f * capRadius);
}

juce::Rectangle<int> TandroLookAndFeel::getKnobValueArea (float x, float y, float width, float height, float textBoxHeight)
{
    const KnobGeometry k (x, y, width, height, textBoxHeight);
    return {(int) (k.cx - k.capRadius), (int) (k.cy - 0.35f * k.capRadius), (int) (2.0f * k.capRadius), (int) (0.7f * k.capRadius)};
}

juce::String TandroLookAndFeel::getKnobValueText (juce::Slider& slider)
{
    // The comparison includes the leading space; any other suffix leaves the formatting to the
    // slider.
    if (slider.getTextValueSuffix() != " Hz")
        return slider.getTextFromValue (slider.getValue());

    // Truncated, not rounded: the figure never shows a value not yet reached.
    const auto v = (float) slider.getValue();

    if (v < 1000.0f)
        return juce::String ((int) v) + " Hz";

    // 1999 Hz therefore reads "1 kHz", and 999.9 Hz, by the branch above, "999 Hz".
    return juce::String ((int) (v / 1000.0f)) + " kHz";
}

// Paints from back to front: rim, body, cap, track, value arc, tip, figure. Each layer covers part
// of the one before, so the order matters.
void TandroLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    // The text box height as set, not as fitted: the knob sits above it.
    const auto textBoxHeight = (float) slider.getTextBoxHeight();
    const KnobGeometry k ((float) x, (float) y, (float) width, (float) height, textBoxHeight);
    const auto u = k.unit;

    g.setColour (juce::Colour (0xff0b0b0b));
    g.fillEllipse (k.circle (k.rimRadius));

    const auto r2 = k.bodyRadius;
    // The radial gradient starts at the top edge of the body and ends at the bottom edge, a
    // distance of two radii, so the light seems to come from above.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2f2f2f), k.cx, k.cy - r2, juce::Colour (0xff080808), k.cx, k.cy + r2, true));
    g.fillEllipse (k.circle (r2));

    // A linear white sheen that has faded out a little below the centre.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x2effffff), k.cx, k.cy - r2, juce::Colour (0x00ffffff), k.cx, k.cy + 0.2f * r2, false));
    g.fillEllipse (k.circle (r2));

    const auto r3 = k.capRadius;
    // Dark at the top and lighter at the bottom, the reverse of the body, which makes the cap look
    // sunken.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff141414), k.cx, k.cy - r3, juce::Colour (0xff2a2a2a), k.cx, k.cy + r3, true));
    g.fillEllipse (k.circle (r3));

    g.setGradientFill (juce::ColourGradient (juce::Colour (0x0fffffff), k.cx, k.cy + 0.4f * r3, juce::Colour (0x00ffffff), k.cx, k.cy - r3, true));
    g.fillEllipse (k.circle (r3));

    const auto r4 = k.arcRadius;
    juce::Path track;
    // Arc angles are in radians, clockwise from twelve o'clock.
    track.addCentredArc (k.cx, k.cy, r4, r4, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    g.setColour (juce::Colour (0xff000000));
    g.strokePath (track, roundStroke (0.1f * u));

    // Smoothstep: the arc moves slowly near both ends of the range.
    const auto p = sliderPos;
    // A position of 0.25 gives about 0.156, 0.5 stays 0.5 and 0.75 gives about 0.844. Only the arc
    // and its tip are eased; the figure shows the slider's real value.
    const auto eased = p * p * (3.0f - 2.0f * p);
    const auto angle = rotaryStartAngle + eased * (rotaryEndAngle - rotaryStartAngle);

    juce::Path valueArc;
    valueArc.addCentredArc (k.cx, k.cy, r4, r4, 0.0f, rotaryStartAngle, angle, true);

    struct ArcPass
    {
        juce::uint32 colour;
        float width;
    };
    // Wide, faint strokes come first and the narrow bright core last, which builds a glow; in
    // another order the core would be tinted over. Widths are in knob units: at side 100 they are
    // 12, 7, 2.8 and 1 px.
    static constexpr ArcPass arcPasses[] = {
        {0x14ff2200, 6.0f},
        {0x2eff4400, 3.5f},
        {0xd9ff3300, 1.4f},
        {0xf2ffccbb, 0.5f}};

    for (const auto& pass : arcPasses)
    {
        g.setColour (juce::Colour (pass.colour));
        g.strokePath (valueArc, roundStroke (pass.width * u));
    }

    // The tip is a short tangent at the arc's end, there even when the arc is empty.
    const juce::Point<float> tip (k.cx + r4 * std::sin (angle), k.cy - r4 * std::cos (angle));
    // The direction (cos, sin) is at right angles to the radius. At angle 0 the tip is at the top
    // and the line runs horizontally, 1.6 units long in all.
    const juce::Point<float> tangent (0.8f * u * std::cos (angle), 0.8f * u * std::sin (angle));
    g.setColour (juce::Colour (0xbffff1c8));
    g.drawLine ({tip - tangent, tip + tangent}, 0.9f * u);

    g.setFont (TandroFonts::plain (getKnobValueFontHeight (k.side)));
    const auto text = getKnobValueText (slider);
    const auto area = getKnobValueArea ((float) x, (float) y, (float) width, (float) height, textBoxHeight);

    g.setColour (juce::Colour (0xaa000000));
    // The dark copy, one pixel right and down, must come before the figure to act as its shadow.
    g.drawText (text, area.translated (1, 1), juce::Justification::centred, false);
    g.setColour (juce::Colour (0xffdddddd));
    g.drawText (text, area, juce::Justification::centred, false);
}

juce::Slider::SliderLayout TandroLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    if (! isCentredKnob (slider))
        return LookAndFeel_V2::getSliderLayout (slider);

    const auto width = slider.getWidth();
    const auto knobHeight = slider.getHeight() - slider.getTextBoxHeight();
    const auto q = 0.33f * (float) juce::jmin (knobHeight, width);

    juce::Slider::SliderLayout layout;
    // The knob gets the whole slider, text box height included, which is why KnobGeometry takes
    // that height off again to find the centre.
    layout.sliderBounds = slider.getLocalBounds();
    // This matches getKnobValueArea as long as the width is no greater than knobHeight, so the
    // entry field opens right over the painted figure.
    layout.textBoxBounds = {(int) ((float) width / 2.0f - q), (int) ((float) knobHeight / 2.0f - 0.35f * q), (int) (2.0f * q), (int) (0.7f * q)};
    return layout;
}
