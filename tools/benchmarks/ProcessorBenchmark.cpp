#include "engine/processor/ParameterIds.h"
#include "engine/processor/PluginProcessor.h"
#include "tests/support/ProcessorTestAccess.h"

#include "BenchmarkCounters.h"

#include <vector>

namespace
{
// Two seconds of a stereo signal (100 Hz plus 3 kHz) that the host plays
// in a loop; with antiPhaseLow the right channel's 100 Hz is inverted, a
// decorrelated low end that keeps the fix switched on.
juce::AudioBuffer<float> makeLoop (double sampleRate, int blockSize, bool antiPhaseLow)
{
    const auto length = (static_cast<int> (2.0 * sampleRate) / blockSize) * blockSize;
    juce::AudioBuffer<float> loop (2, length);

    for (int i = 0; i < length; ++i)
    {
        const auto t = static_cast<double> (i) / sampleRate;
        const auto low = 0.25f * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * 100.0 * t));
        const auto high = 0.1f * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * 3000.0 * t));
        loop.setSample (0, i, low + high);
        loop.setSample (1, i, (antiPhaseLow ? -low : low) + high);
    }

    return loop;
}
} // namespace

// Whole processBlock: args are the sample rate, the block size (also the
// prepared maximum) and whether the fix is active; with automateFrequency the
// frequency parameter moves before every block, as host automation does. With the fix active every
// parameter is at its default; the run with the fix off sets the threshold to
// 0, since the default 1.0 engages the fix on any real signal. Reports ns per
// sample and percent of one core of real time.
static void runProcessBlock (benchmark::State& state, double sampleRate, int preparedBlockSize, int blockSize, bool fixActive, bool automateFrequency = false)
{
    Tandro_Beta3AudioProcessor processor;
    ProcessorTestAccess access (processor);
    juce::MidiBuffer midi;

    if (! fixActive)
        if (auto* threshold = processor.apvts.getParameter (ParameterIds::corrThreshold))
            threshold->setValueNotifyingHost (0.0f);

    // An empty first block moves the crossover to the frequency parameter, so
    // the preparation loads that pair and no retune lands mid-measurement.
    juce::AudioBuffer<float> buffer (2, 0);
    processor.processBlock (buffer, midi);
    processor.setRateAndBufferSizeDetails (sampleRate, preparedBlockSize);
    processor.prepareToPlay (sampleRate, preparedBlockSize);

    const auto loop = makeLoop (sampleRate, blockSize, fixActive);
    buffer.setSize (2, blockSize);
    int position = 0;

    // A slow sweep between 60 and 120 Hz, 0.3 Hz a block: every block moves
    // the crossover (twice the frequency) by more than its 0.5 Hz step.
    auto* frequency = processor.apvts.getRawParameterValue (ParameterIds::frequency);
    float sweepStep = 0.3f;

    const auto runBlock = [&]
    {
        if (automateFrequency)
        {
            auto next = frequency->load() + sweepStep;

            if (next > 120.0f || next < 60.0f)
            {
                sweepStep = -sweepStep;
                next = frequency->load() + sweepStep;
            }

            frequency->store (next);
        }

        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, loop, ch, position, blockSize);

        processor.processBlock (buffer, midi);
        position = (position + blockSize) % loop.getNumSamples();
    };

    // Warm-up fills the input meter's windows, which decides the fix.
    for (int done = 0; done < static_cast<int> (sampleRate) * 30 && access.fixActive() != fixActive; done += blockSize)
        runBlock();

    for (int done = 0; done < static_cast<int> (sampleRate); done += blockSize)
        runBlock();

    if (access.fixActive() != fixActive)
    {
        state.SkipWithError ("the fix is not in the state this run measures");
        return;
    }

    for (auto _ : state)
    {
        runBlock();
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    if (access.fixActive() != fixActive)
        state.SkipWithError ("the fix changed state during the run");

    setRealTimeCounters (state, blockSize, sampleRate);
}

static void BM_ProcessBlock (benchmark::State& state)
{
    const auto blockSize = static_cast<int> (state.range (1));
    runProcessBlock (state, static_cast<double> (state.range (0)), blockSize, blockSize, state.range (2) != 0);
}
BENCHMARK (BM_ProcessBlock)
    ->ArgNames ({"rate", "block", "fix"})
    ->ArgsProduct ({{44100, 48000}, {32, 64, 128, 512, 1024}, {0, 1}});

// Blocks far shorter than the prepared 512, as hosts send at automation and
// loop points: 48 kHz, default settings, the fix active.
static void BM_ProcessTinyBlock (benchmark::State& state)
{
    runProcessBlock (state, 48000.0, 512, static_cast<int> (state.range (0)), true);
}
BENCHMARK (BM_ProcessTinyBlock)->ArgName ("block")->Arg (1)->Arg (2)->Arg (4)->Arg (16)->Arg (64);

// Host automation of the frequency on every block of 1 and 16 samples at
// 48 kHz (prepared for 512), default settings, the fix active: the cost of
// following a knob that never stands still.
static void BM_ProcessFrequencyAutomation (benchmark::State& state)
{
    runProcessBlock (state, 48000.0, 512, static_cast<int> (state.range (0)), true, true);
}
BENCHMARK (BM_ProcessFrequencyAutomation)->ArgName ("block")->Arg (1)->Arg (16);
