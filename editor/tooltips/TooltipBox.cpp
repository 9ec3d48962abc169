#include "editor/tooltips/TooltipBox.h"

#include "editor/looks/TandroFonts.h"

namespace
{
juce::Font initialFont()
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions ("Times", "Regular", 14.0f));
#else
    return juce::Font ("Times", "Regular", 14.0f);
#endif
}

// The text's advance width set on one line, a line break counting as nothing:
// the framework measures a break as a character of its own, so each line is
// measured by itself and the widths added.
float oneLineWidth (const juce::Font& font, const juce::String& text)
{
    float width = 0.0f;

    for (const auto& line : juce::StringArray::fromLines (text))
        width += TandroFonts::stringWidth (font, line);

    return width;
}
} // namespace

TooltipBox::TooltipBox()
    : font (initialFont())
{
    setInterceptsMouseClicks (false, false);
}

TooltipBox::~TooltipBox() = default;

void TooltipBox::setText (const juce::String& newText)
{
    text = newText;

    const auto textW = text.isNotEmpty() ? oneLineWidth (font, text) : 0.0f;
    const auto u = 2.0f * paddingX + textW;

    if (u <= maximumWidth)
    {
        setSize ((int) u + 4, (int) (2.0f * paddingY + font.getHeight()) + 4);
    }
    else
    {
        // Texts with line breaks mostly land here: their one-line width counts
        // every line.
        juce::AttributedString attributed;
        attributed.setText (text);
        attributed.setFont (font);
        attributed.setJustification (juce::Justification::left);
        attributed.setWordWrap (juce::AttributedString::byWord);

        juce::TextLayout layout;
        layout.createLayout (attributed, maximumWidth - 2.0f * paddingX);
        setSize ((int) maximumWidth, (int) (2.0f * paddingY + layout.getHeight()) + 4);
    }

    repaint();
}

void TooltipBox::setFont (juce::Font newFont)
{
    font = newFont;
    repaint();
}

void TooltipBox::paint (juce::Graphics& g)
{
    if (text.isEmpty())
        return;

    const auto area = getLocalBounds().toFloat();
    g.setColour (backgroundColour);
    g.fillRoundedRectangle (area, cornerRadius);
    g.setColour (borderColour);
    g.drawRoundedRectangle (area.reduced (0.5f), cornerRadius, borderThickness);

    g.setColour (textColour);
    g.setFont (font);
    g.drawFittedText (text, area.reduced (paddingX, paddingY).toNearestInt(), juce::Justification::centredLeft, 10);
}
