#pragma once

#include "editor/presets/PresetLibrary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <optional>
#include <unistd.h>

/** Points the user's home, and with it the presets folder, at a fresh
    temporary folder for the scope, so that no test reads or writes the real
    user's presets. The folder's path holds blanks, as many users' do. */
struct ScopedPresetHome
{
    ScopedPresetHome()
    {
        if (const char* old = std::getenv ("HOME"))
            oldHome = juce::String (old);

        home.createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedPresetHome()
    {
        if (oldHome)
            setenv ("HOME", oldHome->toRawUTF8(), 1);
        else
            unsetenv ("HOME");

        home.deleteRecursively();
    }

    juce::File presets() const { return PresetLibrary::getDirectory(); }

    /** Writes a file into the presets folder, creating it first. */
    juce::File addPreset (const juce::String& fileName, const juce::String& text) const
    {
        presets().createDirectory();
        auto file = presets().getChildFile (fileName);
        file.replaceWithText (text, false, false, "\r\n");
        return file;
    }

    // Test processes run side by side: the name is this process's own, as
    // picking a free name is no claim on it.
    juce::File home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("tandro presets home " + juce::String ((int) getpid()) + " " + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()), "");
    std::optional<juce::String> oldHome;
};

/** Drives the modal dialogs the way a user would, from the message loop. */
namespace DialogDriver
{
/** Runs the message loop until the condition holds or a few seconds passed;
    returns the condition. */
template <typename Condition>
bool pumpUntil (Condition condition)
{
    for (int i = 0; i < 400 && ! condition(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

    return condition();
}

inline juce::AlertWindow* currentAlert()
{
    return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
}

/** The dialog that is showing, once it shows; null when none came. */
inline juce::AlertWindow* waitForAlert()
{
    pumpUntil ([]
               { return currentAlert() != nullptr; });
    return currentAlert();
}

/** The message the box shows (the framework keeps it for screen readers as
    "title. message"). */
inline juce::String messageOf (juce::AlertWindow& alert)
{
    return alert.getDescription().fromFirstOccurrenceOf (alert.getName() + ". ", false, false);
}

inline juce::TextButton* button (juce::AlertWindow& alert, const juce::String& text)
{
    for (auto* child : alert.getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText() == text)
            return b;

    return nullptr;
}

/** Clicks the dialog's button and waits until the dialog has gone and its
    result has been handled. */
inline void press (juce::AlertWindow& alert, const juce::String& text)
{
    juce::Component::SafePointer<juce::AlertWindow> shown (&alert);
    auto* b = button (alert, text);

    if (b == nullptr)
        throw std::runtime_error ("no button " + text.toStdString());

    b->triggerClick();
    pumpUntil ([&]
               { return shown == nullptr; });
    // The dialog a result opens is entered from the same callback.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
}

/** Types a name into the save dialog and presses one of its buttons. */
inline void enterName (juce::AlertWindow& alert, const juce::String& name, const juce::String& buttonText = "OK")
{
    alert.getTextEditor ("name")->setText (name, false);
    press (alert, buttonText);
}
} // namespace DialogDriver
