// TandroJackProbe: plays a test signal through another JACK client (a plug-in
// run by an LV2 or other JACK host), records it and checks that what comes back
// is the signal delayed by the plug-in's latency, and otherwise sane.

#include "tools/host/CommandLineArguments.h"
#include "tools/host/DelayComparison.h"
#include "tools/host/TestSignal.h"
#include "tools/host/WavFileIO.h"
#include "tools/host/jack/JackLoopbackProbe.h"

#include <iostream>

namespace
{
juce::String option (const juce::StringArray& arguments, const juce::String& name, const juce::String& fallback)
{
    const auto index = arguments.indexOf (name);
    return index >= 0 && index + 1 < arguments.size() ? arguments[index + 1] : fallback;
}
} // namespace

int main (int argc, char** argv)
{
    const auto arguments = commandLineArguments (argc, argv);

    const auto clientName = option (arguments, "--client", {});
    const auto expectedLatency = option (arguments, "--expect-latency", "-1").getIntValue();
    const auto outputPath = option (arguments, "--out", {});

    if (clientName.isEmpty() || expectedLatency < 0)
    {
        std::cerr << "Usage: TandroJackProbe --client NAME --expect-latency SAMPLES [--out RECORDING.wav]\n";
        return 2;
    }

    juce::String error;
    JackLoopbackProbe probe;

    if (! probe.open (error) || ! probe.connectThrough (clientName, 10000, error))
    {
        std::cerr << "TandroJackProbe: " << error << std::endl;
        return 1;
    }

    const auto rate = probe.getSampleRate();
    const auto signal = TestSignal::makeBroadband (rate, (int) rate);
    const auto recordLength = signal.getNumSamples() + (int) (0.25 * rate);

    if (! probe.run (signal, recordLength, 10000, error))
    {
        std::cerr << "TandroJackProbe: " << error << std::endl;
        return 1;
    }

    const auto& recording = probe.getRecording();

    if (outputPath.isNotEmpty())
    {
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (outputPath);

        if (! WavFileIO::write (file, recording, rate, error))
            std::cerr << "TandroJackProbe: " << error << std::endl;
    }

    // Compare from a fifth of a second in, where the signal plays whatever
    // the order in which the two probe clients started.
    const auto start = (int) (0.2 * rate);
    const auto length = (int) (0.6 * rate);
    const auto* reference = recording.getReadPointer (0);
    const auto measured = DelayComparison::findDelay (reference, recording.getReadPointer (2), recording.getNumSamples(), start, length, 4096);
    const auto left = DelayComparison::compare (recording.getReadPointer (0), recording.getReadPointer (2), start, length, measured);
    const auto right = DelayComparison::compare (recording.getReadPointer (1), recording.getReadPointer (3), start, length, measured);

    std::cout << "sample rate " << rate << " Hz; measured delay " << measured << " samples\n"
              << "left:  max error " << left.maxAbsError << ", level " << left.levelRatioDb << " dB, rms " << left.processedRms << "\n"
              << "right: max error " << right.maxAbsError << ", level " << right.levelRatioDb << " dB, correlation "
              << right.correlation << std::endl;

    juce::StringArray failures;

    if (measured != expectedLatency)
        failures.add ("the delay is not the expected " + juce::String (expectedLatency) + " samples");

    if (! left.finite || ! right.finite)
        failures.add ("the output holds NaN or infinity");

    if (left.processedRms < 0.01)
        failures.add ("the output is silent");

    // The left channel is never touched by the default settings: it must be
    // the delayed input up to rounding. The right one may have its low band
    // phase-turned by the fix, which keeps its level and most of its shape.
    if (left.maxAbsError > 1.0e-3)
        failures.add ("the left output is not the delayed input");

    if (std::abs (right.levelRatioDb) > 1.5 || right.correlation < 0.3)
        failures.add ("the right output is not a sane processed copy of the input");

    for (const auto& failure : failures)
        std::cerr << "FAIL: " << failure << "\n";

    return failures.isEmpty() ? 0 : 1;
}
