#pragma once

#include "editor/PluginEditor.h"

/** Reaches the editor's main menu state and steps for tests. */
class EditorMenuTestAccess
{
public:
    explicit EditorMenuTestAccess (Tandro_Beta3AudioProcessorEditor& e)
        : editor (e)
    {
    }

    bool mainMenuOpen() const { return editor.mainMenuOpen; }
    CreditsWindow* creditsWindow() const { return editor.creditsWindow; }
    AdvancedSettingsWindow* settingsWindow() const { return editor.settingsWindow; }
    void choose (int itemId) { editor.mainMenuChosen (itemId); }

    /** Makes the window's update check ask another server. */
    void pointUpdateCheckAt (const juce::String& versionJsonUrl, const juce::String& productPageUrl)
    {
        editor.updateChecker = UpdateChecker ("2.1.0", versionJsonUrl, productPageUrl);
    }
    static juce::PopupMenu mainMenu() { return Tandro_Beta3AudioProcessorEditor::createMainMenu(); }

private:
    Tandro_Beta3AudioProcessorEditor& editor;
};
