#pragma once

#include <juce_graphics/juce_graphics.h>

/** The window's geometry: the size it must have for a proposed width, and
    every control's rectangle and font height at a given size, scaled from the
    620 x 720 design.

    All scaling is single precision with truncation toward zero, so the same
    width always gives the same rectangles. Pure arithmetic; any thread. */
struct EditorLayout
{
    static constexpr int designWidth = 620;
    static constexpr int designHeight = 720;
    static constexpr int foldedDesignHeight = 317;
    static constexpr int minimumWidth = 500;
    static constexpr int maximumWidth = 1200;

    /** The window size for a proposed width: the width limited to 500..1200,
        the height following from it at 720/620 (unfolded) or 317/620 (folded).
        The proposed height never counts. */
    static juce::Point<int> enforcedSize (int proposedWidth, bool expanded);

    /** The height the fold button asks for at a width: truncated, so it may
        be one pixel short of what enforcedSize() then settles on. */
    static int foldRequestHeight (int width, bool expanded);

    /** The rectangles at a window size that enforcedSize() has already fixed. */
    static EditorLayout compute (int width, int height);

    float scale = 1.0f;

    juce::Rectangle<int> resizeCorner;
    juce::Rectangle<int> tooltipsLabel;
    juce::Rectangle<int> menuLabel;
    juce::Rectangle<int> slotAButton;
    juce::Rectangle<int> slotBButton;
    juce::Rectangle<int> undoButton;
    juce::Rectangle<int> redoButton;
    juce::Rectangle<int> presetLabel;
    juce::Rectangle<int> tooltipBox;
    juce::Rectangle<int> powerButton;
    juce::Rectangle<int> channelButton;
    juce::Rectangle<int> thresholdKnob;
    juce::Rectangle<int> frequencyKnob;
    juce::Rectangle<int> widthKnob;
    juce::Rectangle<int> modeButton;
    juce::Rectangle<int> bandButton;
    juce::Rectangle<int> chevronButton;
    /** Zero high while folded, where the space left for it is negative. */
    juce::Rectangle<int> correlationDisplay;

    /** 16 x scale: the menu labels, the preset label and the channel button. */
    float largeFontHeight = 16.0f;
    /** 14 x scale: the tooltip box. */
    float tooltipFontHeight = 14.0f;
    /** 13 x scale: the mode and band buttons. */
    float smallFontHeight = 13.0f;
};
