#include "engine/processor/ParameterIds.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/ProcessorHarness.h"
#include "tests/support/SwitchFadeRun.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr auto everyAllocation = ScopedAllocationCounter::Scope::everyHeapAllocation;

// Allocations on this thread while running blocks.
std::int64_t allocationsOver (int numBlocks, const std::function<void()>& runBlock)
{
    const ScopedAllocationCounter counter (everyAllocation);
    for (int block = 0; block < numBlocks; ++block)
        runBlock();
    return counter.getCount();
}

} // namespace

// The checks below rest on the counter seeing what JUCE's buffers allocate
// with malloc directly, besides operator new, and only when asked to.
TEST (AllocationCounter, CountsTheCAllocatorWhenAsked)
{
    if (! ScopedAllocationCounter::countsCAllocator())
        GTEST_SKIP() << "a sanitizer owns the C allocator";

    // The first buffer of the process registers its leak counter's clean-up
    // with atexit, which takes C memory whenever that list needs another
    // block: a matter of how many static objects the program has, not of the
    // buffer.
    juce::ignoreUnused (juce::AudioBuffer<float> (1, 1));

    const ScopedAllocationCounter newOnly;
    const ScopedAllocationCounter every (everyAllocation);
    juce::AudioBuffer<float> buffer (2, 256); // JUCE's buffers take their memory with malloc
    auto object = std::make_unique<int> (1);
    buffer.clear();
    ASSERT_EQ (buffer.getSample (1, 255), 0.0f);

    EXPECT_EQ (newOnly.getCount(), 1);
    EXPECT_EQ (every.getCount(), 2);
}

// Once prepared, every steady kind of block allocates nothing on the audio
// thread, neither through operator new nor through the C allocator: processing
// with the fix off and on, metered blocks (every block that is not quiet),
// steady power-button bypass, the host's bypass and the output meter's decay
// in silence.
TEST (ProcessorRealTime, SteadyBlocksAllocateNothing)
{
    enum class Kind
    {
        processing,
        fixActive,
        steadyBypass,
        hostBypass,
        silenceDecay
    };

    const struct
    {
        const char* name;
        Kind kind;
    } cases[] = {
        {"processing and metering", Kind::processing},
        {"fix active", Kind::fixActive},
        {"steady bypass", Kind::steadyBypass},
        {"host bypass", Kind::hostBypass},
        {"silence decay", Kind::silenceDecay},
    };

    for (const auto& c : cases)
    {
        ProcessorHarness h;
        // With threshold 0 the fix stays off; the default 1.0 switches it on
        // for the anti-phase low end.
        if (c.kind != Kind::fixActive)
            h.setParameter (ParameterIds::corrThreshold, 0.0f);
        h.prepareSettled (rate, blockSize);
        StereoSource source (rate, 0.25f, c.kind == Kind::fixActive ? StereoSource::Image::antiPhaseLow : StereoSource::Image::wideHigh);
        juce::AudioBuffer<float> buffer (2, blockSize);
        const auto silent = c.kind == Kind::silenceDecay;

        if (c.kind == Kind::steadyBypass)
            h.setParameter (ParameterIds::bpassdelay, 1.0f);

        const auto runBlock = [&]
        {
            if (silent)
                buffer.clear();
            else
                source.fill (buffer);

            if (c.kind == Kind::hostBypass)
                h.processBypassed (buffer);
            else
                h.process (buffer);
        };

        // Into the steady state: the bypass faded in, the fix switched on,
        // the silence established.
        for (int block = 0; block < 200; ++block)
            runBlock();

        ASSERT_EQ (h.access.fixActive(), c.kind == Kind::fixActive) << c.name;
        ASSERT_EQ (h.access.signalPresent(), ! silent) << c.name;

        EXPECT_EQ (allocationsOver (100, runBlock), 0) << c.name;
    }
}

// Of the blocks that change something, only a block longer than the prepared
// size may allocate (it grows the buffers, see the ring guard test). A
// crossover retune designs into the crossover's own members, the all-pass and
// the monitoring low-pass redesign in place, the meter's layout change designs
// its band-passes in place, and every crossfade uses member copies: none of
// them allocates.
TEST (ProcessorRealTime, BlocksThatChangeSomethingAllocateNothing)
{
    const struct
    {
        const char* name;
        std::function<void (ProcessorHarness&)> change;
        std::function<bool (ProcessorHarness&)> happened; // the block took the change
        bool allocates;
    } cases[] = {
        {"bypass engages", [] (ProcessorHarness& h)
         { h.setParameter (ParameterIds::bpassdelay, 1.0f); },
         [] (ProcessorHarness& h)
         { return h.access.bypassFade().headsForSecond(); },
         false},
        {"monitoring switches", [] (ProcessorHarness& h)
         { h.setParameter (ParameterIds::bandSelect, 1.0f); },
         [] (ProcessorHarness& h)
         { return h.access.monitorFade().headsForSecond(); },
         false},
        {"mono switches", [] (ProcessorHarness& h)
         { h.setParameter (ParameterIds::monoListen, 1.0f); },
         [] (ProcessorHarness& h)
         { return h.access.monoFade().headsForSecond(); },
         false},
        {"fix switches on", [] (ProcessorHarness& h)
         { h.setParameter (ParameterIds::corrThreshold, 1.0f); h.publishInputCorrelation (0.0f); },
         [] (ProcessorHarness& h)
         { return h.access.fixActive(); },
         false},
        {"channel moves", [] (ProcessorHarness& h)
         { h.setParameter (ParameterIds::chnl, 1.0f); },
         [] (ProcessorHarness& h)
         { return h.processor.currentChannel.load(); },
         false},
        {"all-pass redesign, frequency", [] (ProcessorHarness& h)
         { h.setParameter (ParameterIds::frequency, 80.2f); },
         [] (ProcessorHarness& h)
         { return std::abs (h.access.lastAllPassFreq() - 80.2f) < 1.0e-3f; },
         false},
        {"all-pass redesign, quality", [] (ProcessorHarness& h)
         { h.setParameter (ParameterIds::allPassQ, 4.0f); },
         [] (ProcessorHarness& h)
         { return std::abs (h.access.allPassLeft().getDesign().quality - 4.0f) < 1.0e-3f; },
         false},
        {"crossover retune", [] (ProcessorHarness& h)
         { h.access.crossover().crossoverHz += 50.0f; }, // the all-pass stays as it is
         [] (ProcessorHarness& h)
         { return h.access.crossover().isRetuning(); },
         false},
        {"monitoring cutoff", [] (ProcessorHarness& h)
         { h.processor.monitorCutoffHz = 300.0f; },
         [] (ProcessorHarness& h)
         { return h.access.lastMonitorCutoff() == 300.0f; },
         false},
    };

    for (const auto& c : cases)
    {
        ProcessorHarness h;
        h.setParameter (ParameterIds::corrThreshold, 0.0f);
        h.prepareSettled (rate, blockSize);
        StereoSource source (rate, 0.00004f); // quiet: the meters keep a published snapshot
        auto buffer = source.next (blockSize);
        h.process (buffer);

        ASSERT_FALSE (c.happened (h)) << c.name;
        c.change (h);
        buffer = source.next (blockSize);
        const ScopedAllocationCounter counter (everyAllocation);
        h.process (buffer);
        const auto counted = counter.getCount();
        EXPECT_TRUE (c.happened (h)) << c.name;
        EXPECT_EQ (counted > 0, c.allocates) << c.name << ": " << counted << " allocations";
    }
}

// The rarely taken branches, one after another on one processor, each counted
// on its own: the end of either bypass, the host's bypass beginning, blocks of
// 0 to 3 samples, a block of NaN and infinity, non-finite parameter values, a
// frequency sweep that retunes the crossover while its fade runs, the
// monitoring and mono steps switching back, and the display's layout and
// averaging changes. None of them allocates.
TEST (ProcessorRealTime, RareBranchesAllocateNothing)
{
    ProcessorHarness h;
    h.prepareSettled (rate, blockSize);
    StereoSource source (rate, 0.25f, StereoSource::Image::antiPhaseLow);
    juce::AudioBuffer<float> full (2, blockSize);
    juce::AudioBuffer<float> tiny[] = {juce::AudioBuffer<float> (2, 0), juce::AudioBuffer<float> (2, 1), juce::AudioBuffer<float> (2, 3)};
    juce::AudioBuffer<float> bad (2, blockSize);
    auto sweep = 80.0f;

    const auto run = [&] (int numBlocks)
    {
        for (int block = 0; block < numBlocks; ++block)
        {
            source.fill (full);
            h.process (full);
        }
    };

    // Into the steady state with the fix on.
    run (200);
    ASSERT_TRUE (h.access.fixActive());

    const struct
    {
        const char* name;
        std::function<void()> step;
    } steps[] = {
        {"power bypass on and off", [&]
         { h.setRawParameter (ParameterIds::bpassdelay, 1.0f); run (3); h.setRawParameter (ParameterIds::bpassdelay, 0.0f); run (2); }},
        {"host bypass on and off", [&]
         {
             for (int block = 0; block < 3; ++block)
             {
                 source.fill (full);
                 h.processBypassed (full);
             }
             run (2);
         }},
        {"tiny blocks", [&]
         {
             for (auto& block : tiny)
             {
                 source.fill (block);
                 h.process (block);
             }
         }},
        {"non-finite input", [&]
         {
             for (int i = 0; i < blockSize; ++i)
             {
                 bad.setSample (0, i, i % 2 == 0 ? std::numeric_limits<float>::quiet_NaN() : 1.0f);
                 bad.setSample (1, i, i % 3 == 0 ? std::numeric_limits<float>::infinity() : -1.0f);
             }
             h.process (bad);
             run (2);
         }},
        {"non-finite parameters", [&]
         {
             for (const auto* id : {ParameterIds::frequency, ParameterIds::allPassQ, ParameterIds::bandSelect, ParameterIds::corrThreshold})
             {
                 const auto kept = h.processor.apvts.getRawParameterValue (id)->load();
                 h.setRawParameter (id, std::numeric_limits<float>::quiet_NaN());
                 run (1);
                 h.setRawParameter (id, kept);
             }
             run (1);
         }},
        {"frequency sweep", [&]
         {
             for (int block = 0; block < 40; ++block)
             {
                 sweep += 3.0f;
                 h.setRawParameter (ParameterIds::frequency, sweep);
                 run (1);
             }
         }},
        {"channel and quality move while the input is analysed", [&]
         {
             // The phase-turn probe follows the new all-pass design in the
             // block that brings it.
             h.setRawParameter (ParameterIds::chnl, 1.0f);
             h.setRawParameter (ParameterIds::allPassQ, 2.5f);
             run (2);
             h.setRawParameter (ParameterIds::chnl, 0.0f);
             h.setRawParameter (ParameterIds::allPassQ, 0.71f);
             run (2);
         }},
        {"monitoring and mono on and off", [&]
         {
             h.setRawParameter (ParameterIds::bandSelect, 1.0f);
             h.setRawParameter (ParameterIds::monoListen, 1.0f);
             run (2);
             h.setRawParameter (ParameterIds::bandSelect, 0.0f);
             h.setRawParameter (ParameterIds::monoListen, 0.0f);
             run (2);
         }},
        {"display layout and averaging", [&]
         {
             for (const auto resolution : {2, 0, 1})
             {
                 h.processor.outputMeter.requestResolution (resolution);
                 h.processor.corrAvgTimeMs = 100.0f * static_cast<float> (resolution + 1);
                 h.processor.updateCorrelatorWindow();
                 run (1);
             }
         }},
    };

    for (const auto& s : steps)
        EXPECT_EQ (allocationsOver (1, s.step), 0) << s.name;

    EXPECT_EQ (h.processor.outputMeter.numBands, Lirandex::layout (1).numBands);
}

// A fade over short blocks goes on through the blocks after the switch; every
// one of them, each switch on and off, at blocks of 1 and of 16 samples,
// mixes in the members sized at preparation and allocates nothing.
TEST (ProcessorRealTime, FadesAcrossShortBlocksAllocateNothing)
{
    using Kind = SwitchFadeRun::Kind;

    for (const auto kind : {Kind::powerBypass, Kind::hostBypass, Kind::fix, Kind::channel, Kind::mono, Kind::monitoring})
        for (const auto from : {false, true})
            for (const auto blockSize : {1, 16})
            {
                const auto result = SwitchFadeRun::run (kind, from, blockSize);
                ASSERT_TRUE (result.switchSeen) << SwitchFadeRun::nameOf (kind);
                EXPECT_EQ (result.allocations, 0) << SwitchFadeRun::nameOf (kind) << (from ? " off" : " on") << ", blocks of " << blockSize;
            }
}
