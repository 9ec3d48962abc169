#pragma once

#include <juce_core/juce_core.h>

/** Where presets live and how they are listed.

    The folder is the user's application-data folder, then "Application
    Support", "Merovane", "Tandro" and "Presets". A preset is a file directly in
    it whose name ends in ".xml" in any case; its name is the file name without
    that extension. Message thread; reads the file system on every call. */
class PresetLibrary
{
public:
    /** The presets folder; not created. */
    static juce::File getDirectory();

    /** Creates the folder with its parents when it is missing; the result is
        deliberately ignored: a folder that cannot be made just lists nothing
        and makes a save fail. */
    static void createDirectory();

    /** The presets in the folder, ordered by their paths compared in upper
        case (an order by name that ignores case); files only, sub-folders
        neither listed nor searched. */
    static juce::Array<juce::File> list (const juce::File& directory);

    /** The name a preset file stands for: its name before the last dot. */
    static juce::String nameOf (const juce::File&);

    /** The file a preset of this name is saved as. The name must have passed
        PresetNames::check, so that it is one file name inside the folder. */
    static juce::File fileFor (const juce::File& directory, const juce::String& name);
};
