#include "BuiltPluginFixture.h"

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

namespace
{
/** Runs the message loop until the condition holds or five seconds pass. */
bool pumpUntil (const std::function<bool()>& condition)
{
    for (int i = 0; i < 500 && ! condition(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    return condition();
}

/** Feeds the instance blocks of a sine on a thread of its own, as a host's
    audio thread would, until destroyed. */
class AudioThread
{
public:
    explicit AudioThread (juce::AudioPluginInstance& p)
        : instance (p)
        , thread ([this]
                  { run(); })
    {
    }

    ~AudioThread()
    {
        stop = true;
        thread.join();
    }

    int blocks() const { return blockCount.load(); }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, testBlockSize);
        juce::MidiBuffer midi;
        double phase = 0.0;

        while (! stop)
        {
            for (int i = 0; i < testBlockSize; ++i, phase += 2.0 * juce::MathConstants<double>::pi * 60.0 / testSampleRate)
            {
                buffer.setSample (0, i, (float) (0.5 * std::sin (phase)));
                buffer.setSample (1, i, (float) (0.5 * std::sin (phase + 1.0)));
            }

            instance.processBlock (buffer, midi);
            ++blockCount;
            // Roughly real time: a host calls once per block duration.
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    }

    juce::AudioPluginInstance& instance;
    std::atomic<bool> stop {false};
    std::atomic<int> blockCount {0};
    std::thread thread;
};

/** The plug-in's view embedded in a host window of its own, as a host does,
    so that the window manager sizes the host window and not the view; opened
    at the editor's design size. */
struct HostWindow
{
    explicit HostWindow (juce::AudioPluginInstance& instance)
        : view (instance.createEditorIfNeeded())
    {
        if (view == nullptr)
            return;

        window.setSize (1600, 1600);
        window.addAndMakeVisible (*view);
        window.addToDesktop (0);
        window.setVisible (true);
        EXPECT_TRUE (pumpUntil ([&]
                                { return view->getWidth() == 620 && view->getHeight() == 720; }))
            << view->getWidth() << " x " << view->getHeight();
    }

    ~HostWindow()
    {
        if (view != nullptr)
            window.removeChildComponent (view.get());

        view.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    juce::Component window;
    std::unique_ptr<juce::AudioProcessorEditor> view;
};
} // namespace

/** The plug-in's window in a host: opened on screen, resized by the host and
    closed, several times, while audio runs on another thread. */
TEST (HostedEditor, Vst3WindowOpensResizesAndClosesWhileAudioRuns)
{
    juce::String error;
    auto plugin = HostedPlugin::load (juce::File (TANDRO_VST3_BUNDLE), {testSampleRate, testBlockSize}, error);
    ASSERT_NE (plugin, nullptr) << error;

    auto& instance = plugin->getInstance();
    ASSERT_TRUE (instance.hasEditor());
    instance.prepareToPlay (testSampleRate, testBlockSize);

    {
        AudioThread audio (instance);

        for (int round = 0; round < 4; ++round)
        {
            SCOPED_TRACE ("round " + juce::String (round));
            HostWindow host (instance);
            ASSERT_NE (host.view, nullptr);
            auto& window = host.view;

            // The host resizes its window while audio runs; the sizes it ends
            // at are checked by the test below.
            for (const auto& size : {juce::Point<int> (700, 700), juce::Point<int> (1500, 300), juce::Point<int> (400, 400), juce::Point<int> (620, 720)})
            {
                window->setSize (size.x, size.y);
                juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
            }
        }

        EXPECT_GT (audio.blocks(), 0);
    }

    instance.releaseResources();
}

/** A host that asks its VST3 view for sizes off the window's ratio: it asks the
    plug-in which size it accepts first, and the plug-in's answer, or the snap
    it passes back, leaves the view at a size the editor keeps, whole. */
TEST (HostedEditor, Vst3ViewAskedForSizesOffTheRatioEndsAtASizeTheEditorAccepts)
{
    juce::String error;
    auto plugin = HostedPlugin::load (juce::File (TANDRO_VST3_BUNDLE), {testSampleRate, testBlockSize}, error);
    ASSERT_NE (plugin, nullptr) << error;

    HostWindow host (plugin->getInstance());
    ASSERT_NE (host.view, nullptr);
    auto& window = host.view;

    const juce::Point<int> asked[] = {{700, 700}, {1000, 400}, {1500, 300}, {400, 400}, {621, 800}, {1300, 2000}, {555, 555}, {620, 720}};

    for (const auto& size : asked)
    {
        SCOPED_TRACE ("asked for " + size.toString());
        window->setSize (size.x, size.y);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);

        // The plug-in's own rule: widths 500 to 1200, the height rounded from
        // the width at 720/620.
        const auto w = window->getWidth();
        const auto h = window->getHeight();
        EXPECT_GE (w, 500);
        EXPECT_LE (w, 1200);
        EXPECT_EQ (h, juce::roundToInt ((float) w * 1.1612903f)) << w << " x " << h;

        // The plug-in's window fills the view: nothing of it lies outside.
        ASSERT_EQ (window->getNumChildComponents(), 1);
        EXPECT_EQ (window->getChildComponent (0)->getBounds(), window->getLocalBounds());
    }
}
