// TandroEditorView: opens a VST3 or LV2 bundle's window under the desktop in a
// host window of its own while an audio thread plays material through the
// plug-in in real time, so that the window can be looked at (screenshots are
// taken from outside, of the X screen) and the cost of keeping it on screen
// measured. Prints the CPU time the message thread (which paints), the other
// threads and the audio thread spent with the window open, as shares of one
// core.
//
//   TandroEditorView BUNDLE|--in-process [--width 620] [--seconds 10] [--signal demo|noise|none]
//
// --in-process builds the plug-in's processor and window in this process, as
// the Standalone does, without a plug-in format and its host between them.
// --signal none plays nothing, as a host whose transport is stopped.

#include "engine/processor/PluginProcessor.h"
#include "tools/demo/DemoSignal.h"
#include "tools/host/HostedPlugin.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <iostream>
#include <random>
#include <sys/resource.h>
#include <thread>

namespace
{
double cpuSecondsOfThisThread()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

double cpuSecondsOfProcess()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    const auto seconds = [] (const timeval& v)
    { return (double) v.tv_sec + (double) v.tv_usec * 1e-6; };
    return seconds (usage.ru_utime) + seconds (usage.ru_stime);
}

/** Broadband noise that is the same on both channels above a few hundred
    hertz, with a low band of opposite polarity on the two. */
juce::AudioBuffer<float> outOfPhaseNoise (double sampleRate, double seconds)
{
    juce::AudioBuffer<float> out (2, (int) (sampleRate * seconds));
    std::mt19937 random (7);
    std::normal_distribution<float> normal;
    const auto a = (float) std::exp (-2.0 * juce::MathConstants<double>::pi * 150.0 / sampleRate);
    float low = 0.0f;

    for (int i = 0; i < out.getNumSamples(); ++i)
    {
        low = a * low + (1.0f - a) * normal (random);
        const auto common = 0.08f * normal (random);
        out.setSample (0, i, common + 2.0f * low);
        out.setSample (1, i, common - 2.0f * low);
    }

    return out;
}

/** Plays the material in a loop, a block per block duration, as a host's
    audio thread would, and keeps the CPU time it took itself. */
class AudioThread
{
public:
    AudioThread (juce::AudioProcessor& p, juce::AudioBuffer<float> m, double rate, int block)
        : instance (p)
        , material (std::move (m))
        , blockSize (block)
        , blockDuration (std::chrono::duration<double> ((double) block / rate))
        , thread ([this]
                  { run(); })
    {
    }

    ~AudioThread()
    {
        stop = true;
        thread.join();
    }

    double cpuSeconds() const { return cpu.load(); }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        int position = 0;
        auto next = std::chrono::steady_clock::now();

        while (! stop)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, material.getSample (ch, (position + i) % material.getNumSamples()));

            position = (position + blockSize) % material.getNumSamples();
            instance.processBlock (buffer, midi);
            cpu = cpuSecondsOfThisThread();
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration> (blockDuration);
            std::this_thread::sleep_until (next);
        }
    }

    juce::AudioProcessor& instance;
    juce::AudioBuffer<float> material;
    int blockSize;
    std::chrono::duration<double> blockDuration;
    std::atomic<bool> stop {false};
    std::atomic<double> cpu {0.0};
    std::thread thread;
};

juce::String option (const juce::StringArray& args, const juce::String& name, const juce::String& fallback)
{
    const auto index = args.indexOf (name);
    return index >= 0 && index + 1 < args.size() ? args[index + 1] : fallback;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    if (args.isEmpty())
    {
        std::cerr << "usage: TandroEditorView BUNDLE|--in-process [--width 620] [--seconds 10] [--signal demo|noise|none]\n";
        return 2;
    }

    const auto width = option (args, "--width", "620").getIntValue();
    const auto seconds = option (args, "--seconds", "10").getDoubleValue();
    const auto signal = option (args, "--signal", "noise");
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    std::unique_ptr<HostedPlugin> plugin;
    std::unique_ptr<Tandro_Beta3AudioProcessor> ownProcessor;

    if (args[0] == "--in-process")
    {
        ownProcessor = std::make_unique<Tandro_Beta3AudioProcessor>();
    }
    else
    {
        juce::String error;
        plugin = HostedPlugin::load (juce::File::getCurrentWorkingDirectory().getChildFile (args[0]), {sampleRate, blockSize}, error);

        if (plugin == nullptr)
        {
            std::cerr << "TandroEditorView: " << error << "\n";
            return 1;
        }
    }

    juce::AudioProcessor& instance = ownProcessor != nullptr ? static_cast<juce::AudioProcessor&> (*ownProcessor) : plugin->getInstance();
    instance.prepareToPlay (sampleRate, blockSize);
    auto material = signal == "demo" ? DemoSignal::generate (sampleRate, 8.0) : outOfPhaseNoise (sampleRate, 8.0);

    {
        std::unique_ptr<AudioThread> audio;

        if (signal != "none")
            audio = std::make_unique<AudioThread> (instance, std::move (material), sampleRate, blockSize);

        const auto audioCpuSeconds = [&audio]
        { return audio != nullptr ? audio->cpuSeconds() : 0.0; };
        std::unique_ptr<juce::AudioProcessorEditor> window (instance.createEditorIfNeeded());

        if (window == nullptr)
        {
            std::cerr << "TandroEditorView: the plug-in has no window\n";
            return 1;
        }

        juce::Component hostWindow;
        hostWindow.setSize (1300, 1500);
        hostWindow.addAndMakeVisible (*window);
        hostWindow.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        hostWindow.setVisible (true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (500);
        // At the window's own ratio: a host that proposes another height does
        // not always learn the size the plug-in settles on.
        window->setSize (width, juce::roundToInt ((float) width * 1.1612903f));
        // Settle: the window takes its size, the meter fills its windows.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2000);
        hostWindow.setSize (window->getWidth(), window->getHeight());
        juce::MessageManager::getInstance()->runDispatchLoopUntil (500);
        std::cout << "window " << window->getWidth() << " x " << window->getHeight() << std::endl;

        const auto process0 = cpuSecondsOfProcess();
        const auto message0 = cpuSecondsOfThisThread();
        const auto audio0 = audioCpuSeconds();
        const auto wall0 = juce::Time::getMillisecondCounterHiRes();
        juce::MessageManager::getInstance()->runDispatchLoopUntil ((int) (seconds * 1000.0));
        const auto wall = (juce::Time::getMillisecondCounterHiRes() - wall0) / 1000.0;
        const auto audioCpu = audioCpuSeconds() - audio0;
        const auto messageCpu = cpuSecondsOfThisThread() - message0;
        const auto otherCpu = cpuSecondsOfProcess() - process0 - audioCpu - messageCpu;
        const auto percent = [wall] (double cpu)
        { return juce::String (100.0 * cpu / wall, 2) + " %"; };

        // The message thread paints and runs the timers; the framework's timer
        // threads and the rest of the process count apart.
        std::cout << "over " << wall << " s, of one core: message thread " << percent (messageCpu)
                  << ", other threads " << percent (otherCpu) << ", audio thread " << percent (audioCpu) << std::endl;

        hostWindow.removeChildComponent (window.get());
        // What a plug-in wrapper does before it deletes the window.
        instance.editorBeingDeleted (window.get());
    }

    instance.releaseResources();
    return 0;
}
