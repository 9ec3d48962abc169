/*
 * Turns the command line into the fields of HostOptions in one pass from left to right, then
 * checks that the result makes sense as a whole. The returned text is the sole outcome signal:
 * empty for success, otherwise a message. Fields are written as their options are met, so after a
 * non-empty result they may be partly filled.
 */
#include "tools/host/HostOptions.h"

namespace
{
// Relative paths are taken from the caller's working directory, as a shell user expects.
juce::File fileFromArgument (const juce::String& text)
{
    // An absolute path comes back unchanged, since getChildFile ignores the parent folder for it.
    return juce::File::getCurrentWorkingDirectory().getChildFile (text);
}
} // namespace

juce::String HostOptions::usage()
{
    // The defaults 48000 and 512 repeat the member initialisers of HostOptions, so change both
    // together.
    return "Usage: TandroHost PLUGIN [options]\n"
           "  PLUGIN                 a .vst3 or .lv2 bundle\n"
           "  --sample-rate HZ       processing sample rate (default: the input's, else 48000)\n"
           "  --block-size N         samples per processed block (default 512)\n"
           "  --info                 print name, format, latency and parameters\n"
           "  --set NAME=VALUE       set a parameter by name from its value text (repeatable)\n"
           "  --load-state FILE      restore a state saved with --save-state before processing\n"
           "  --save-state FILE      save the plug-in's state after processing\n"
           "  --in FILE --out FILE   process a WAV file; the output keeps the plug-in's latency\n"
           "                         at its start and is longer than the input by it\n";
}

juce::String HostOptions::parse (const juce::StringArray& arguments)
{
    for (int i = 0; i < arguments.size(); ++i)
    {
        auto argument = arguments[i];

        if (! argument.startsWith ("--"))
        {
            if (plugin != juce::File())
                return "more than one plug-in given: " + argument;

            plugin = fileFromArgument (argument);
            continue;
        }

        // Splits at the first "=", so "--set=Gain=3" gives the name "--set" and later the value
        // "Gain=3".
        auto name = argument.upToFirstOccurrenceOf ("=", false, false);
        const auto hasInlineValue = argument.containsChar ('=');

        if (name == "--info")
        {
            printInfo = true;
            continue;
        }

        // The word "help" comes back through the error channel, so a caller has to compare for it
        // before treating the text as a failure.
        if (name == "--help")
            return "help";

        juce::String value;

        if (hasInlineValue)
            value = argument.fromFirstOccurrenceOf ("=", false, false);
        else if (i + 1 < arguments.size())
            value = arguments[++i];
        else
            return name + " needs a value";

        if (name == "--sample-rate")
        {
            sampleRate = value.getDoubleValue();
            sampleRateGiven = true;

            // Text that is no number reads as 0 and fails here; the negated form would reject NaN
            // too.
            if (! (sampleRate >= 8000.0 && sampleRate <= 768000.0))
                return "sample rate out of range: " + value;
        }
        else if (name == "--block-size")
        {
            blockSize = value.getIntValue();

            // The digit check catches text such as "512x", which getIntValue would read as 512.
            if (blockSize < 1 || blockSize > 65536 || ! value.containsOnly ("0123456789"))
                return "block size out of range: " + value;
        }
        else if (name == "--set")
        {
            const auto parameterName = value.upToFirstOccurrenceOf ("=", false, false).trim();

            if (! value.containsChar ('=') || parameterName.isEmpty())
                return "--set needs NAME=VALUE, got: " + value;

            // Repeated names are all kept in order. Only the first "=" separates, so "Mode=a=b"
            // stores "Mode" and "a=b".
            parameterValues.emplace_back (parameterName, value.fromFirstOccurrenceOf ("=", false, false).trim());
        }
        else if (name == "--load-state")
            stateToLoad = fileFromArgument (value);
        else if (name == "--save-state")
            stateToSave = fileFromArgument (value);
        else if (name == "--in")
            inputFile = fileFromArgument (value);
        else if (name == "--out")
            outputFile = fileFromArgument (value);
        else
            return "unknown option: " + name;
    }

    if (plugin == juce::File())
        return "no plug-in given";

    // True when exactly one of the two files is set; neither or both pass.
    if ((inputFile == juce::File()) != (outputFile == juce::File()))
        return "--in and --out go together";

    return {};
}
