#include "editor/manual/UserManual.h"
#include "editor/presets/PresetLibrary.h"
#include "tests/editor/presets/PresetTestSupport.h"
#include "tests/support/FakeDesktopOpener.h"
#include "tests/support/ScopedTemporaryFolder.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
juce::MemoryBlock embeddedManual()
{
    return {BinaryData::Manual_Tandro_pdf, (size_t) BinaryData::Manual_Tandro_pdfSize};
}

juce::MemoryBlock contentsOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

/** The hidden temporary files the writer may have left beside the target. */
int leftoverTemporaries (const juce::File& folder)
{
    return folder.findChildFiles (juce::File::findFiles, false, ".Manual_Tandro_temp*").size();
}

juce::String runAndRead (const juce::StringArray& command)
{
    juce::ChildProcess process;

    if (! process.start (command, juce::ChildProcess::wantStdOut))
        return {};

    auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (30000);
    return process.getExitCode() == 0 ? output : juce::String();
}
} // namespace

TEST (UserManual, IsAPdfWhoseTextHoldsTheManualsHeadings)
{
    ScopedTemporaryFolder tmp;
    const auto pdf = tmp.folder.getChildFile ("manual.pdf");
    ASSERT_TRUE (pdf.replaceWithData (BinaryData::Manual_Tandro_pdf, (size_t) BinaryData::Manual_Tandro_pdfSize));

    ASSERT_TRUE (juce::String (BinaryData::Manual_Tandro_pdf, 5) == "%PDF-");
    const auto info = runAndRead ({"pdfinfo", pdf.getFullPathName()});
    ASSERT_TRUE (info.contains ("Pages:")) << "pdfinfo cannot read the embedded manual";

    const auto text = runAndRead ({"pdftotext", "-layout", pdf.getFullPathName(), "-"});

    for (auto* heading : {"User Manual", "What Tandro does", "The window", "Controls", "The correlation display", "A/B comparison and undo", "Presets", "Menu", "Advanced settings", "Latency", "Formats"})
        EXPECT_TRUE (text.contains (heading)) << heading;

    // Every control and setting is explained under its own name.
    for (auto* name : {"Frequency", "Threshold", "Width", "Channel: Left / Right", "Listen: Stereo / Mono", "Monitor: Full / Low", "Power", "Hold", "Low Pass Cutoff", "Correlator Avg Time", "256 samples", "VST3", "LV2"})
        EXPECT_TRUE (text.contains (name)) << name;
}

TEST (UserManual, IsWrittenAfreshToTheTemporaryFolderAndOpenedEachTime)
{
    ScopedTemporaryFolder tmp;
    FakeDesktopOpener opener;
    const auto target = tmp.folder.getChildFile ("Manual_Tandro.pdf");
    ASSERT_EQ (UserManual::targetFile(), target);

    for (int round = 0; round < 2; ++round)
    {
        opener.clear();
        ASSERT_TRUE (UserManual::show());
        EXPECT_EQ (opener.waitForArguments(), juce::StringArray {target.getFullPathName()});
        EXPECT_EQ (contentsOf (target), embeddedManual());
        EXPECT_EQ (leftoverTemporaries (tmp.folder), 0);

        // A stale or damaged copy is replaced at the next choice.
        target.replaceWithText ("stale");
    }
}

TEST (UserManual, AFileAlreadyThereIsReplacedNeverRunOrWrittenThrough)
{
    // Each pre-created "Manual_Tandro.pdf" is swapped for a fresh plain file
    // that holds the manual; nothing it is or points to is run or changed.
    enum class Kind
    {
        executableScript,
        linkToAnotherFile,
        emptyFolder
    };

    for (auto kind : {Kind::executableScript, Kind::linkToAnotherFile, Kind::emptyFolder})
    {
        ScopedTemporaryFolder tmp;
        FakeDesktopOpener opener;
        const auto target = tmp.folder.getChildFile ("Manual_Tandro.pdf");
        const auto ranMarker = tmp.folder.getChildFile ("script-ran");
        const auto victim = tmp.folder.getChildFile ("victim.txt");
        victim.replaceWithText ("keep me");

        if (kind == Kind::executableScript)
        {
            target.replaceWithText ("#!/bin/sh\ntouch '" + ranMarker.getFullPathName() + "'\n", false, false, "\n");
            target.setExecutePermission (true);
        }
        else if (kind == Kind::linkToAnotherFile)
        {
            ASSERT_TRUE (victim.createSymbolicLink (target, true));
        }
        else
        {
            ASSERT_TRUE (target.createDirectory());
        }

        ASSERT_TRUE (UserManual::show()) << (int) kind;
        EXPECT_EQ (opener.waitForArguments(), juce::StringArray {target.getFullPathName()});
        EXPECT_EQ (leftoverTemporaries (tmp.folder), 0);
        EXPECT_FALSE (target.isSymbolicLink());
        EXPECT_EQ (contentsOf (target), embeddedManual());
        EXPECT_EQ (victim.loadFileAsString(), "keep me");
        EXPECT_FALSE (ranMarker.exists());

        struct stat info
        {
        };
        ASSERT_EQ (lstat (target.getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_TRUE (S_ISREG (info.st_mode));
        EXPECT_EQ (info.st_mode & 0111, 0u) << "the written manual is not executable";
    }
}

TEST (UserManual, WhatThisCallCouldNotWriteIsNeverOpened)
{
    // A folder of that name that cannot be replaced (it holds a file), and a
    // temporary folder that does not exist: nothing is shown, nothing of the
    // writer is left behind, and what was there stays as it was.
    {
        ScopedTemporaryFolder tmp;
        FakeDesktopOpener opener;
        const auto target = tmp.folder.getChildFile ("Manual_Tandro.pdf");
        ASSERT_TRUE (target.createDirectory());
        ASSERT_TRUE (target.getChildFile ("payload").replaceWithText ("foreign"));

        EXPECT_FALSE (UserManual::show());
        EXPECT_TRUE (target.isDirectory());
        EXPECT_EQ (target.getChildFile ("payload").loadFileAsString(), "foreign");
        EXPECT_EQ (leftoverTemporaries (tmp.folder), 0);
        EXPECT_FALSE (opener.wasOpened());
    }

    {
        ScopedTemporaryFolder tmp;
        FakeDesktopOpener opener;
        const auto missing = tmp.folder.getChildFile ("missing");
        EXPECT_FALSE (UserManual::writeTo (missing.getChildFile ("Manual_Tandro.pdf")));
        EXPECT_FALSE (missing.exists());
        EXPECT_FALSE (opener.wasOpened());
    }
}

// The presets folder is typeset as a user must type it (a plain "~", plain
// spaces), and what the manual says about the folder is what the plug-in
// does: the folder lies under ~/.config, moves when ~/.config/user-dirs.dirs
// sets XDG_CONFIG_HOME to an existing folder, and stays when only the
// environment variable is set.
TEST (UserManual, NamesThePresetsFolderAsTheUserTypesIt)
{
    ScopedTemporaryFolder tmp;
    const auto pdf = tmp.folder.getChildFile ("manual.pdf");
    ASSERT_TRUE (pdf.replaceWithData (BinaryData::Manual_Tandro_pdf, (size_t) BinaryData::Manual_Tandro_pdfSize));
    const auto text = runAndRead ({"pdftotext", pdf.getFullPathName(), "-"});

    const juce::String path = "~/.config/Application Support/Merovane/Tandro/Presets";
    EXPECT_TRUE (juce::StringArray::fromLines (text).contains (path)) << text;
    EXPECT_FALSE (text.containsChar (0x02dc)) << "a spacing tilde is not a path's ~";
    EXPECT_TRUE (text.contains ("~/.config/user-dirs.dirs")) << text;

    ScopedPresetHome home;
    const auto typed = juce::File (home.home.getFullPathName() + path.substring (1));
    EXPECT_EQ (PresetLibrary::getDirectory(), typed);

    const auto elsewhere = home.home.getChildFile ("elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory());
    setenv ("XDG_CONFIG_HOME", elsewhere.getFullPathName().toRawUTF8(), 1);
    EXPECT_EQ (PresetLibrary::getDirectory(), typed);
    unsetenv ("XDG_CONFIG_HOME");

    ASSERT_TRUE (home.home.getChildFile (".config/user-dirs.dirs").create());
    ASSERT_TRUE (home.home.getChildFile (".config/user-dirs.dirs").replaceWithText ("XDG_CONFIG_HOME=\"$HOME/elsewhere\"\n"));
    EXPECT_EQ (PresetLibrary::getDirectory(), elsewhere.getChildFile ("Application Support/Merovane/Tandro/Presets"));
}
