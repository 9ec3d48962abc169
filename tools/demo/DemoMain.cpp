// TandroDemo: makes the demo's test material and reports what the plug-in did
// to it, from the two WAV files alone, as a host would see it.
//
//   TandroDemo generate OUT.wav [--sample-rate HZ] [--seconds S]
//   TandroDemo report IN.wav OUT.wav --latency SAMPLES

#include "tools/demo/DemoSignal.h"
#include "tools/demo/LowBandCorrelation.h"
#include "tools/demo/LowBandDifference.h"
#include "tools/host/CommandLineArguments.h"
#include "tools/host/WavFileIO.h"

#include <iostream>

namespace
{
// Measuring starts here: the plug-in's meter has filled its window and the fix
// has had time to switch and fade in.
constexpr double settleSeconds = 1.0;

// Returns the argument that follows the first occurrence of `name`. The fallback applies both when
// the name is absent and when it is the last argument, with nothing after it.
juce::String option (const juce::StringArray& arguments, const juce::String& name, const juce::String& fallback)
{
    const auto index = arguments.indexOf (name);
    return index >= 0 && index + 1 < arguments.size() ? arguments[index + 1] : fallback;
}

// getChildFile() takes an absolute path as it stands and resolves a relative one, so both forms
// work on the command line.
juce::File fileArgument (const juce::String& text)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (text);
}

// Status 2 means the command line could not be used; generate() and report() return 1 when the
// work itself fails.
int usage()
{
    std::cerr << "Usage: TandroDemo generate OUT.wav [--sample-rate HZ] [--seconds S]\n"
                 "       TandroDemo report IN.wav OUT.wav --latency SAMPLES\n";
    return 2;
}

// LowBandDifference clamps its results at floorDb, so a value there means nothing measurable and
// is printed as minus infinity; -3.04 becomes "-3.0 dB".
juce::String decibels (double db)
{
    return db <= LowBandDifference::floorDb ? juce::String ("-inf dB") : juce::String (db, 1) + " dB";
}

int generate (const juce::StringArray& arguments)
{
    const auto sampleRate = option (arguments, "--sample-rate", "48000").getDoubleValue();
    const auto seconds = option (arguments, "--seconds", "8").getDoubleValue();

    // The ranges are written as negated "inside" tests so that a NaN, for which such comparisons
    // are false, is refused as well; text that is not a number reads as 0 and falls outside. The
    // two-second minimum leaves at least one second to measure after settleSeconds.
    if (arguments.size() < 2 || ! (sampleRate >= 8000.0 && sampleRate <= 384000.0) || ! (seconds >= 2.0 && seconds <= 600.0))
        return usage();

    juce::String error;
    const auto file = fileArgument (arguments[1]);

    if (! WavFileIO::write (file, DemoSignal::generate (sampleRate, seconds), sampleRate, error))
    {
        std::cerr << "TandroDemo: " << error << std::endl;
        return 1;
    }

    std::cout << "demo signal: " << file.getFullPathName() << ", " << seconds << " s at " << sampleRate << " Hz: "
              << DemoSignal::describe() << std::endl;
    return 0;
}

int report (const juce::StringArray& arguments)
{
    const auto latencyText = option (arguments, "--latency", {});

    // Latency has no default, because a wrong one would make a plain delayed copy look changed.
    // Accepting digits alone turns away "-256" and "2.5", which getIntValue() would otherwise read
    // as a number.
    if (arguments.size() < 3 || latencyText.isEmpty() || ! latencyText.containsOnly ("0123456789"))
        return usage();

    const auto latency = latencyText.getIntValue();
    juce::AudioBuffer<float> input, output;
    double inputRate = 0.0, outputRate = 0.0;
    juce::String error;

    if (! WavFileIO::read (fileArgument (arguments[1]), input, inputRate, error)
        || ! WavFileIO::read (fileArgument (arguments[2]), output, outputRate, error))
    {
        std::cerr << "TandroDemo: " << error << std::endl;
        return 1;
    }

    // An 8 s file at 48000 Hz gives start = 48000 and length = 384000 - 48000 = 336000. A file of
    // one second or less gives a length of zero or below, refused by the next check.
    const auto start = (int) (settleSeconds * inputRate);
    const auto length = input.getNumSamples() - start;

    // The output has to be longer than the input by at least the latency, or the last input
    // samples would have no counterpart: 384000 samples in at a latency of 256 need 384256 out.
    // Equal rates let inputRate serve for both files below.
    if (inputRate != outputRate || input.getNumChannels() != 2 || output.getNumChannels() != 2 || length <= 0
        || output.getNumSamples() < input.getNumSamples() + latency)
    {
        std::cerr << "TandroDemo: the files do not belong together (rates, channels or lengths)" << std::endl;
        return 1;
    }

    // The output's copy of input sample n is at n + latency.
    const auto before = LowBandCorrelation::measure (input, inputRate, start, length);
    // The window moves by the latency while its length stays, so both correlations cover the same
    // stretch of the material.
    const auto after = LowBandCorrelation::measure (output, inputRate, start + latency, length);
    const auto difference = LowBandDifference::measure (input, output, inputRate, latency, start, length);
    // A positive rise means the channels came closer together: from -0.350 to 0.950 is +1.300. A
    // negative number prints its own minus sign, so the report adds just the plus.
    const auto rise = after.meanCorrelation - before.meanCorrelation;

    std::cout << "mean correlation of the " << before.numBands << " third-octave bands from 20 to 500 Hz "
              << "(the plug-in's own meter, 650 ms window, " << settleSeconds << " s to the end):\n"
              << "  input:  " << juce::String (before.meanCorrelation, 3) << "\n"
              << "  output: " << juce::String (after.meanCorrelation, 3) << " (" << (rise >= 0 ? "+" : "")
              << juce::String (rise, 3) << ")\n"
              << "output minus the input delayed by " << latency << " samples, 20-500 Hz, relative to the input there: left "
              << decibels (difference.leftDb) << ", right " << decibels (difference.rightDb) << "\n";

    // The verdict rests on the difference alone, and one channel above engagedAboveDb is enough
    // for a yes. The rise in correlation merely chooses the wording, and both verdicts end with
    // status 0.
    if (! difference.differs())
        std::cout << "fix engaged: no - the output's low band is the input delayed by " << latency
                  << " samples (difference at or below " << LowBandDifference::engagedAboveDb << " dB: rounding)" << std::endl;
    else
        std::cout << "fix engaged: yes - the output's low band differs from the input delayed by " << latency
                  << " samples beyond rounding (above " << LowBandDifference::engagedAboveDb << " dB)"
                  << (rise > 0.0 ? ", and the low-band correlation rose" : ", but the low-band correlation did not rise")
                  << std::endl;

    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    const auto arguments = commandLineArguments (argc, argv);

    // StringArray returns an empty string for an index out of range, so a call without arguments
    // matches neither command and ends in usage().
    if (arguments[0] == "generate")
        return generate (arguments);

    if (arguments[0] == "report")
        return report (arguments);

    return usage();
}
