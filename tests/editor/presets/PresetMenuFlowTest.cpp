/*
 * Follows the preset menu from the click on the label to its effect on the parameters, the preset
 * name and the label text. A few tests open the real menu and pump the message loop, because its
 * window comes and goes asynchronously. The others call presetMenuResult with an id, as if the
 * user had chosen that item. Ids from firstPresetId upwards index the folder's sorted list, so the
 * files a test creates decide what each id means.
 */
#include "tests/editor/presets/PresetEditorFixture.h"
#include "tests/support/FakeDesktopOpener.h"

#include "editor/looks/TandroMenuLookAndFeel.h"

using PresetMenuFlow = PresetEditorFixture;

namespace
{
const juce::String xmlHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n";

// Yields null both when nothing is modal and when the modal component is an alert, so a dialog is
// not mistaken for the menu.
juce::Component* shownMenu()
{
    auto* modal = juce::Component::getCurrentlyModalComponent();
    return dynamic_cast<juce::AlertWindow*> (modal) == nullptr ? modal : nullptr;
}
} // namespace

TEST_F (PresetMenuFlow, LabelOpensTheMenuUnderItAndASecondClickClosesIt)
{
    GuiTestSupport::ScopedOnDesktop shown (*editor);
    editor->setSize (930, 1080);
    // Without this, finding the folder after the click would not show that the click created it.
    ASSERT_FALSE (home.presets().exists());

    clickPresetLabel();
    // The flag is set during the click itself, while the menu window only turns up once the
    // message loop has run.
    EXPECT_TRUE (editor->isPresetMenuOpen());
    EXPECT_TRUE (home.presets().isDirectory()) << "created before the menu is built";
    ASSERT_TRUE (DialogDriver::pumpUntil ([]
                                          { return shownMenu() != nullptr && shownMenu()->isShowing(); }));

    // Drawn in the menu look at the window's scale, at least 160 x scale wide,
    // below the label.
    auto* menu = shownMenu();
    auto* look = dynamic_cast<TandroMenuLookAndFeel*> (&menu->getLookAndFeel());
    ASSERT_NE (look, nullptr);
    // At 930 x 1080 the expected scale is 1.5, which makes the minimum width 160 x 1.5 = 240.
    EXPECT_FLOAT_EQ (look->scale, 1.5f);
    EXPECT_GE (menu->getWidth(), 240);
    EXPECT_GE (menu->getScreenY(), label().getScreenBounds().getY());

    clickPresetLabel();
    EXPECT_FALSE (editor->isPresetMenuOpen());
    EXPECT_TRUE (DialogDriver::pumpUntil ([]
                                          { return shownMenu() == nullptr; }));
    // Closing by a second click is not a choice, so the name is still the one the window opened
    // with.
    EXPECT_EQ (editor->getCurrentPresetName(), "Default Setting");

    clickPresetLabel();
    EXPECT_TRUE (editor->isPresetMenuOpen()) << "the next click opens it again";
    EXPECT_TRUE (DialogDriver::pumpUntil ([]
                                          { return shownMenu() != nullptr; }));

    // Dismissed by any other way, the menu's result 0 clears the flag.
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (DialogDriver::pumpUntil ([this]
                                          { return ! editor->isPresetMenuOpen(); }));

    // Clicks on anything but the label open nothing.
    editor->mouseDown (GuiTestSupport::mouseEventAt (*editor, {5.0f, 5.0f}));
    EXPECT_FALSE (editor->isPresetMenuOpen());
}

TEST_F (PresetMenuFlow, MenuResultAfterTheWindowClosedDoesNothing)
{
    // On the desktop for the test's whole length: the window goes with the editor.
    editor->addToDesktop (0);
    editor->setVisible (true);
    clickPresetLabel();
    ASSERT_TRUE (DialogDriver::pumpUntil ([]
                                          { return shownMenu() != nullptr; }));

    // As the host's wrapper does: dismiss, then destroy at once.
    juce::PopupMenu::dismissAllActiveMenus();
    // The dismissed menu delivers its result later through the message loop, when the editor it
    // was meant for is already gone. The callback has to notice that before it touches the editor.
    editor.reset();
    DialogDriver::pumpUntil ([]
                             { return shownMenu() == nullptr; });
    // The menu may vanish before its result is delivered, so the loop runs a little longer to let
    // a late callback arrive.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    // There is no value left to compare. Getting here without a crash is the result.
    SUCCEED();
}

TEST_F (PresetMenuFlow, LoadsTheChosenFileOrNothing)
{
    struct Case
    {
        const char* what;
        juce::String text;
        bool loads;
        std::array<float, 6> plain;
    };

    // Each level repeats the one before ten times, so l3 would expand to 1000 copies of "lol",
    // 3000 characters.
    const auto bomb = "<!DOCTYPE TandroPreset [<!ENTITY l0 \"lol\"><!ENTITY l1 \"&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;\">"
                      "<!ENTITY l2 \"&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;\"><!ENTITY l3 \"&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;\">]>"
                      "<TandroPreset frequency=\"&l3;\"/>";

    // The expected values are what the parameters hold, not what the file says: -5 Hz is raised to
    // 20, a width of 99 drops to 10, and the switch value 0.7 becomes 1 while 0.2 becomes 0. The
    // fallback width 0.707 appears as 0.71 for the same reason. Cases that do not load leave the
    // array empty, since they are compared with the values from before.
    const Case cases[] = {
        {"only frequency 120", xmlHeader + "<TandroPreset frequency=\"120\"/>", true, {120.0f, 0.71f, 0.0f, 0.0f, 0.0f, 0.5f}},
        {"frequency 1000", xmlHeader + "<TandroPreset frequency=\"1000\"/>", true, {500.0f, 0.71f, 0.0f, 0.0f, 0.0f, 0.5f}},
        {"clamped, snapped and switched", "<TandroPreset frequency=\"-5\" allPassQ=\"99\" chnl=\"0.7\" bandSelect=\"0.2\" monoListen=\"7\" corrThreshold=\"0.333\"/>", true, {20.0f, 10.0f, 1.0f, 0.0f, 1.0f, 0.33f}},
        {"root tag in other case", "<TANDROPRESET frequency=\"120\"/>", true, {120.0f, 0.71f, 0.0f, 0.0f, 0.0f, 0.5f}},
        {"non-finite values fall back", "<TandroPreset frequency=\"nan\" allPassQ=\"inf\" chnl=\"nan\" bandSelect=\"-inf\" monoListen=\"nan\" corrThreshold=\"-nan\"/>", true, {300.0f, 0.71f, 0.0f, 0.0f, 0.0f, 0.5f}},
        {"beyond float", "<TandroPreset frequency=\"1e39\" allPassQ=\"-1e39\"/>", true, {500.0f, 0.3f, 0.0f, 0.0f, 0.0f, 0.5f}},
        {"hand-written: comments", "<!-- my bass -->\n<TandroPreset frequency=\"120\"><!-- warm --></TandroPreset>\n<!-- end -->", true, {120.0f, 0.71f, 0.0f, 0.0f, 0.0f, 0.5f}},
        {"hand-written: document type", xmlHeader + "<!DOCTYPE TandroPreset>\n<TandroPreset frequency=\"120\"/>", true, {120.0f, 0.71f, 0.0f, 0.0f, 0.0f, 0.5f}},
        {"hand-written: children in both forms", "<TandroPreset frequency=\"120\"><note>my bass</note><a></a><b/></TandroPreset>", true, {120.0f, 0.71f, 0.0f, 0.0f, 0.0f, 0.5f}},
        {"hand-written: a grandchild", "<TandroPreset frequency=\"120\"><a><b/></a></TandroPreset>", false, {}},
        {"hand-written: comment never closed", "<!-- my bass\n<TandroPreset frequency=\"120\"/>", false, {}},
        {"another root tag", "<Tandro frequency=\"120\"/>", false, {}},
        {"damaged", xmlHeader + "<TandroPreset frequency=\"120\" allPassQ=\"1", false, {}},
        {"unclosed root", "<TandroPreset frequency=\"120\">", false, {}},
        {"entity bomb", bomb, false, {}},
        {"deep nesting", juce::String::repeatedString ("<TandroPreset frequency=\"120\">", 20000), false, {}},
        {"empty file", {}, false, {}},
    };

    for (const auto& c : cases)
    {
        // Starting from an empty folder keeps the list at exactly two files, sorted Start then
        // Test, so the two ids used below stay right in every round.
        home.presets().deleteRecursively();
        home.addPreset ("Start.xml", "<TandroPreset frequency=\"222\" allPassQ=\"4.2\" chnl=\"1\" bandSelect=\"1\" monoListen=\"1\" corrThreshold=\"0.3\"/>");
        home.addPreset ("Test.xml", c.text);

        // Start's values differ from both the fallbacks and the defaults, so a refused file that
        // still reset something would show up.
        editor->presetMenuResult (PresetMenu::firstPresetId); // Start
        ASSERT_EQ (editor->getCurrentPresetName(), "Start");
        const auto before = plainValues();

        editor->presetMenuResult (PresetMenu::firstPresetId + 1); // Test

        if (c.loads)
        {
            const auto after = plainValues();

            // Expectations go through the parameter's own conversion, because 0.33 or 0.71 written
            // as a literal need not be the very float that snapping produces.
            for (size_t i = 0; i < after.size(); ++i)
                EXPECT_FLOAT_EQ (after[i], snapped (PresetFile::fields[i].id, c.plain[i])) << c.what << ": " << PresetFile::fields[i].id;

            EXPECT_EQ (editor->getCurrentPresetName(), "Test") << c.what;
            EXPECT_EQ (label().getText(), "Test") << c.what;
        }
        else
        {
            // Compared exactly, unlike the accepted case: a refusal must leave the old values as
            // they were, not write close ones.
            EXPECT_EQ (plainValues(), before) << c.what;
            EXPECT_EQ (editor->getCurrentPresetName(), "Start") << c.what;
            EXPECT_EQ (label().getText(), "Start") << c.what;
        }
    }
}

// A menu id is only a position, and the folder can change between opening the menu and choosing.
// The result is delivered by hand here, so files can be deleted in between.
TEST_F (PresetMenuFlow, ListsAgainWhenTheChoiceArrives)
{
    home.addPreset ("A.xml", "<TandroPreset frequency=\"100\"/>");
    const auto b = home.addPreset ("B.xml", "<TandroPreset frequency=\"200\"/>");
    editor->showPresetMenu();
    juce::PopupMenu::dismissAllActiveMenus();

    // A vanished while the menu was open: its item now stands for B.
    home.presets().getChildFile ("A.xml").deleteFile();
    editor->presetMenuResult (PresetMenu::firstPresetId);
    EXPECT_EQ (editor->getCurrentPresetName(), "B");
    EXPECT_FLOAT_EQ (plainValues()[0], snapped (ParameterIds::frequency, 200.0f));

    // The list now holds B alone, so the second position lies past its end.
    editor->presetMenuResult (PresetMenu::firstPresetId + 1);
    EXPECT_EQ (editor->getCurrentPresetName(), "B") << "the list is now shorter: nothing";

    b.deleteFile();
    // The folder is now empty, and the name of the preset loaded last stays although its file is
    // gone.
    editor->presetMenuResult (PresetMenu::firstPresetId);
    EXPECT_EQ (editor->getCurrentPresetName(), "B");

    // 0 is what a dismissed menu returns. With no preset files left, none of these ids can stand
    // for one, and none may change the name or raise a dialog.
    for (int id : {0, 22, 500, -1})
        editor->presetMenuResult (id);

    EXPECT_EQ (editor->getCurrentPresetName(), "B");
    EXPECT_EQ (DialogDriver::currentAlert(), nullptr);
}

TEST_F (PresetMenuFlow, DefaultSettingRestoresTheDefaultsButNotThePower)
{
    home.addPreset ("Loud.xml", "<TandroPreset/>");
    // Loading a preset first moves the name away from "Default Setting", which a new editor shows
    // anyway.
    editor->presetMenuResult (PresetMenu::firstPresetId);
    setDistinctValues();
    // bpassdelay is not one of the six preset parameters, so it has to keep this 1 through the
    // restore.
    setParameter (ParameterIds::bpassdelay, 1.0f);

    editor->presetMenuResult (PresetMenu::defaultSettingId);

    EXPECT_EQ (plainValues(), (std::array<float, 6> {80.0f, snapped (ParameterIds::allPassQ, 0.707f), 0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ (parameterValue (ParameterIds::bpassdelay), 1.0f);
    EXPECT_EQ (editor->getCurrentPresetName(), "Default Setting");
    EXPECT_EQ (label().getText(), "Default Setting");
}

TEST_F (PresetMenuFlow, OtherParameterChangesLeaveTheName)
{
    home.addPreset ("Keys.xml", "<TandroPreset/>");
    editor->presetMenuResult (PresetMenu::firstPresetId);
    // Neither editing the loaded values nor undoing the edit counts as leaving the preset; the
    // name follows loading alone.
    setDistinctValues();
    processor.undoManager.undo();
    EXPECT_EQ (editor->getCurrentPresetName(), "Keys");

    // A new window starts at the default name, whatever was loaded before.
    Tandro_Beta3AudioProcessorEditor second (processor);
    // Both editors share one processor, so a name stored there and picked up on opening would read
    // "Keys" here.
    EXPECT_EQ (second.getCurrentPresetName(), "Default Setting");
}

TEST_F (PresetMenuFlow, OpenPresetFolderHandsItsPathToTheDesktop)
{
    // The space checks that the path is handed over as one argument: split at it, the array below
    // would have two entries.
    ASSERT_TRUE (home.presets().getFullPathName().containsChar (' '));
    home.presets().createDirectory();

    {
        // The inner scope ends this opener before the second one is created, so the call recorded
        // here cannot count for the missing folder.
        FakeDesktopOpener opener;
        editor->presetMenuResult (PresetMenu::openFolderId);
        EXPECT_EQ (opener.waitForArguments(), juce::StringArray {home.presets().getFullPathName()});
    }

    home.presets().deleteRecursively();
    FakeDesktopOpener opener;
    editor->presetMenuResult (PresetMenu::openFolderId);
    // Something that must not happen cannot be waited for, so a fixed pause gives a wrongly
    // started opener time to show itself.
    juce::Thread::sleep (300);
    EXPECT_FALSE (opener.wasOpened()) << "a missing folder opens nothing";
    // Choosing the item must not create the folder either, unlike opening the menu, which does.
    EXPECT_FALSE (home.presets().exists());
}
