#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

/** Puts a fake "xdg-open" first on PATH for its lifetime, which writes each
    argument it gets on a line of its own, so a test sees exactly what would
    have been opened. Each opening replaces the record. */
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

    /** The arguments of the last opening, waiting up to 5 s for one. */
    juce::StringArray waitForArguments() const
    {
        for (int i = 0; i < 500 && ! record.existsAsFile(); ++i)
            juce::Thread::sleep (10);

        juce::StringArray lines;
        lines.addLines (record.loadFileAsString());
        lines.removeEmptyStrings();
        return lines;
    }

    /** Forgets the last opening, so that the next one can be waited for. */
    void clear() const { record.deleteFile(); }

    bool wasOpened() const { return record.existsAsFile(); }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("tandro-opener-" + juce::Uuid().toString());
    juce::File record = folder.getChildFile ("arguments");
    juce::String oldPath;
};
