// The editor's preset steps: the preset menu, its result, the save dialog with
// its checks and confirmation, and the warning boxes. Every dialog is created
// on the heap, shown asynchronously and deleted by whoever receives its result;
// every callback that reaches the editor holds a SafePointer and does nothing
// once the window has closed.

#include "editor/PluginEditor.h"

#include "editor/EditorLayout.h"
#include "desktop/DesktopOpener.h"
#include "editor/presets/PresetFile.h"
#include "editor/presets/PresetLibrary.h"
#include "editor/presets/PresetMenu.h"
#include "editor/presets/PresetNames.h"
#include "editor/presets/PresetParameters.h"

namespace
{
using EditorPointer = juce::Component::SafePointer<Tandro_Beta3AudioProcessorEditor>;

void showModally (juce::AlertWindow& window, juce::Component& centreOn, std::function<void (int)> onResult)
{
    window.centreAroundComponent (&centreOn, window.getWidth(), window.getHeight());
    window.enterModalState (true, juce::ModalCallbackFunction::create (std::move (onResult)), false);
}
} // namespace

juce::File Tandro_Beta3AudioProcessorEditor::getPresetsDirectory() const
{
    return PresetLibrary::getDirectory();
}

void Tandro_Beta3AudioProcessorEditor::presetLabelClicked()
{
    // A second click closes the open menu, whose result 0 then arrives.
    if (presetMenuOpen)
    {
        juce::PopupMenu::dismissAllActiveMenus();
        presetMenuOpen = false;
        return;
    }

    presetMenuOpen = true;
    showPresetMenu();
}

void Tandro_Beta3AudioProcessorEditor::showPresetMenu()
{
    PresetLibrary::createDirectory();
    auto menu = PresetMenu::build (PresetLibrary::list (getPresetsDirectory()), currentPresetName);

    menuLookAndFeel.scale = (float) getWidth() / (float) EditorLayout::designWidth;
    menu.setLookAndFeel (&menuLookAndFeel);

    const auto options = juce::PopupMenu::Options()
                             .withTargetScreenArea (presetLabel.getScreenBounds())
                             .withMinimumWidth (PresetMenu::minimumWidth (menuLookAndFeel.scale));

    // The host's wrapper dismisses every open menu just before it destroys the
    // editor, and that result can arrive afterwards.
    menu.showMenuAsync (options, [editor = EditorPointer (this)] (int itemId)
                        {
                            if (editor != nullptr)
                                editor->presetMenuResult (itemId); });
}

void Tandro_Beta3AudioProcessorEditor::presetMenuResult (int itemId)
{
    presetMenuOpen = false;

    if (itemId == PresetMenu::defaultSettingId)
    {
        PresetParameters::restoreDefaults (audioProcessor.apvts);
        setPresetName (PresetNames::defaultSetting);
    }
    else if (const auto index = PresetMenu::presetIndexForId (itemId); index >= 0)
    {
        // Listed again: the folder may have changed while the menu was open.
        const auto presets = PresetLibrary::list (getPresetsDirectory());

        if (index < presets.size())
            loadPreset (presets.getReference (index));
    }
    else if (itemId == PresetMenu::saveAsId)
    {
        savePreset();
    }
    else if (itemId == PresetMenu::openFolderId)
    {
        if (const auto directory = getPresetsDirectory(); directory.isDirectory())
            DesktopOpener::open (directory.getFullPathName());
    }
}

void Tandro_Beta3AudioProcessorEditor::loadPreset (const juce::File& file)
{
    // A file that is refused changes nothing, the name included.
    if (const auto values = PresetFile::read (file))
    {
        PresetParameters::apply (audioProcessor.apvts, *values);
        setPresetName (PresetLibrary::nameOf (file));
    }
}

void Tandro_Beta3AudioProcessorEditor::setPresetName (const juce::String& name)
{
    currentPresetName = name;
    presetLabel.setText (PresetNames::shortenForLabel (name), juce::dontSendNotification);
}

void Tandro_Beta3AudioProcessorEditor::savePreset()
{
    auto* window = new juce::AlertWindow ("Save Preset", "Enter preset name:", juce::MessageBoxIconType::NoIcon);
    window->addTextEditor ("name", currentPresetName == PresetNames::defaultSetting ? juce::String() : currentPresetName, {});
    window->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // Whenever the window gets the keyboard focus, at once or once the window
    // manager hands it over, the name takes it, selected, so that typing
    // replaces it; Return and Escape still reach the window's buttons.
    window->setWantsKeyboardFocus (false);

    if (auto* field = window->getTextEditor ("name"))
        field->setExplicitFocusOrder (1);

    showModally (*window, *this, [editor = EditorPointer (this), window] (int result)
                 {
                     const auto name = window->getTextEditorContents ("name").trim();
                     delete window;

                     if (editor != nullptr && result != 0)
                         editor->savePresetAs (name); });
}

void Tandro_Beta3AudioProcessorEditor::savePresetAs (const juce::String& name)
{
    const auto askAgain = [editor = EditorPointer (this)]
    {
        if (editor != nullptr)
            editor->savePreset();
    };

    switch (const auto check = PresetNames::check (name); check.verdict)
    {
        case PresetNames::Verdict::empty:
            showCustomWarning ("Error", "Preset name cannot be empty.", askAgain);
            return;
        case PresetNames::Verdict::reserved:
            showCustomWarning ("Error", "Invalid name.\nDefault Setting is a reserved name.", askAgain);
            return;
        case PresetNames::Verdict::notAFileName:
            showCustomWarning ("Error", "Invalid name.\n" + check.reason, askAgain);
            return;
        case PresetNames::Verdict::accepted:
            break;
    }

    PresetLibrary::createDirectory();
    const auto target = PresetLibrary::fileFor (getPresetsDirectory(), name);

    if (! target.existsAsFile())
    {
        writePreset (target, name);
        return;
    }

    showCustomWarning ("Overwrite?",
                       "A preset with this name already exists.\nDo you want to overwrite it?",
                       [editor = EditorPointer (this), target, name] (bool overwrite)
                       {
                           if (editor == nullptr)
                               return;

                           if (overwrite)
                               editor->writePreset (target, name);
                           else
                               editor->savePreset();
                       });
}

void Tandro_Beta3AudioProcessorEditor::writePreset (const juce::File& target, const juce::String& name)
{
    // A failed write says nothing and leaves the name as it was.
    PresetLibrary::createDirectory();

    if (PresetFile::write (PresetParameters::capture (audioProcessor.apvts), target))
        setPresetName (name);
}

void Tandro_Beta3AudioProcessorEditor::showCustomWarning (const juce::String& title,
                                                          const juce::String& message,
                                                          std::function<void()> onDismissed)
{
    auto* box = new juce::AlertWindow (title, message, juce::MessageBoxIconType::NoIcon);
    box->setColour (juce::AlertWindow::outlineColourId, juce::Colours::red);
    box->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));

    showModally (*box, *this, [box, onDismissed = std::move (onDismissed)] (int)
                 {
                     delete box;

                     if (onDismissed)
                         onDismissed(); });
}

void Tandro_Beta3AudioProcessorEditor::showCustomWarning (const juce::String& title,
                                                          const juce::String& message,
                                                          std::function<void (bool)> onAnswer)
{
    auto* box = new juce::AlertWindow (title, message, juce::MessageBoxIconType::NoIcon);
    box->setColour (juce::AlertWindow::outlineColourId, juce::Colours::red);
    box->addButton ("Yes", 1, juce::KeyPress (juce::KeyPress::returnKey));
    box->addButton ("No", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    showModally (*box, *this, [box, onAnswer = std::move (onAnswer)] (int result)
                 {
                     if (onAnswer)
                         onAnswer (result == 1);

                     delete box; });
}
