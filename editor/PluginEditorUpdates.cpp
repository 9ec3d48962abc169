// The update check that the main menu starts.

#include "editor/PluginEditor.h"

void Tandro_Beta3AudioProcessorEditor::startUpdateCheck()
{
    // Runs on the message thread and returns once its dialog, centred over
    // this window, is on screen.
    updateChecker.parentComponent = this;
    updateChecker.checkForUpdates();
}
