#include "engine/processor/ParameterIds.h"
#include "tests/support/ProcessorHarness.h"

#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>

// Everything the editor and the host's state calls touch while blocks run on
// another thread: parameter changes as the knobs and buttons make them, the
// power button's shared state, the advanced settings and the averaging window
// they post, the display's layout requests and snapshot reads, and state save
// and restore. Under the thread sanitizer this shows any member the two
// threads share unguarded; in every build the output stays finite.
TEST (ProcessorThreads, EditorCallsRaceWithNothingOnTheAudioThread)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 256;
    constexpr int numBlocks = 1500;

    ProcessorHarness h;
    h.prepareSettled (rate, blockSize);
    std::atomic<bool> audioDone {false};
    std::atomic<int> blocksRun {0};
    bool outputFinite = true;

    std::thread audio ([&]
                       {
                           StereoSource source (rate, 0.25f, StereoSource::Image::antiPhaseLow);
                           juce::AudioBuffer<float> buffer (2, blockSize);
                           juce::MidiBuffer midi;

                           for (int block = 0; block < numBlocks; ++block)
                           {
                               source.fill (buffer);

                               if (block % 200 >= 190)
                                   h.processor.processBlockBypassed (buffer, midi);
                               else
                                   h.processor.processBlock (buffer, midi);

                               for (int c = 0; c < 2; ++c)
                                   for (int i = 0; i < blockSize; ++i)
                                       outputFinite = outputFinite && std::isfinite (buffer.getSample (c, i));

                               blocksRun.store (block + 1);
                           }

                           audioDone = true; });

    auto& apvts = h.processor.apvts;
    auto& meter = h.processor.outputMeter;
    juce::MemoryBlock state;

    for (int round = 0; ! audioDone; ++round)
    {
        const auto odd = round % 2 == 1;

        for (const auto* id : {ParameterIds::frequency, ParameterIds::allPassQ, ParameterIds::corrThreshold, ParameterIds::chnl, ParameterIds::monoListen, ParameterIds::bandSelect})
            apvts.getParameter (id)->setValueNotifyingHost (odd ? 0.7f : 0.2f);

        h.processor.currentBypass.store (odd, std::memory_order_relaxed);
        apvts.getParameter (ParameterIds::bpassdelay)->setValueNotifyingHost (round % 7 == 3 ? 1.0f : 0.0f);

        h.processor.holdTimeMs.store (odd ? 300.0f : 1200.0f, std::memory_order_relaxed);
        h.processor.monitorCutoffHz.store (odd ? 120.0f : 400.0f, std::memory_order_relaxed);
        h.processor.corrAvgTimeMs.store (odd ? 50.0f : 900.0f, std::memory_order_relaxed);
        h.processor.updateCorrelatorWindow();

        meter.requestResolution (round % 3);
        meter.applyPendingResolutionOnUIThread();
        juce::ignoreUnused (meter.snapshotForDisplay());
        juce::ignoreUnused (h.processor.currentBand.load(), h.processor.currentChannel.load(), h.processor.currentMono.load());

        if (round % 5 == 0)
        {
            h.processor.getStateInformation (state);
            h.processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        }

        std::this_thread::yield();
    }

    audio.join();
    EXPECT_EQ (blocksRun.load(), numBlocks);
    EXPECT_TRUE (outputFinite);
}
