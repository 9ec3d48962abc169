/*
 * Checks where the presets folder lies, which of its entries are listed and in what order, and how
 * a preset name becomes a file. Each test starts with its own ScopedPresetHome, whose presets
 * folder does not exist until something creates it.
 */
#include "editor/presets/PresetLibrary.h"
#include "tests/editor/presets/PresetTestSupport.h"

#include <gtest/gtest.h>

TEST (PresetLibrary, FolderLiesUnderTheUsersApplicationData)
{
    ScopedPresetHome home;
    EXPECT_EQ (PresetLibrary::getDirectory().getFullPathName(),
               home.home.getFullPathName() + "/.config/Application Support/Merovane/Tandro/Presets");
    EXPECT_FALSE (PresetLibrary::getDirectory().exists()) << "asking does not create it";

    PresetLibrary::createDirectory();
    EXPECT_TRUE (PresetLibrary::getDirectory().isDirectory());
    // The second call finds the folder already there and must leave it in place.
    PresetLibrary::createDirectory();
    EXPECT_TRUE (PresetLibrary::getDirectory().isDirectory());
}

TEST (PresetLibrary, ListsXmlFilesOnlyInCaseBlindOrder)
{
    ScopedPresetHome home;

    // 25 presets named out of order and in mixed case, among things that are none.
    juce::StringArray names {"apple.xml", "Banana.xml", "Foo.XML", "cherry.Xml", "_first.xml"};

    for (int i = 0; i < 20; ++i)
        names.add ("P" + juce::String (i).paddedLeft ('0', 2) + ".xml");

    names.sort (false);
    // Creating the files in reverse order keeps a listing that merely follows creation order from
    // passing by luck.
    std::reverse (names.begin(), names.end());

    for (const auto& name : names)
        home.addPreset (name, "<TandroPreset/>");

    // Near misses, one reason each: another extension, a bare "xml" without a dot, ".xml" not at
    // the end, a folder with the right ending, and a preset one level down.
    home.addPreset ("notes.txt", "x");
    home.addPreset ("xml", "x");
    home.addPreset ("archive.xml.bak", "x");
    home.presets().getChildFile ("folder.xml").createDirectory();
    home.presets().getChildFile ("sub").createDirectory();
    home.presets().getChildFile ("sub/inner.xml").replaceWithText ("<TandroPreset/>");

    const auto listed = PresetLibrary::list (home.presets());
    juce::StringArray listedNames;

    for (const auto& file : listed)
        listedNames.add (PresetLibrary::nameOf (file));

    // Upper-cased, "_" (0x5f) sorts after every letter, though it comes
    // between the capitals and the small letters in plain order.
    juce::StringArray expected {"apple", "Banana", "cherry", "Foo"};

    for (int i = 0; i < 20; ++i)
        expected.add ("P" + juce::String (i).paddedLeft ('0', 2));

    expected.add ("_first");
    EXPECT_EQ (listedNames.joinIntoString (","), expected.joinIntoString (","));
}

// Needs a file system that tells case apart. Upper-cased, the three names are equal, so plain
// order breaks the tie: "A" (0x41) comes before "a" (0x61), and "B" before "b".
TEST (PresetLibrary, NamesThatDifferOnlyInCaseKeepOneOrder)
{
    ScopedPresetHome home;

    for (auto* name : {"bass.xml", "BASS.xml", "Bass.xml"})
        home.addPreset (name, "<TandroPreset/>");

    juce::StringArray names;

    for (const auto& file : PresetLibrary::list (home.presets()))
        names.add (file.getFileName());

    EXPECT_EQ (names.joinIntoString (","), "BASS.xml,Bass.xml,bass.xml");
}

TEST (PresetLibrary, MissingFolderListsNothing)
{
    ScopedPresetHome home;
    // Nothing has created the folder yet, so this is the state before a first use: an empty list,
    // not an error.
    EXPECT_TRUE (PresetLibrary::list (home.presets()).isEmpty());
}

TEST (PresetLibrary, EveryAcceptedNameStaysOneFileInTheFolder)
{
    ScopedPresetHome home;
    const auto folder = home.presets();

    // getChildFile would read the first as a home folder, the others as steps up.
    for (auto* name : {"~", "~root", "...", "..x", ".hidden", "a..b", " spaced name ", "Bass \xe2\x99\xaf"})
    {
        // The name is kept whole and only gains the extension: "..x" becomes "..x.xml", with its
        // dots and spaces untouched.
        const auto file = PresetLibrary::fileFor (folder, juce::String::fromUTF8 (name));
        EXPECT_EQ (file.getParentDirectory(), folder) << name;
        EXPECT_EQ (file.getFileName(), juce::String::fromUTF8 (name) + ".xml") << name;
    }
}
