#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

/** The command line of the headless host, parsed. Options take their value
    either as "--name=value" or as the next argument.
*/
struct HostOptions
{
    juce::File plugin;
    double sampleRate = 48000.0;
    bool sampleRateGiven = false;
    int blockSize = 512;
    bool printInfo = false;
    std::vector<std::pair<juce::String, juce::String>> parameterValues; // name, value text; applied in order
    juce::File stateToLoad;
    juce::File stateToSave;
    juce::File inputFile;
    juce::File outputFile;

    /** Parses the arguments after the program name; returns an error text, or
        an empty string when the command line is complete and consistent. */
    juce::String parse (const juce::StringArray& arguments);

    /** The usage text printed for --help and after an error. */
    static juce::String usage();
};
