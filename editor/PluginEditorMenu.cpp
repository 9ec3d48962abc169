// The main menu of the plug-in window and the windows it opens.

#include "editor/PluginEditor.h"

#include "editor/EditorLayout.h"
#include "editor/manual/UserManual.h"

namespace
{
enum MainMenuItem
{
    manualItem = 1,
    creditsItem = 2,
    settingsItem = 3,
    updatesItem = 4
};

/** The menu's width at the window's design size: it is centred under the
    label as if it were this wide. */
constexpr float designMenuWidth = 160.0f;
constexpr float designMenuMinimumWidth = 130.0f;
} // namespace

void Tandro_Beta3AudioProcessorEditor::toggleMainMenu()
{
    // A second press closes every open menu, the preset menu included; each
    // still reports its dismissal to its own callback.
    if (mainMenuOpen)
    {
        juce::PopupMenu::dismissAllActiveMenus();
        mainMenuOpen = false;
        return;
    }

    mainMenuOpen = true;
    showMenu();
}

juce::PopupMenu Tandro_Beta3AudioProcessorEditor::createMainMenu()
{
    juce::PopupMenu menu;
    menu.addItem (manualItem, "Manual");
    menu.addItem (creditsItem, "Credits");
    menu.addItem (settingsItem, "Advanced Settings");
    menu.addSeparator();
    menu.addItem (updatesItem, "Check for Updates");
    return menu;
}

void Tandro_Beta3AudioProcessorEditor::showMenu()
{
    auto menu = createMainMenu();

    const auto scale = (float) getWidth() / (float) EditorLayout::designWidth;
    menuLookAndFeel.scale = scale;
    menu.setLookAndFeel (&menuLookAndFeel);

    const auto label = menuLabel.getScreenBounds();
    const auto shift = (int) (scale * designMenuWidth - (float) menuLabel.getWidth()) / 2;

    const auto options = juce::PopupMenu::Options()
                             .withTargetScreenArea (label.withX (label.getX() - shift))
                             .withMinimumWidth ((int) (scale * designMenuMinimumWidth));

    menu.showMenuAsync (options, [editor = juce::Component::SafePointer<Tandro_Beta3AudioProcessorEditor> (this)] (int result)
                        {
                            if (editor != nullptr)
                                editor->mainMenuChosen (result); });
}

void Tandro_Beta3AudioProcessorEditor::mainMenuChosen (int itemId)
{
    mainMenuOpen = false;

    switch (itemId)
    {
        case manualItem:
            UserManual::show();
            break;
        case creditsItem:
            openCreditsWindow();
            break;
        case settingsItem:
            openSettingsWindow();
            break;
        case updatesItem:
            startUpdateCheck();
            break;
        default:
            break;
    }
}

void Tandro_Beta3AudioProcessorEditor::openCreditsWindow()
{
    // An open window is neither raised nor replaced.
    if (creditsWindow != nullptr)
        return;

    creditsWindow = new CreditsWindow (getScreenBounds());
    creditsWindow->onClose = [this]
    { creditsWindow = nullptr; };
}

void Tandro_Beta3AudioProcessorEditor::openSettingsWindow()
{
    if (settingsWindow != nullptr)
        return;

    settingsWindow = new AdvancedSettingsWindow (audioProcessor.apvts, audioProcessor, tooltipsOn, getScreenBounds());
    settingsWindow->onClose = [this]
    { settingsWindow = nullptr; };
}

bool Tandro_Beta3AudioProcessorEditor::isMenuLookInUse()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && &c->getLookAndFeel() == &menuLookAndFeel)
            return true;

    return false;
}

void Tandro_Beta3AudioProcessorEditor::closeMenuAndWindows()
{
    // A menu still open (the main or the preset menu) draws with this
    // window's menu look, which goes with the window: dismissing detaches the
    // look at once, and the menu's late result then finds no editor.
    if (isMenuLookInUse())
        juce::PopupMenu::dismissAllActiveMenus();

    delete creditsWindow;
    creditsWindow = nullptr;
    delete settingsWindow;
    settingsWindow = nullptr;
}
