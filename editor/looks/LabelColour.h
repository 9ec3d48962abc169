#pragma once

#include <juce_graphics/juce_graphics.h>

/** The window's pale cyan, beside the palette: the text of the header labels
    and of the A/B, undo and redo buttons. */
inline const juce::Colour labelTextColour {0xffb2ffff};
