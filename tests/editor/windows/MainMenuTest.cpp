/*
 * Drives the editor's main menu from the press on its label to what each item does. The item list
 * is checked on a menu built without an editor; the remaining tests use an editor on a display and
 * reach its state through EditorMenuTestAccess. Menus open, close and report their result through
 * the message loop, so tests press or choose, then pump until the expected state appears. Some go
 * through the menu itself, others call choose to run an item's action directly. The last ones
 * point the update check at a local server and look at the dialog that results.
 */
#include "tests/editor/windows/EditorMenuTestAccess.h"
#include "tests/editor/windows/MenuTestSupport.h"
#include "tests/support/CurlTestTrust.h"
#include "tests/support/EditorFixture.h"
#include "tests/support/FakeDesktopOpener.h"
#include "tests/support/PeerMouse.h"
#include "tests/support/QueuedXInput.h"
#include "tests/support/ScopedTemporaryFolder.h"
#include "tests/update/LoopbackVersionServer.h"

#include <BinaryData.h>

using namespace MenuTestSupport;

namespace
{
// Skips on machines without a display, before the base fixture has built anything.
class MainMenuOnScreenAlone : public EditorFixture
{
protected:
    void SetUp() override
    {
        if (! GuiTestSupport::hasDisplay())
            GTEST_SKIP() << GuiTestSupport::noDisplayReason;

        EditorFixture::SetUp();
    }

    void TearDown() override
    {
        // Google Test runs TearDown even after SetUp has skipped, so the same condition is needed
        // here, or the base would tear down what it had not set up.
        if (! GuiTestSupport::hasDisplay())
            return;

        // Open menus go before the editor does, and the final pump delivers what their dismissal
        // left in the message queue.
        juce::PopupMenu::dismissAllActiveMenus();
        EditorFixture::TearDown();
        pump();
    }

    // Calls the editor's handler directly with an event that names the pressed component. This
    // skips the framework's routing, so an open menu does not block the press as it would a real
    // one.
    void press (juce::Component& c)
    {
        editor->mouseDown (GuiTestSupport::mouseEventAt (c, {2.0f, 2.0f}));
    }

    // Wraps the current editor anew on each call, so it must not be used once the editor has been
    // reset.
    EditorMenuTestAccess menu() { return EditorMenuTestAccess (*editor); }

    /** Opens the main menu with a press on its label and waits for it. */
    juce::Component& openMainMenu()
    {
        press (menuLabel());
        EXPECT_TRUE (menu().mainMenuOpen());
        EXPECT_TRUE (pumpUntil ([]
                                { return openMenus().size() == 1; }));

        // Fatal asserts need a function returning void, and this one returns a reference, so a
        // missing menu is reported by throwing rather than by dereferencing nothing.
        if (openMenus().isEmpty())
            throw std::runtime_error ("the main menu did not open");

        return *openMenus().getFirst();
    }
};
} // namespace

TEST (MainMenuItems, AreManualCreditsSettingsAndUpdatesInThatOrder)
{
    struct Expected
    {
        int id;
        const char* text;
        bool separator;
    };

    // The ids are the numbers the editor acts on when an item is chosen; the separator has id 0,
    // the value a menu also reports when dismissed.
    const Expected expected[] = {{1, "Manual", false}, {2, "Credits", false}, {3, "Advanced Settings", false}, {0, "", true}, {4, "Check for Updates", false}};

    auto menu = EditorMenuTestAccess::mainMenu();
    juce::PopupMenu::MenuItemIterator items (menu);
    size_t i = 0;

    while (items.next())
    {
        const auto& item = items.getItem();
        // Has to be fatal and come before the lookups: an extra item would otherwise read past the
        // end of the array. Too few items are caught by the count after the loop.
        ASSERT_LT (i, std::size (expected));
        EXPECT_EQ (item.isSeparator, expected[i].separator) << i;
        EXPECT_EQ (item.itemID, expected[i].id) << i;
        EXPECT_EQ (item.text, expected[i].text) << i;
        EXPECT_FALSE (item.isTicked) << i;
        EXPECT_TRUE (item.isEnabled || item.isSeparator) << i;
        ++i;
    }

    EXPECT_EQ (i, std::size (expected));
}

TEST_F (MainMenuOnScreenAlone, SecondPressOnTheLabelClosesEveryOpenMenuAndTheNextOpensItAgain)
{
    // Another menu open at the same time, as the preset menu may be.
    int otherResult = -1;
    juce::PopupMenu other;
    other.addItem (7, "Other");
    other.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({10, 10, 10, 10}), [&] (int r)
                         { otherResult = r; });
    ASSERT_TRUE (pumpUntil ([]
                            { return openMenus().size() == 1; }));

    press (menuLabel());
    ASSERT_TRUE (menu().mainMenuOpen());
    ASSERT_TRUE (pumpUntil ([]
                            { return openMenus().size() == 2; }));

    // This press has to dismiss both menus, not just the editor's own, and clear the open flag at
    // once, before the message loop runs.
    press (menuLabel());
    EXPECT_FALSE (menu().mainMenuOpen());
    EXPECT_TRUE (pumpUntil ([]
                            { return openMenus().isEmpty(); }));
    EXPECT_TRUE (pumpUntil ([&]
                            { return otherResult == 0; }))
        << "the other menu reports its dismissal";
    // Late results of the dismissed menus arrive here; they must neither set the flag again nor
    // open a window.
    pump();
    EXPECT_FALSE (menu().mainMenuOpen());
    EXPECT_EQ (menu().creditsWindow(), nullptr);
    EXPECT_EQ (menu().settingsWindow(), nullptr);

    openMainMenu();
    EXPECT_TRUE (menu().mainMenuOpen());
}

TEST_F (MainMenuOnScreenAlone, PressesOnAnythingButTheLabelOpenNothing)
{
    // While bypassed the labels let presses fall through to the editor.
    for (juce::Component* c : {(juce::Component*) editor.get(), (juce::Component*) &frequencyKnob(), (juce::Component*) &powerButton()})
    {
        press (*c);
        // A menu would appear through the message loop, so checking without pumping could miss it.
        pump();
        EXPECT_FALSE (menu().mainMenuOpen());
        EXPECT_TRUE (openMenus().isEmpty());
    }
}

TEST_F (MainMenuOnScreenAlone, DismissedWithoutAChoiceItClosesAndDoesNothingElse)
{
    auto& shown = openMainMenu();
    // Escape is handed straight to the menu component, so the test does not depend on which window
    // has the keyboard focus.
    shown.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));

    EXPECT_TRUE (pumpUntil ([this]
                            { return ! menu().mainMenuOpen(); }));
    EXPECT_TRUE (openMenus().isEmpty());
    EXPECT_EQ (countWindows<CreditsWindow>(), 0);
    EXPECT_EQ (countWindows<AdvancedSettingsWindow>(), 0);
}

TEST_F (MainMenuOnScreenAlone, IsCentredUnderTheLabelAsIfItWere160WideAtTheWindowsScale)
{
    for (int width : {620, 1200, 500})
    {
        editor->setSize (width, 10);
        ASSERT_EQ (editor->getWidth(), width);

        auto& shown = openMainMenu();
        const auto scale = (float) width / 620.0f;
        const auto label = menuLabel().getScreenBounds();
        // The menu is placed as if 160 wide at scale 1. With a label 100 wide at width 620 it
        // starts (160 - 100) / 2 = 30 left of the label. The cast and the integer division both
        // drop fractions, and the expectation has to round in the same order to match to the
        // pixel.
        const auto expectedX = label.getX() - (int) (scale * 160.0f - (float) menuLabel().getWidth()) / 2;

        EXPECT_EQ (shown.getScreenX(), expectedX) << width;
        EXPECT_GE (shown.getScreenY(), label.getBottom()) << width;
        // The real width depends on the items, so only a lower bound is checked: 130 at width 620,
        // 251 at 1200 and 104 at 500.
        EXPECT_GE (shown.getWidth(), (int) (scale * 130.0f)) << width;

        // Closes the menu before the next width; with it still open, the next press would close it
        // instead of opening one.
        press (menuLabel());
        ASSERT_TRUE (pumpUntil ([]
                                { return openMenus().isEmpty(); }));
    }
}

TEST_F (MainMenuOnScreenAlone, ItemsChosenInTheMenuOpenTheManualCreditsAndSettings)
{
    ScopedTemporaryFolder tmp;
    FakeDesktopOpener opener;
    const auto manual = tmp.folder.getChildFile ("Manual_Tandro.pdf");

    // Items 1 to 3 stand before the separator, so their ids equal their places in the menu.
    pickWithKeys (openMainMenu(), 1);
    ASSERT_TRUE (pumpUntil ([this]
                            { return ! menu().mainMenuOpen(); }));
    // The opener must get the manual's full path as its single argument; the size check then shows
    // that the whole embedded file was written there.
    EXPECT_EQ (opener.waitForArguments(), juce::StringArray {manual.getFullPathName()});
    EXPECT_EQ (manual.getSize(), (juce::int64) BinaryData::Manual_Tandro_pdfSize);

    pickWithKeys (openMainMenu(), 2);
    ASSERT_TRUE (pumpUntil ([this]
                            { return menu().creditsWindow() != nullptr; }));
    EXPECT_FALSE (menu().mainMenuOpen());

    pickWithKeys (openMainMenu(), 3);
    ASSERT_TRUE (pumpUntil ([this]
                            { return menu().settingsWindow() != nullptr; }));
    EXPECT_FALSE (menu().mainMenuOpen());

    EXPECT_EQ (countWindows<CreditsWindow>(), 1);
    EXPECT_EQ (countWindows<AdvancedSettingsWindow>(), 1);
}

TEST_F (MainMenuOnScreenAlone, AtMostOneCreditsAndOneSettingsWindowUntilItsCloseButtonIsUsed)
{
    struct Case
    {
        int item;
        // Functions rather than stored pointers, because the editor's pointer changes as the
        // window is closed and reopened and has to be read afresh. The casts give both windows one
        // common type.
        std::function<juce::DocumentWindow*()> window;
        std::function<int()> count;
    };

    const Case cases[] = {
        {2, [this]
         { return (juce::DocumentWindow*) menu().creditsWindow(); },
         []
         { return countWindows<CreditsWindow>(); }},
        {3, [this]
         { return (juce::DocumentWindow*) menu().settingsWindow(); },
         []
         { return countWindows<AdvancedSettingsWindow>(); }},
    };

    for (const auto& c : cases)
    {
        menu().choose (c.item);
        auto* first = c.window();
        ASSERT_NE (first, nullptr);

        menu().choose (c.item);
        EXPECT_EQ (c.window(), first) << "neither replaced";
        EXPECT_EQ (c.count(), 1) << "nor a second one";

        // Deletes the window, so first dangles from here on. The reopened window is therefore
        // checked only for being there: its address may happen to equal the old one.
        first->closeButtonPressed();
        EXPECT_EQ (c.window(), nullptr);
        EXPECT_EQ (c.count(), 0);

        menu().choose (c.item);
        EXPECT_NE (c.window(), nullptr);
        EXPECT_EQ (c.count(), 1);
    }
}

TEST_F (MainMenuOnScreenAlone, ClosingTheEditorClosesItsWindowsAndAMenuStillOpenThenDoesNothing)
{
    menu().choose (2);
    menu().choose (3);
    // Both windows are tracked separately because the editor's own pointers to them disappear with
    // it.
    juce::Component::SafePointer<juce::Component> credits (menu().creditsWindow());
    juce::Component::SafePointer<juce::Component> settings (menu().settingsWindow());
    openMainMenu();

    // From here on neither menu() nor press may be used, as both dereference the editor; the rest
    // looks at the open windows and menus instead.
    editor.reset();

    EXPECT_EQ (credits.getComponent(), nullptr);
    EXPECT_EQ (settings.getComponent(), nullptr);

    // The menu drew with the editor's look, so it goes too; its late result
    // finds no editor and does nothing.
    EXPECT_TRUE (pumpUntil ([]
                            { return openMenus().isEmpty(); }));
    pump (100);
    EXPECT_EQ (countWindows<CreditsWindow>(), 0);
    EXPECT_EQ (countWindows<AdvancedSettingsWindow>(), 0);
}

TEST_F (MainMenuOnScreenAlone, SettingsWindowKeepsNoStateOfItsOwnBetweenOpenings)
{
    menu().choose (3);
    // 321 reaches the processor through the slider's listener. The window is then deleted, so the
    // second one can show 321 only by reading it from the processor.
    menu().settingsWindow()->getContent().holdSlider.setValue (321.0, juce::sendNotificationSync);
    menu().settingsWindow()->closeButtonPressed();
    EXPECT_EQ (processor.holdTimeMs.load(), 321.0f);

    menu().choose (3);
    EXPECT_EQ (menu().settingsWindow()->getContent().holdSlider.getValue(), 321.0);
}

TEST_F (MainMenuOnScreenAlone, RealPressesOnTheLabelOpenCloseAndReopenIt)
{
    // Presses sent through the window's peer take the framework's whole path,
    // in which an open menu blocks the rest of the window.
    GuiTestSupport::ScopedOnDesktop shown (*editor);
    // The peer that receives the mouse events has to exist and be showing before the first click.
    ASSERT_TRUE (pumpUntil ([this]
                            { return editor->isShowing(); }));
    PeerMouse mouse (*editor);
    const auto realPress = [&]
    { mouse.click (menuLabel()); };

    realPress();
    ASSERT_TRUE (pumpUntil ([]
                            { return openMenus().size() == 1; }));
    EXPECT_TRUE (menu().mainMenuOpen());

    realPress();
    // Both conditions are awaited together, since the menu's disappearance and its result, which
    // clears the flag, need not come in the same step.
    EXPECT_TRUE (pumpUntil ([this]
                            { return openMenus().isEmpty() && ! menu().mainMenuOpen(); }));

    realPress();
    EXPECT_TRUE (pumpUntil ([]
                            { return openMenus().size() == 1; }));
    EXPECT_TRUE (menu().mainMenuOpen());
}

TEST_F (MainMenuOnScreenAlone, CheckForUpdatesShowsTheCheckersAnswerOverTheWindow)
{
    // Nobody listens where the check asks, so the answer is the failed
    // connection; the dialog is the checker's own.
    TestCertificates certificates;
    LoopbackVersionServer::Options refused;
    refused.mode = "refused";
    LoopbackVersionServer server (certificates, refused);
    menu().pointUpdateCheckAt (server.versionJsonUrl(), "https://www.merovane.example/Plugins/Tandro");

    // Moves the editor away from the screen's corner, so that a dialog centred over it can be told
    // from one placed elsewhere; the centres may differ by 2 pixels for rounding.
    editor->setTopLeftPosition (200, 100);
    menu().choose (4);

    juce::Component* dialog = nullptr;
    ASSERT_TRUE (pumpUntil ([&]
                            {
                                dialog = juce::Component::getCurrentlyModalComponent();
                                return dialog != nullptr; }));
    EXPECT_NE (dynamic_cast<juce::AlertWindow*> (dialog), nullptr);
    EXPECT_EQ (dialog->getName(), "Connection Failed");
    EXPECT_FALSE (menu().mainMenuOpen());
    EXPECT_NEAR (dialog->getScreenBounds().getCentreX(), editor->getScreenBounds().getCentreX(), 2);

    // Ends the dialog with 0, as if dismissed, and the pump lets it finish before the fixture
    // tears the editor down.
    dialog->exitModalState (0);
    pump();
}

TEST_F (MainMenuOnScreenAlone, KeysAndClicksQueuedBeforeItsDialogAppearsDoNotAnswerIt)
{
    // The check holds the message thread, so whatever the user presses
    // meanwhile waits in the window system's queue until the dialog is up,
    // as presses queued before the check starts do. The framework hands
    // every key to the modal dialog: a Return pressed while waiting would
    // choose "Go to Website".
    const juce::String productPage = "https://www.merovane.example/Plugins/Tandro";
    TestCertificates certificates;
    ScopedCurlTestTrust trust (certificates.authority());
    LoopbackVersionServer::Options newer;
    // Newer than the 2.1.0 that pointUpdateCheckAt gives the checker, so the answer is the dialog
    // with the website button.
    newer.body = R"({"version":"2.2.0"})";
    // The check runs twice, once to find where the button lies and once with presses waiting.
    newer.requests = 2;
    LoopbackVersionServer server (certificates, newer);
    menu().pointUpdateCheckAt (server.versionJsonUrl(), productPage);
    FakeDesktopOpener opener;

    // In a host's window, as a plug-in is: the window manager then leaves
    // the editor's size alone.
    GuiTestSupport::ScopedInHostWindow shown (*editor);
    auto& window = shown.host;
    ASSERT_TRUE (pumpUntil ([this]
                            { return editor->isShowing(); }));

    // Reads the modal component right after the choice, without pumping. Pumping here would hand
    // over the queued input before the test could look at the dialog; the cast gives null if no
    // alert is up.
    const auto showDialog = [this]() -> juce::AlertWindow*
    {
        menu().choose (4);
        return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    };

    const auto goToWebsite = [] (juce::AlertWindow& dialog) -> juce::Button&
    {
        for (auto* c : dialog.getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (c); b != nullptr && b->getButtonText() == "Go to Website")
                return *b;

        throw std::runtime_error ("no Go to Website button");
    };

    // Where the dialog's "Go to Website" button will be, over the window.
    auto* first = showDialog();
    ASSERT_NE (first, nullptr);
    // A null source means screen coordinates, so this turns the button's centre into a point
    // relative to the host window, where the click is sent.
    const auto buttonOverWindow = window.getLocalPoint (nullptr, goToWebsite (*first).getScreenBounds().getCentre());
    // Closed with 0, so the website is not opened, and pumped away before anything is queued for
    // the second dialog.
    first->exitModalState (0);
    pump();

    // A Return and a click there, both made before the dialog appears.
    constexpr unsigned int returnKeysym = 0xff0d;
    // No pump may come between these presses and the second check: they have to be still waiting
    // when its dialog appears.
    QueuedXInput::pressKey (window, returnKeysym);
    QueuedXInput::click (window, buttonOverWindow);
    juce::Component::SafePointer<juce::AlertWindow> dialog (showDialog());
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "New Version Available");

    // The framework reads the window system's queue when more arrives; a
    // key the dialog ignores makes sure it reads what was queued before.
    constexpr unsigned int letterAKeysym = 0x61;
    // The letter arrives with the dialog already up, and the pump leaves time for it and
    // everything queued before it to be handled.
    QueuedXInput::pressKey (window, letterAKeysym);
    pump (300);
    EXPECT_NE (dialog, nullptr) << "a queued press answered the dialog";
    EXPECT_FALSE (opener.wasOpened());

    // The same Return, pressed once the dialog is there, answers it: so the
    // one queued before would have, had it not been dropped.
    ASSERT_NE (dialog, nullptr);
    QueuedXInput::pressKey (window, returnKeysym);
    EXPECT_TRUE (pumpUntil ([&]
                            { return dialog == nullptr; }));
    // The opener had recorded nothing before this Return, so the product page comes from the key
    // pressed with the dialog on screen.
    EXPECT_EQ (opener.waitForArguments(), juce::StringArray {productPage});
}
