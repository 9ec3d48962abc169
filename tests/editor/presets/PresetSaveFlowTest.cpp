/*
 * Drives saving a preset from the menu command through the name dialog to the file on disk, the
 * current name and the label. The tests answer each modal box through DialogDriver, whose calls
 * run the message loop until the box has gone, so the next box or the result can be checked
 * straight afterwards. A refused name or a declined overwrite leads back to a new save dialog,
 * which a test has to answer as well. The later tests cover keyboard answers, a failed write, an
 * editor closed under an open box, and the two forms of warning box.
 */
#include "editor/presets/PresetParameters.h"
#include "tests/editor/presets/PresetEditorFixture.h"

using namespace DialogDriver;

namespace
{
// Lists files and folders at every depth, so even an empty new folder would show up in a
// comparison. Sorting is needed because the order of a directory scan is not fixed.
juce::StringArray filesUnder (const juce::File& folder)
{
    juce::StringArray paths;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
        paths.add (entry.getFile().getRelativePathFrom (folder));

    paths.sort (false);
    return paths;
}
} // namespace

class PresetSaveFlow : public PresetEditorFixture
{
protected:
    /** Opens the save dialog through the menu and checks its make-up. */
    juce::AlertWindow& openSaveDialog()
    {
        // Hands the editor the menu's result directly, so no popup has to be opened and clicked.
        editor->presetMenuResult (PresetMenu::saveAsId);
        return expectSaveDialog();
    }

    // Throws instead of using a fatal assertion, since those return without a value and this
    // method must return a reference. The exception ends the test before a null or wrong dialog is
    // used.
    juce::AlertWindow& expectSaveDialog()
    {
        auto* dialog = waitForAlert();

        if (dialog == nullptr || dialog->getName() != "Save Preset")
            throw std::runtime_error ("no save dialog");

        return *dialog;
    }

    /** Expects the one-button warning with this message and presses OK. */
    void expectWarning (const juce::String& message)
    {
        auto* box = waitForAlert();
        // A fatal assertion leaves only this helper; the calling test carries on after it.
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getName(), "Error");
        EXPECT_EQ (messageOf (*box), message);
        EXPECT_NE (button (*box, "OK"), nullptr);
        EXPECT_EQ (button (*box, "Yes"), nullptr);
        press (*box, "OK");
    }

    juce::String fieldText (juce::AlertWindow& dialog) { return dialog.getTextEditorContents ("name"); }

    // Reads the file raw, so that line endings count in the comparison. A file that cannot be read
    // gives an empty string.
    juce::String bytesOf (const juce::String& fileName)
    {
        juce::MemoryBlock block;
        home.presets().getChildFile (fileName).loadFileAsData (block);
        return block.toString();
    }
};

TEST_F (PresetSaveFlow, SavesUnderTheTrimmedNameAndTicksIt)
{
    auto& dialog = openSaveDialog();
    EXPECT_EQ (messageOf (dialog), "Enter preset name:");
    EXPECT_EQ (fieldText (dialog), "") << "the reserved name is not offered";
    EXPECT_NE (button (dialog, "Cancel"), nullptr);

    // Changed while the dialog is already open: the file must hold the value at the time of OK,
    // not the one from when the dialog opened.
    setPlain (ParameterIds::frequency, 123.4f);
    enterName (dialog, "  My Preset \t");

    EXPECT_EQ (currentAlert(), nullptr) << "no box after a save";
    EXPECT_EQ (bytesOf ("My Preset.xml"), PresetFile::toText (PresetParameters::capture (processor.apvts)));
    // 123.4 has no exact float; the nearest one, written out as a double, is 123.4000015258789.
    EXPECT_TRUE (bytesOf ("My Preset.xml").contains ("frequency=\"123.4000015258789\""));
    EXPECT_EQ (editor->getCurrentPresetName(), "My Preset");
    EXPECT_EQ (label().getText(), "My Preset");

    // Built anew from the folder, so the saved file itself has to be found. The first next() lands
    // on the default item, the second on the only preset.
    const auto menu = PresetMenu::build (PresetLibrary::list (home.presets()), editor->getCurrentPresetName());
    juce::PopupMenu::MenuItemIterator it (menu);
    it.next();
    it.next();
    EXPECT_EQ (it.getItem().text, "My Preset");
    EXPECT_TRUE (it.getItem().isTicked);

    // The next save offers the current name.
    auto& again = openSaveDialog();
    EXPECT_EQ (fieldText (again), "My Preset");
    press (again, "Cancel");
    EXPECT_EQ (currentAlert(), nullptr);
}

TEST_F (PresetSaveFlow, RefusedNamesWarnAndAskAgain)
{
    struct Case
    {
        juce::String typed;
        juce::String message;
    };

    const Case cases[] = {
        {"", "Preset name cannot be empty."},
        {" \t  ", "Preset name cannot be empty."},
        {"Default Setting", "Invalid name.\nDefault Setting is a reserved name."},
        {" Default Setting ", "Invalid name.\nDefault Setting is a reserved name."},
        {"../x", "Invalid name.\nA name cannot contain / or \\."},
        {"a/b", "Invalid name.\nA name cannot contain / or \\."},
        {"a\\b", "Invalid name.\nA name cannot contain / or \\."},
        {"/tmp/evil", "Invalid name.\nA name cannot contain / or \\."},
        {".", "Invalid name.\nA name cannot be \".\" or \"..\"."},
        {"..", "Invalid name.\nA name cannot be \".\" or \"..\"."},
        // A single-line field turns a pasted line break into blanks; a tab stays.
        {"tab\there", "Invalid name.\nA name cannot contain line breaks or control characters."},
        {juce::String::repeatedString ("n", 300), "Invalid name.\nThe name is too long."},
    };

    // Loaded first, so the dialog's refill from the current name shows.
    home.addPreset ("Keys.xml", "<TandroPreset/>");
    editor->presetMenuResult (PresetMenu::firstPresetId);
    // Taken after Keys.xml has been added, so any later difference comes from a refused name. It
    // covers the whole temporary home, not just the presets folder, to catch a name such as "../x"
    // that would land outside it.
    const auto before = filesUnder (home.home);

    for (const auto& c : cases)
    {
        // Each round passes three boxes: the save dialog, the warning and the reopened save
        // dialog. The last has to be cancelled, or the next round would start with a modal box
        // still open.
        enterName (openSaveDialog(), c.typed);
        expectWarning (c.message);

        auto& again = expectSaveDialog();
        EXPECT_EQ (fieldText (again), "Keys") << "refilled from the current name, not the refused text";
        press (again, "Cancel");
        EXPECT_EQ (currentAlert(), nullptr);
    }

    EXPECT_EQ (filesUnder (home.home), before) << "nothing written anywhere";
    EXPECT_EQ (editor->getCurrentPresetName(), "Keys");
}

TEST_F (PresetSaveFlow, TheReservedWordsInOtherCaseAreAnOrdinaryName)
{
    // The reserved name is compared with case, so this spelling is saved to a file of its own.
    enterName (openSaveDialog(), "default setting");
    EXPECT_EQ (currentAlert(), nullptr);
    EXPECT_TRUE (home.presets().getChildFile ("default setting.xml").existsAsFile());
    EXPECT_EQ (editor->getCurrentPresetName(), "default setting");
}

TEST_F (PresetSaveFlow, OverwriteAsksFirst)
{
    // addPreset writes line breaks as "\r\n", so this text is read back as "old\r\n" below.
    home.addPreset ("Keys.xml", "old\n");
    setPlain (ParameterIds::frequency, 400.0f);

    enterName (openSaveDialog(), "Keys");
    auto* confirm = waitForAlert();
    ASSERT_NE (confirm, nullptr);
    EXPECT_EQ (confirm->getName(), "Overwrite?");
    EXPECT_EQ (messageOf (*confirm), "A preset with this name already exists.\nDo you want to overwrite it?");
    press (*confirm, "No");

    auto& again = expectSaveDialog();
    // After "No" the current name is still the default one, which is not offered, so the field is
    // empty rather than holding "Keys".
    EXPECT_EQ (fieldText (again), "");
    EXPECT_EQ (bytesOf ("Keys.xml"), "old\r\n");
    EXPECT_EQ (editor->getCurrentPresetName(), "Default Setting");

    enterName (again, "Keys");
    confirm = waitForAlert();
    ASSERT_NE (confirm, nullptr);
    press (*confirm, "Yes");

    EXPECT_EQ (currentAlert(), nullptr);
    EXPECT_EQ (bytesOf ("Keys.xml"), PresetFile::toText (PresetParameters::capture (processor.apvts)));
    EXPECT_EQ (editor->getCurrentPresetName(), "Keys");
    // Still one file: the preset was replaced in place, with no second copy left beside it.
    EXPECT_EQ (home.presets().getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST_F (PresetSaveFlow, LabelShortensLongNames)
{
    enterName (openSaveDialog(), "123456789012345678");
    EXPECT_EQ (label().getText(), "123456789012345678");

    // Nineteen characters are one too many for the label. Only the label is cut; the current name
    // and the file name keep all nineteen.
    enterName (openSaveDialog(), "1234567890123456789");
    EXPECT_EQ (label().getText(), "123456789012345678...");
    EXPECT_EQ (editor->getCurrentPresetName(), "1234567890123456789");
    EXPECT_TRUE (home.presets().getChildFile ("1234567890123456789.xml").existsAsFile());
}

TEST_F (PresetSaveFlow, KeysAnswerTheDialogs)
{
    GuiTestSupport::ScopedOnDesktop shown (*editor);
    auto& dialog = openSaveDialog();
    // Whenever the window has the keyboard focus, the name has it. Test
    // programs share one display, so the window manager may hand this window
    // the focus late or not at all; where the focus then goes is fixed.
    auto* field = dialog.getTextEditor ("name");
    EXPECT_EQ (dialog.createKeyboardFocusTraverser()->getDefaultComponent (&dialog), field);

    // The result is ignored on purpose: the wait gives up after 400 rounds of 5 ms, about two
    // seconds, and the check below also accepts a window that never got the focus.
    pumpUntil ([&]
               { return field->hasKeyboardFocus (false); });
    EXPECT_TRUE (field->hasKeyboardFocus (false) || ! dialog.getPeer()->isFocused()) << "typing goes into the name";

    dialog.getTextEditor ("name")->setText ("Bass", false);
    // Turns null once the dialog is deleted. The plain reference must not be used after that
    // point, so the wait watches this pointer instead.
    juce::Component::SafePointer<juce::AlertWindow> open (&dialog);

    // Called through Component, where keyPressed is public; AlertWindow does not offer its
    // override publicly.
    static_cast<juce::Component&> (dialog).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    pumpUntil ([&]
               { return open == nullptr; });
    EXPECT_FALSE (home.presets().getChildFile ("Bass.xml").exists()) << "Escape cancels";

    auto& second = openSaveDialog();
    second.getTextEditor ("name")->setText ("Bass", false);
    static_cast<juce::Component&> (second).keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // A successful save opens no further box, so having no current alert means that the key has
    // been handled.
    pumpUntil ([]
               { return currentAlert() == nullptr; });
    EXPECT_TRUE (home.presets().getChildFile ("Bass.xml").existsAsFile()) << "Return saves";
}

TEST_F (PresetSaveFlow, AFailedWriteSaysNothingAndKeepsTheName)
{
    // A file where the presets folder should be: neither the folder nor the
    // preset can be made.
    home.presets().getParentDirectory().createDirectory();
    home.presets().replaceWithText ("in the way");

    enterName (openSaveDialog(), "Bass");
    EXPECT_EQ (currentAlert(), nullptr);
    EXPECT_EQ (editor->getCurrentPresetName(), "Default Setting");
    EXPECT_EQ (label().getText(), "Default Setting");
    // The file in the way is left as it was, not replaced by a folder.
    EXPECT_TRUE (home.presets().existsAsFile());
}

TEST_F (PresetSaveFlow, DialogsAnsweredAfterTheWindowClosedOnlyGoAway)
{
    home.addPreset ("Keys.xml", "old\n");

    // The save dialog, answered OK after the editor has gone.
    auto& dialog = openSaveDialog();
    dialog.getTextEditor ("name")->setText ("Bass", false);
    // The editor has to go between opening the box and answering it. The dialog outlives it, so
    // its button can still be pressed and its result arrives with no editor left.
    editor.reset();
    press (dialog, "OK");
    EXPECT_EQ (currentAlert(), nullptr) << "no dialog reopens";
    EXPECT_FALSE (home.presets().getChildFile ("Bass.xml").exists());

    // The overwrite question, answered Yes after the editor has gone.
    editor = std::make_unique<Tandro_Beta3AudioProcessorEditor> (processor);
    enterName (openSaveDialog(), "Keys");
    auto* confirm = waitForAlert();
    ASSERT_NE (confirm, nullptr);
    editor.reset();
    press (*confirm, "Yes");
    EXPECT_EQ (currentAlert(), nullptr);
    EXPECT_EQ (bytesOf ("Keys.xml"), "old\r\n");

    // A warning whose retry finds no editor.
    editor = std::make_unique<Tandro_Beta3AudioProcessorEditor> (processor);
    enterName (openSaveDialog(), "");
    auto* warning = waitForAlert();
    ASSERT_NE (warning, nullptr);
    editor.reset();
    press (*warning, "OK");
    EXPECT_EQ (currentAlert(), nullptr);
}

TEST_F (PresetSaveFlow, WarningBoxesInBothForms)
{
    bool called = false, goneBeforeCallback = false;
    juce::Component::SafePointer<juce::AlertWindow> box;
    // The callback captures box by reference. It is filled in only after this call returns, which
    // is early enough because the callback runs when OK is pressed.
    editor->showCustomWarning ("Title", "Line one\nline two", [&]
                               {
                                   called = true;
                                   goneBeforeCallback = box == nullptr; });

    box = waitForAlert();
    ASSERT_NE (box.getComponent(), nullptr);
    EXPECT_EQ (box->getName(), "Title");
    EXPECT_EQ (messageOf (*box), "Line one\nline two");
    EXPECT_EQ (box->findColour (juce::AlertWindow::outlineColourId), juce::Colours::red);
    EXPECT_NE (button (*box, "OK"), nullptr);
    EXPECT_EQ (button (*box, "No"), nullptr);
    EXPECT_EQ (box->getBounds().getCentre(), editor->getScreenBounds().getCentre());
    press (*box, "OK");
    EXPECT_TRUE (called);
    EXPECT_TRUE (goneBeforeCallback) << "the box is deleted, then the callback runs";

    // Without a callback the box just goes.
    editor->showCustomWarning ("T", "M", std::function<void()>());
    press (*waitForAlert(), "OK");
    EXPECT_EQ (currentAlert(), nullptr);

    for (const auto& [answer, expected] : {std::pair {"Yes", true}, std::pair {"No", false}})
    {
        // Stays empty if the callback never runs, which a plain bool could not tell apart from the
        // answer "No".
        std::optional<bool> result;
        bool boxAliveInCallback = false;
        juce::Component::SafePointer<juce::AlertWindow> question;
        editor->showCustomWarning ("Q", "?", [&] (bool yes)
                                   { result = yes; boxAliveInCallback = question != nullptr; });
        question = waitForAlert();
        ASSERT_NE (question.getComponent(), nullptr);
        EXPECT_EQ (question->findColour (juce::AlertWindow::outlineColourId), juce::Colours::red);
        press (*question, answer);
        EXPECT_EQ (result, std::optional<bool> (expected)) << answer;
        // The reverse of the one-button form above, where the box is deleted first. A callback
        // must not assume the same order for both.
        EXPECT_TRUE (boxAliveInCallback) << "the answer comes before the box goes";
        EXPECT_EQ (question.getComponent(), nullptr);
    }
}
