#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

/** Points the temporary folder (TMPDIR) at a fresh private folder for its
    lifetime, so that a test owns the files written "to the temporary
    folder" and parallel test processes never meet (the folder's name is a
    new UUID). */
struct ScopedTemporaryFolder
{
    ScopedTemporaryFolder()
    {
        folder.createDirectory();

        if (const auto* old = std::getenv ("TMPDIR"))
        {
            hadOld = true;
            oldValue = old;
        }

        setenv ("TMPDIR", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedTemporaryFolder()
    {
        if (hadOld)
            setenv ("TMPDIR", oldValue.toRawUTF8(), 1);
        else
            unsetenv ("TMPDIR");

        folder.deleteRecursively();
    }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("tandro-tmp-" + juce::Uuid().toString());
    bool hadOld = false;
    juce::String oldValue;
};
