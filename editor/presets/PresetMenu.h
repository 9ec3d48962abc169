#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The items of the preset menu and what their IDs stand for.

    "Default Setting" (1), the first presets of the listing (2 to 21), then a
    separator, "Save As..." (998) and "Open Preset Folder" (999). An item is
    ticked when its text is the current preset's name, case counting. */
class PresetMenu
{
public:
    static constexpr int defaultSettingId = 1;
    static constexpr int firstPresetId = 2;
    static constexpr int maxListedPresets = 20;
    static constexpr int saveAsId = 998;
    static constexpr int openFolderId = 999;

    /** The menu for presets listed by PresetLibrary::list; those after the
        twentieth are not offered. */
    static juce::PopupMenu build (const juce::Array<juce::File>& presets, const juce::String& currentPresetName);

    /** The listing position an item ID chooses, or -1 for an ID that is no
        preset item. */
    static int presetIndexForId (int itemId);

    /** The menu's least width at a window scale (window width / 620). */
    static int minimumWidth (float scale);
};
