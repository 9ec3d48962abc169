#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

/** Puts a fake "xdg-open" first on PATH for the scope. It writes each argument
    it gets on a line of its own into a record file, so a test sees exactly
    what would have been opened. */
struct FakeDesktopOpener
{
    FakeDesktopOpener()
    {
        folder.createDirectory();
        auto script = folder.getChildFile ("xdg-open");
        script.replaceWithText ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + record.getFullPathName() + ".part\"\nmv \"" + record.getFullPathName() + ".part\" \"" + record.getFullPathName() + "\"\n", false, false, "\n");
        script.setExecutePermission (true);
        oldPath = std::getenv ("PATH");
        setenv ("PATH", (folder.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
    }

    ~FakeDesktopOpener()
    {
        setenv ("PATH", oldPath.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    FakeDesktopOpener (const FakeDesktopOpener&) = delete;
    FakeDesktopOpener& operator= (const FakeDesktopOpener&) = delete;

    /** The arguments of the first opening, waiting up to maxWaitMs for the
        detached opener to have run; empty when nothing was opened. */
    juce::StringArray waitForArguments (int maxWaitMs = 5000) const
    {
        for (int i = 0; i < maxWaitMs / 10 && ! record.existsAsFile(); ++i)
            juce::Thread::sleep (10);

        juce::StringArray lines;
        lines.addLines (record.loadFileAsString());
        lines.removeEmptyStrings();
        return lines;
    }

    /** Forgets what was opened, for the next opening. */
    void clear() const { record.deleteFile(); }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tandro-opener", "");
    juce::File record = folder.getChildFile ("arguments");
    juce::String oldPath;
};
