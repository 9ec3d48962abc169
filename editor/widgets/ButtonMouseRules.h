#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The press and release tests shared by the window's own buttons. */
namespace ButtonMouseRules
{
/** Control, Command and the right button are left to the host (automation
    shortcuts, context menus), so the buttons ignore events that carry them. */
inline bool hasBlockedModifiers (const juce::MouseEvent& e)
{
    return e.mods.isCtrlDown() || e.mods.isCommandDown() || e.mods.isRightButtonDown();
}

/** A release counts as a click only where it lands, whatever path the
    pointer took while held. */
inline bool isReleaseInside (const juce::Component& button, const juce::MouseEvent& e)
{
    return button.getLocalBounds().contains (e.getPosition());
}
} // namespace ButtonMouseRules
