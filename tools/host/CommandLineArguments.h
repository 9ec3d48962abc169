#pragma once

#include <juce_core/juce_core.h>

/** The arguments after the program name, read as UTF-8 (paths may hold any
    character), for the command-line tools. */
inline juce::StringArray commandLineArguments (int argc, char** argv)
{
    juce::StringArray arguments;

    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    return arguments;
}
