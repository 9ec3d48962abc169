#pragma once

#include <juce_graphics/juce_graphics.h>

/** The two kinds of font the window uses: the framework's default typeface at
    a height, plain or in its "Bold" style. Every font of the window is made
    here, so that the same height gives the same font on every framework
    version the code builds with. */
namespace TandroFonts
{
inline juce::Font plain (float height)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions (height));
#else
    return juce::Font (height);
#endif
}

inline juce::Font bold (float height)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions (height).withStyle ("Bold"));
#else
    return juce::Font (height, juce::Font::bold);
#endif
}
/** The advance width of a text set on one line in the font. */
inline float stringWidth (const juce::Font& font, const juce::String& text)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::GlyphArrangement::getStringWidth (font, text);
#else
    return font.getStringWidthFloat (text);
#endif
}
} // namespace TandroFonts
