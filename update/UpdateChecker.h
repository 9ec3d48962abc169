#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Answers the user's question whether a newer version exists.

    One call of checkForUpdates fetches the version document (a JSON object
    whose member "version" holds the latest version as text), compares it
    field by field with the running version and shows the answer in one of
    four modal dialogs; the one about a newer version offers to open the
    product page. Every step writes one line to standard error.

    Message thread only. The check blocks the calling thread while it runs,
    for at most about eight seconds however the server and the name lookup
    behave, and returns once its dialog is on screen; key and mouse presses
    made while it blocked are dropped, so none of them answers the dialog. The dialogs belong to nobody: each deletes
    itself when dismissed and may outlive the checker. */
class UpdateChecker
{
public:
    /** The running version and the addresses this build was configured with. */
    UpdateChecker();
    UpdateChecker (juce::String currentVersion, juce::String versionJsonUrl, juce::String productPageUrl);

    void checkForUpdates();

private:
    void showConnectionFailedWindow();
    void showCheckFailedWindow();
    void showNoUpdateWindow();
    void showUpdateWindow (const juce::String& latestVersion);
    void present (juce::AlertWindow&, std::function<void (int)> onResult);

    juce::String currentVersion;
    juce::String versionJsonUrl;
    juce::String productPageUrl;

public:
    /** The dialogs are centred over it when set; the main menu sets it to the
        editor before each check. */
    juce::Component* parentComponent = nullptr;
};
