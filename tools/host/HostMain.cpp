// TandroHost: loads a VST3 or LV2 bundle through JUCE's own plug-in hosting and
// drives it offline: prints its latency and parameters, sets parameters,
// processes WAV files and saves or restores its state.

#include "tools/host/CommandLineArguments.h"
#include "tools/host/HostOptions.h"
#include "tools/host/HostedPlugin.h"
#include "tools/host/OfflineRenderer.h"
#include "tools/host/WavFileIO.h"

#include <iostream>

namespace
{
// Returns the status so that run() can print and leave in one statement; 1 marks failed work,
// while main() returns 2 for a bad command line.
int fail (const juce::String& message)
{
    std::cerr << "TandroHost: " << message << std::endl;
    return 1;
}

void printInfo (HostedPlugin& plugin, const juce::File& bundle)
{
    auto& instance = plugin.getInstance();
    const auto& settings = plugin.getSettings();

    std::cout << "plug-in: " << instance.getName() << " (" << plugin.getFormatName() << ")\n"
              << "bundle: " << bundle.getFullPathName() << "\n"
              << "sample rate: " << settings.sampleRate << " Hz, block size: " << settings.blockSize << " samples\n"
              << "latency: " << plugin.getLatencySamples() << " samples\n";

    const auto parameters = plugin.getParameters();
    std::cout << "parameters: " << parameters.size() << "\n";

    for (const auto* parameter : parameters)
        std::cout << "  " << parameter->getName (1024) << " = " << parameter->getCurrentValueAsText()
                  << (parameter->getLabel().isNotEmpty() ? " " + parameter->getLabel() : juce::String()) << "\n";

    // Printed apart from the parameter list and labelled as coming from the format, so that it is
    // not taken for one of the plug-in's own.
    if (const auto* hostBypass = instance.getBypassParameter())
        std::cout << "host bypass: " << hostBypass->getName (1024) << " (added by the plug-in format)\n";

    std::cout << std::flush;
}

// Carries out the options in a fixed order: read the input, load and prepare the plug-in, restore
// state, set parameters, settle, print, render, save state. Each step relies on those before it,
// and the first failure ends the run with status 1.
int run (const HostOptions& options)
{
    HostedPlugin::Settings settings {options.sampleRate, options.blockSize};
    juce::AudioBuffer<float> input;
    juce::String error;

    // A default-constructed File stands for an option that was not given; the same test guards the
    // state files below.
    if (options.inputFile != juce::File())
    {
        double fileRate = 0.0;

        if (! WavFileIO::read (options.inputFile, input, fileRate, error))
            return fail (error);

        // Nothing is resampled here, so an explicitly requested rate has to equal the file's: a
        // 44100 Hz file with 48000 Hz asked for is refused. Without a request the file's rate
        // replaces the default.
        if (options.sampleRateGiven && fileRate != options.sampleRate)
            return fail ("the input is at " + juce::String (fileRate) + " Hz, not the "
                         + juce::String (options.sampleRate) + " Hz asked for");

        // This has to happen before load(), which receives the settings; the output file is later
        // written at the same rate.
        settings.sampleRate = fileRate;
    }

    auto plugin = HostedPlugin::load (options.plugin, settings, error);

    if (plugin == nullptr)
        return fail (error);

    // State and parameters go to a prepared plug-in: some formats rebuild
    // their instance when preparing, and changes reach the plug-in with the
    // blocks that settle() plays.
    OfflineRenderer renderer (*plugin);
    renderer.prepare();

    if (options.stateToLoad != juce::File())
    {
        juce::MemoryBlock state;

        if (! options.stateToLoad.loadFileAsData (state))
            return fail ("cannot read state file " + options.stateToLoad.getFullPathName());

        // State goes in before the named parameters, so a value given on the command line wins
        // over the one in the state file.
        plugin->restoreState (state);
    }

    // The first name that is not accepted stops the run before anything is rendered or saved, and
    // the message lists the names that exist.
    for (const auto& [name, text] : options.parameterValues)
        if (! plugin->setParameterFromText (name, text))
            return fail ("no parameter named \"" + name + "\"; the plug-in has: "
                         + plugin->getParameterNames().joinIntoString (", "));

    // Skipped when nothing was changed, since there is then nothing to bring to the plug-in.
    if (options.stateToLoad != juce::File() || ! options.parameterValues.empty())
        renderer.settle();

    // Printing after settle() lets the listing reflect the restored state and the parameters just
    // set.
    if (options.printInfo)
        printInfo (*plugin, options.plugin);

    if (options.inputFile != juce::File())
    {
        // The whole input is rendered in memory before the output file is written.
        const auto output = renderer.render (input);

        if (! WavFileIO::write (options.outputFile, output, settings.sampleRate, error))
            return fail (error);

        std::cout << "processed " << options.inputFile.getFullPathName() << " -> " << options.outputFile.getFullPathName()
                  << " (" << input.getNumSamples() << " samples in, " << output.getNumSamples() << " out, latency "
                  << plugin->getLatencySamples() << ")" << std::endl;
    }

    // Saving comes last, so the state is that of the plug-in after any rendering; it works without
    // an input file too, for example to turn parameter settings into a state file.
    if (options.stateToSave != juce::File())
    {
        const auto state = plugin->saveState();

        if (! options.stateToSave.replaceWithData (state.getData(), state.getSize()))
            return fail ("cannot write state file " + options.stateToSave.getFullPathName());
    }

    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    const auto arguments = commandLineArguments (argc, argv);

    HostOptions options;
    // The returned text has three meanings: empty means go ahead, "help" prints the usage to
    // standard output with status 0, and anything else is an error message, shown with the usage
    // and status 2.
    const auto problem = options.parse (arguments);

    if (problem == "help")
    {
        std::cout << HostOptions::usage();
        return 0;
    }

    if (problem.isNotEmpty())
    {
        std::cerr << "TandroHost: " << problem << "\n\n"
                  << HostOptions::usage();
        return 2;
    }

    // Has to be a named object declared before run() is called: JUCE then stays initialised until
    // run() has returned and its local plug-in and renderer are destroyed.
    const juce::ScopedJuceInitialiser_GUI juce;
    return run (options);
}
