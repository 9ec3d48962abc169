/*
 * Builds the popup from a preset listing and turns a chosen item ID back into a position in it;
 * both directions share one offset and one cap, so the index fits only the array the menu was
 * built from.
 */
#include "editor/presets/PresetMenu.h"

#include "editor/presets/PresetLibrary.h"
#include "editor/presets/PresetNames.h"

juce::PopupMenu PresetMenu::build (const juce::Array<juce::File>& presets, const juce::String& currentPresetName)
{
    juce::PopupMenu menu;
    menu.addItem (defaultSettingId, PresetNames::defaultSetting, true, currentPresetName == PresetNames::defaultSetting);

    for (int i = 0; i < juce::jmin (presets.size(), maxListedPresets); ++i)
    {
        const auto name = PresetLibrary::nameOf (presets.getReference (i));
        menu.addItem (firstPresetId + i, name, true, name == currentPresetName);
    }

    menu.addSeparator();
    menu.addItem (saveAsId, "Save As...", true, false);
    menu.addItem (openFolderId, "Open Preset Folder", true, false);
    return menu;
}

int PresetMenu::presetIndexForId (int itemId)
{
    // IDs 2 to 21 give 0 to 19; 0, JUCE's result for a dismissed menu, gives -1.
    return itemId >= firstPresetId && itemId < firstPresetId + maxListedPresets ? itemId - firstPresetId : -1;
}

int PresetMenu::minimumWidth (float scale)
{
    return (int) (160.0f * scale);
}
