#include "engine/processor/ParameterIds.h"
#include "tests/support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
constexpr float tolerance = 1.0e-6f;

juce::AudioBuffer<float> copyOf (const juce::AudioBuffer<float>& b) { return juce::AudioBuffer<float> (b); }

// The mono step written out independently of the engine.
juce::AudioBuffer<float> monoStep (const juce::AudioBuffer<float>& in, bool wasMono, bool isMono)
{
    auto out = copyOf (in);
    const auto n = in.getNumSamples();
    for (int i = 0; i < n; ++i)
    {
        const auto l = in.getSample (0, i), r = in.getSample (1, i);
        const auto mid = (l + r) * 0.5f;
        const auto w = static_cast<float> (i) / static_cast<float> (n);
        out.setSample (0, i, (1.0f - w) * (wasMono ? mid : l) + w * (isMono ? mid : l));
        out.setSample (1, i, (1.0f - w) * (wasMono ? mid : r) + w * (isMono ? mid : r));
    }
    return out;
}

// Two processors prepared alike and settled: `subject` gets the switch
// under test, `reference` processes the same input steadily and gives the
// processed signal; `dry` is the input delayed by 256 samples.
struct TwinProcessors : ::testing::Test
{
    static constexpr int blockSize = 512;

    void SetUp() override
    {
        // A threshold of 0 keeps the fix off whatever the meters have
        // seen, so both processors treat the low band alike.
        for (auto* h : {&subject, &reference})
        {
            h->setParameter (ParameterIds::corrThreshold, 0.0f);
            h->prepareSettled (48000.0, blockSize);
        }
    }

    // Runs one block through both; the reference only when asked to, so
    // that its crossover sees exactly what the subject's crossover sees.
    void step (bool referenceRuns = true, bool hostBypass = false)
    {
        input = source.next (blockSize);
        delayed = dry.push (input);
        out = copyOf (input);
        hostBypass ? subject.processBypassed (out) : subject.process (out);
        processed = copyOf (input);
        if (referenceRuns)
            reference.process (processed);
    }

    ProcessorHarness subject, reference;
    StereoSource source {48000.0, 0.25f};
    DelayedReference dry;
    juce::AudioBuffer<float> input, delayed, out, processed;
};
} // namespace

// Every block that is not quiet feeds both meters, so the averaging window
// counts real time: the bands fill in the block that reaches the window's
// length in samples, whatever the blocks' length and the announced maximum.
TEST (BlockProcessing, EveryBlockFeedsBothMetersAndTheWindowCountsSamples)
{
    const struct
    {
        double rate;
        int announced;
        int sent;
    } cases[] = {
        {48000.0, 512, 512},
        {48000.0, 64, 64},
        {48000.0, 512, 64},
        {44100.0, 128, 128},
        {96000.0, 1024, 32},
        {48000.0, 0, 16},
    };

    for (const auto& c : cases)
    {
        ProcessorHarness h;
        h.prepare (c.rate, c.announced);

        // prepareToPlay posts the averaging window; the first analysis takes it.
        const auto window = static_cast<int> (650.0 * c.rate / 2500.0);
        ASSERT_EQ (h.processor.inputMeter.pendingWindowSamples.load(), window);

        StereoSource source (c.rate, 0.25f);
        const auto blocksToFill = (window + c.sent - 1) / c.sent;

        for (int block = 1; block <= blocksToFill + 1; ++block)
        {
            auto buffer = source.next (c.sent);
            h.process (buffer);
            ASSERT_EQ (h.processor.inputMeter.pendingWindowSamples.load(), -1) << block;
            ASSERT_EQ (h.processor.outputMeter.pendingWindowSamples.load(), -1) << block;

            // 100 Hz, a band the signal fills.
            const auto filled = block >= blocksToFill;
            ASSERT_EQ (h.processor.inputMeter.latestSnapshot().bandFilled[7], filled) << c.sent << " block " << block;
            ASSERT_EQ (h.processor.outputMeter.latestSnapshot().bandFilled[7], filled) << c.sent << " block " << block;
        }
    }
}

TEST (BlockProcessing, CrossoverRetunesInSteps)
{
    const struct
    {
        float from, to, expectedHz;
    } cases[] = {
        {80.0f, 80.2f, 160.0f},
        {80.0f, 80.3f, 160.6f},
        {80.0f, 20.0f, 40.0f},
        {80.0f, 350.0f, 700.0f},
        {80.0f, 500.0f, 700.0f},
    };

    for (const auto prepared : {false, true})
        for (const auto& c : cases)
        {
            ProcessorHarness h;
            if (prepared)
                h.prepare (48000.0, 512);

            juce::AudioBuffer<float> buffer (2, 64);
            h.setParameter (ParameterIds::frequency, c.from);
            h.process (buffer);
            ASSERT_FLOAT_EQ (h.access.crossover().crossoverHz, 2.0f * c.from);
            h.setParameter (ParameterIds::frequency, c.to);
            h.process (buffer);
            EXPECT_NEAR (h.access.crossover().crossoverHz, c.expectedHz, 1e-4f) << c.to;
            EXPECT_EQ (h.access.crossover().prepared, prepared);
        }
}

TEST_F (TwinProcessors, PowerButtonBypassFadesOverOneBlockEachWay)
{
    step();
    EXPECT_LT (maxDifference (out, processed), tolerance);

    subject.setParameter (ParameterIds::bpassdelay, 1.0f);
    step();
    EXPECT_LT (maxDifference (out, faded (processed, delayed)), tolerance) << "engage";
    EXPECT_TRUE (subject.processor.currentBypass.load());

    for (int block = 0; block < 3; ++block)
    {
        step();
        EXPECT_EQ (maxDifference (out, delayed), 0.0f) << "steady " << block;
    }

    subject.setParameter (ParameterIds::bpassdelay, 0.0f);
    step();
    EXPECT_LT (maxDifference (out, faded (delayed, processed)), tolerance) << "end";

    step();
    EXPECT_LT (maxDifference (out, processed), tolerance) << "after";
}

// The host's bypass fades in over its first block and out over the block
// after it, as the power button's does.
TEST_F (TwinProcessors, HostBypassFadesOverOneBlockEachWay)
{
    step();

    for (int block = 0; block < 4; ++block)
    {
        step (true, true);
        EXPECT_LE (maxDifference (out, block == 0 ? faded (processed, delayed) : delayed), block == 0 ? tolerance : 0.0f) << block;
        EXPECT_TRUE (subject.access.bypassFade().headsForSecond());
    }

    step();
    EXPECT_LT (maxDifference (out, faded (delayed, processed)), tolerance);
    EXPECT_FALSE (subject.access.bypassFade().headsForSecond());

    step();
    EXPECT_LT (maxDifference (out, processed), tolerance);
}

TEST_F (TwinProcessors, MonoListeningPassesTwiceWithSquaredWeights)
{
    step();

    subject.setParameter (ParameterIds::monoListen, 1.0f);
    step();
    // The processed path applies the step once and block processing again:
    // the stereo part keeps (1 - w)^2.
    EXPECT_LT (maxDifference (out, monoStep (monoStep (processed, false, true), false, true)), tolerance) << "on";
    EXPECT_GT (maxDifference (out, monoStep (processed, false, true)), 1.0e-3f) << "a single pass would differ";

    step();
    EXPECT_LT (maxDifference (out, monoStep (processed, true, true)), tolerance) << "steady";

    subject.setParameter (ParameterIds::monoListen, 0.0f);
    step();
    EXPECT_LT (maxDifference (out, monoStep (monoStep (processed, true, false), true, false)), tolerance) << "off";
}

TEST_F (TwinProcessors, MonoDuringSteadyBypassFadesLinearly)
{
    subject.setParameter (ParameterIds::bpassdelay, 1.0f);
    step (false);
    step (false);
    ASSERT_EQ (maxDifference (out, delayed), 0.0f);

    subject.setParameter (ParameterIds::monoListen, 1.0f);
    step (false);
    EXPECT_LT (maxDifference (out, monoStep (delayed, false, true)), tolerance);
}

TEST_F (TwinProcessors, LowBandMonitoringWhileBypassedFadesToTheLowPass)
{
    subject.setParameter (ParameterIds::bpassdelay, 1.0f);
    step (false);
    step (false);

    // The monitoring chains have never run: an independent fourth-order
    // low-pass from zero state gives the monitored signal.
    const auto coefficients = juce::dsp::IIR::Coefficients<float>::makeLowPass (48000.0, 200.0f);
    juce::dsp::IIR::Filter<float> stages[2][2];
    for (auto& channel : stages)
        for (auto& stage : channel)
            stage.coefficients = coefficients;

    auto lowPassed = [&stages] (const juce::AudioBuffer<float>& in)
    {
        auto result = juce::AudioBuffer<float> (in);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < result.getNumSamples(); ++i)
                result.setSample (c, i, stages[c][1].processSample (stages[c][0].processSample (result.getSample (c, i))));
        return result;
    };

    subject.setParameter (ParameterIds::bandSelect, 1.0f);
    step (false);
    EXPECT_LT (maxDifference (out, faded (delayed, lowPassed (delayed))), 1.0e-5f);
    EXPECT_EQ (subject.processor.currentBand.load(), 1);

    step (false);
    EXPECT_LT (maxDifference (out, lowPassed (delayed)), 1.0e-5f);
}

// A block longer than prepareToPlay announced grows the dry ring; the
// delayed signal must go on exactly, in steady power-button bypass and under
// the host's bypass, through the long block and the normal ones after it.
TEST (BlockProcessing, RingGrowsWithoutDroppingTheDelayedSignal)
{
    for (const auto hostBypass : {false, true})
        for (const auto extra : {1, 2, 700})
        {
            ProcessorHarness h;
            h.prepare (48000.0, 512);
            if (! hostBypass)
                h.setParameter (ParameterIds::bpassdelay, 1.0f);
            StereoSource source (48000.0, 0.25f);
            DelayedReference dry;

            const auto run = [&] (int numSamples)
            {
                const auto input = source.next (numSamples);
                const auto expected = dry.push (input);
                auto buffer = input;
                hostBypass ? h.processBypassed (buffer) : h.process (buffer);
                return maxDifference (buffer, expected);
            };

            for (int block = 0; block < 2; ++block)
                run (512);

            EXPECT_EQ (run (512 + extra), 0.0f) << extra << " host " << hostBypass;
            EXPECT_EQ (h.access.bypassDelayBuffer().getNumSamples(), extra == 1 ? 512 + 257 : 512 + extra + 257);

            for (int block = 0; block < 3; ++block)
                EXPECT_EQ (run (block == 1 ? 100 : 512), 0.0f) << extra << " host " << hostBypass << " block " << block;
        }
}

TEST (BlockProcessing, SilenceDecaysTheOutputMeterUntilTheFirstLoudBlock)
{
    constexpr double rate = 44100.0;
    constexpr int n = 512;
    ProcessorHarness h;
    h.setParameter (ParameterIds::corrThreshold, 0.0f);
    h.prepare (rate, n);

    auto& meter = h.processor.outputMeter;
    auto shown = [&meter]
    { return meter.latestSnapshot().bandCorrelation[5]; };

    // A reading of real sums, from a stereo signal whose bands are filled.
    StereoSource source (rate, 0.25f);

    for (int block = 0; block < 60; ++block)
    {
        auto buffer = source.next (n);
        h.process (buffer);
    }

    const auto reading = shown();
    ASSERT_TRUE (meter.latestSnapshot().bandFilled[5]);
    ASSERT_GT (std::abs (reading), 0.01f);

    juce::AudioBuffer<float> quiet (2, n);
    quiet.clear();
    quiet.setSample (0, 0, 0.00009f);

    // The output is the input 256 samples later: the first quiet input block
    // still carries loud output. 88,200 quiet output samples take 173 more
    // blocks of 512, and the decay starts in the last of them. Until then
    // the quiet blocks add next to nothing to the sums, and the reading holds.
    for (int block = 0; block < 173; ++block)
    {
        auto buffer = quiet;
        h.process (buffer);
        ASSERT_TRUE (h.access.signalPresent()) << block;
    }
    EXPECT_NEAR (shown(), reading, 1.0e-4f);
    EXPECT_EQ (h.access.silentSampleCount(), 172 * n);

    // Each silent block scales the shown correlations by exp(-N / fs), N the
    // block's own length. The engine raises the single-precision exp(-1/fs)
    // to the power N, whose rounding (about 6e-8 relative, times N) stays
    // under 5e-5 of the value.
    for (const auto length : {n, n, 100, n})
    {
        const auto before = shown();
        juce::AudioBuffer<float> silent (2, length);
        silent.clear();
        h.process (silent);
        EXPECT_FALSE (h.access.signalPresent());
        const auto expected = static_cast<double> (before) * std::exp (-static_cast<double> (length) / rate);
        EXPECT_NEAR (shown(), expected, 5.0e-5 * std::abs (expected)) << length;
        EXPECT_LT (std::abs (shown()), std::abs (before));
    }

    // A loud block ends the silence once it reaches the output, 256 samples
    // into the block that carries it; the meter analyses from there on, and
    // the silence count restarts with the first wholly quiet output block.
    auto loud = source.next (n);
    h.process (loud);
    EXPECT_TRUE (h.access.signalPresent());
    EXPECT_EQ (h.access.silentSampleCount(), 0);

    for (int block = 1; block <= 2; ++block)
    {
        auto buffer = quiet;
        h.process (buffer);
        EXPECT_EQ (h.access.silentSampleCount(), (block - 1) * n) << block;
    }
}

// A change that arrives with an empty block is seen there, and its fade of
// 256 samples runs in the blocks that follow rather than as a step.
TEST_F (TwinProcessors, EmptyBlockUpdatesStatesAndTheFadeFollows)
{
    step();
    subject.setParameter (ParameterIds::bpassdelay, 1.0f);
    subject.setParameter (ParameterIds::monoListen, 1.0f);
    juce::AudioBuffer<float> empty (2, 0);
    subject.process (empty);
    EXPECT_TRUE (subject.access.bypassFade().headsForSecond());
    EXPECT_TRUE (subject.access.monoFade().headsForSecond());

    step();
    const auto steady = monoStep (delayed, true, true);

    for (int c = 0; c < 2; ++c)
    {
        EXPECT_NEAR (out.getSample (c, 0), processed.getSample (c, 0), tolerance) << "the fade's first sample";

        for (int i = 256; i < blockSize; ++i)
            ASSERT_NEAR (out.getSample (c, i), steady.getSample (c, i), tolerance) << "after the fade, sample " << i;
    }

    EXPECT_GT (maxDifference (out, steady), 1.0e-3f) << "the fade must show";
}

TEST (BlockProcessing, SampleRateChangeRedesignsBothFilters)
{
    ProcessorHarness h;
    h.prepare (48000.0, 512);
    const auto allPassAt48 = h.access.allPassLeft().getDesign().g;
    const auto lowPassAt48 = h.access.monitorStage (0, 0).coefficients->coefficients;

    h.prepare (96000.0, 512);
    ASSERT_NE (h.access.allPassLeft().getDesign().g, allPassAt48);
    ASSERT_NE (h.access.monitorStage (0, 0).coefficients->coefficients, lowPassAt48);

    const auto allPass = ModulatedAllPass::makeDesign (96000.0, 80.0f, h.processor.apvts.getRawParameterValue (ParameterIds::allPassQ)->load());
    const auto lowPass = juce::dsp::IIR::Coefficients<float>::makeLowPass (96000.0, 200.0f);
    for (const auto* filter : {&h.access.allPassLeft(), &h.access.allPassRight()})
    {
        EXPECT_EQ (filter->getDesign().g, allPass.g);
        EXPECT_EQ (filter->getDesign().k, allPass.k);
    }

    for (int channel = 0; channel < 2; ++channel)
        for (int stage = 0; stage < 2; ++stage)
        {
            EXPECT_EQ (h.access.monitorStage (channel, stage).coefficients->coefficients, lowPass->coefficients);
            EXPECT_EQ (h.access.monitorStage (channel, stage).coefficients.get(), h.access.monitorStage (0, 0).coefficients.get());
        }
}

TEST (BlockProcessing, PrepareReportsLatencyAndPostsTheWindow)
{
    // The constructor reports 256 already; prepareToPlay must report it
    // again after something else changed it.
    ProcessorHarness h;
    h.processor.setLatencySamples (0);
    h.prepare (44100.0, 512);
    EXPECT_EQ (h.processor.getLatencySamples(), 256);
    EXPECT_EQ (h.processor.outputMeter.pendingWindowSamples.load(), 11466);
    EXPECT_EQ (h.processor.inputMeter.pendingWindowSamples.load(), 11466);

    // The host's bypass reports the latency again when the host lost it.
    h.processor.setLatencySamples (0);
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    h.processBypassed (buffer);
    EXPECT_EQ (h.processor.getLatencySamples(), 256);

    h.processor.releaseResources();
    EXPECT_EQ (h.access.bypassDelayBuffer().getNumSamples(), 0);
    EXPECT_EQ (h.access.lowBandBuffer().getNumSamples(), 0);
    h.processBypassed (buffer);
    EXPECT_EQ (h.access.bypassDelayBuffer().getNumSamples(), 64 + 257);
}

TEST (BlockProcessing, CorrelatorWindowFollowsTheAveragingTime)
{
    const struct
    {
        double rate;
        float ms;
        int window;
    } cases[] = {
        {44100.0, 650.0f, 11466},
        {48000.0, 650.0f, 12480},
        {22050.0, 1.0f, 8},
        {192000.0, 3000.0f, 230400},
        {44100.0, 0.001f, 1},
    };

    for (const auto& c : cases)
    {
        ProcessorHarness h;
        h.prepare (c.rate, 512);
        h.processor.corrAvgTimeMs = c.ms;
        h.processor.updateCorrelatorWindow();
        EXPECT_EQ (h.processor.inputMeter.pendingWindowSamples.load(), c.window) << c.ms;
        EXPECT_EQ (h.processor.outputMeter.pendingWindowSamples.load(), c.window) << c.ms;
    }
}
