/*
 * Checks what DesktopOpener::open passes to xdg-open by putting a script of that name in its
 * place. The script records its arguments in a file, and waitForArguments polls for that file
 * before the test compares them. FakeOpener must exist before open is called, as its constructor
 * changes PATH.
 */
#include "editor/desktop/DesktopOpener.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
// Puts a fake "xdg-open" first on PATH that writes each argument it gets on a
// line of its own, so a test sees exactly what would have been opened.
struct FakeOpener
{
    FakeOpener()
    {
        folder.createDirectory();
        auto script = folder.getChildFile ("xdg-open");
        // Writes under a .part name and renames at the end, so the record never exists half
        // written and its mere existence means it is complete.
        script.replaceWithText ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + record.getFullPathName() + ".part\"\nmv \"" + record.getFullPathName() + ".part\" \"" + record.getFullPathName() + "\"\n", false, false, "\n");
        script.setExecutePermission (true);
        oldPath = std::getenv ("PATH");
        setenv ("PATH", (folder.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
    }

    ~FakeOpener()
    {
        setenv ("PATH", oldPath.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    juce::StringArray waitForArguments() const
    {
        // Waits 500 x 10 ms, about 5 seconds, at most; after that the missing file reads as empty
        // text and the comparison fails.
        for (int i = 0; i < 500 && ! record.existsAsFile(); ++i)
            juce::Thread::sleep (10);

        juce::StringArray lines;
        lines.addLines (record.loadFileAsString());
        lines.removeEmptyStrings();
        return lines;
    }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tandro-opener", "");
    // Built from folder, so it has to be declared after it.
    juce::File record = folder.getChildFile ("arguments");
    juce::String oldPath;
};
} // namespace

TEST (DesktopOpener, HandsTheTargetOverAsOneArgumentWithoutAShell)
{
    const char* targets[] = {"/tmp/a folder with spaces/Presets",
                             "https://merovane.example/Plugins/Tandro?a=1&b=2",
                             "/tmp/x; touch /tmp/tandro-opener-injected"};

    for (auto* target : targets)
    {
        FakeOpener fake;
        ASSERT_TRUE (DesktopOpener::open (target));
        EXPECT_EQ (fake.waitForArguments(), juce::StringArray {target});
    }

    EXPECT_FALSE (juce::File ("/tmp/tandro-opener-injected").exists());
    EXPECT_FALSE (DesktopOpener::open ({}));
}
