#pragma once

#include <juce_graphics/juce_graphics.h>

/** The window's palette, fixed at load time. */
namespace TandroColors
{
inline const juce::Colour background {0xff111111};
inline const juce::Colour accent {0xff00ffff};
inline const juce::Colour green {0xff00cc44};
inline const juce::Colour textPrimary {0xffffffff};
inline const juce::Colour textSecondary {0xff888888};
} // namespace TandroColors
