#include "editor/presets/PresetLibrary.h"

#include <algorithm>

juce::File PresetLibrary::getDirectory()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Application Support")
        .getChildFile ("Merovane")
        .getChildFile ("Tandro")
        .getChildFile ("Presets");
}

void PresetLibrary::createDirectory()
{
    const auto directory = getDirectory();

    if (! directory.isDirectory())
        (void) directory.createDirectory();
}

juce::Array<juce::File> PresetLibrary::list (const juce::File& directory)
{
    // The framework's own wildcard follows the file system's case rule, which
    // on Linux would hide Foo.XML; the extension is matched here instead.
    juce::Array<juce::File> presets;

    for (const auto& entry : juce::RangedDirectoryIterator (directory, false, "*", juce::File::findFiles))
        if (entry.getFile().getFileName().matchesWildcard ("*.xml", true))
            presets.add (entry.getFile());

    std::sort (presets.begin(), presets.end(), [] (const juce::File& a, const juce::File& b)
               {
                   const auto byUpperCase = a.getFullPathName().toUpperCase().compare (b.getFullPathName().toUpperCase());
                   // Names that differ only in case keep one order, whatever
                   // order the directory gave them in.
                   return byUpperCase != 0 ? byUpperCase < 0 : a.getFullPathName().compare (b.getFullPathName()) < 0; });

    return presets;
}

juce::String PresetLibrary::nameOf (const juce::File& file)
{
    return file.getFileNameWithoutExtension();
}

juce::File PresetLibrary::fileFor (const juce::File& directory, const juce::String& name)
{
    // Not getChildFile: it reads a name that starts with "~" as a home folder
    // and one that starts with ".." as the parent.
    const juce::File file (directory.getFullPathName() + juce::File::getSeparatorString() + name + ".xml");
    jassert (file.getParentDirectory() == directory);
    return file;
}
