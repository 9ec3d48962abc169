#include "engine/crossover/LinearPhaseCrossover.h"
#include "tests/crossover/ConvolutionCrossoverOracle.h"

#include "BenchmarkCounters.h"

namespace
{
// Steady split of both channels, prepared for the block size it runs; ns per
// sample and percent of one core at 48 kHz. Splitter is the crossover or the
// framework's convolutions it is measured against.
template <typename Splitter, typename Prepare, typename BeforeBlock = void (*) (Splitter&)>
void runSplit (
    benchmark::State& state, Prepare&& prepare, BeforeBlock&& beforeBlock = [] (Splitter&) {})
{
    const auto blockSize = static_cast<int> (state.range (0));
    constexpr double sampleRate = 48000.0;

    Splitter splitter;
    prepare (splitter, sampleRate, blockSize);

    juce::AudioBuffer<float> input (2, blockSize);
    juce::AudioBuffer<float> low (2, blockSize);
    juce::AudioBuffer<float> high (2, blockSize);
    juce::Random random (1);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            input.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);

    for (auto _ : state)
    {
        beforeBlock (splitter);
        splitter.split (input.getReadPointer (0),
                        input.getReadPointer (1),
                        blockSize,
                        low.getWritePointer (0),
                        low.getWritePointer (1),
                        high.getWritePointer (0),
                        high.getWritePointer (1));
        benchmark::DoNotOptimize (low.getReadPointer (0));
        benchmark::DoNotOptimize (high.getReadPointer (1));
    }

    setRealTimeCounters (state, blockSize, sampleRate);
}
} // namespace

static void BM_CrossoverSplit (benchmark::State& state)
{
    runSplit<LinearPhaseCrossover> (state, [] (LinearPhaseCrossover& c, double rate, int blockSize)
                                    { c.prepare (rate, blockSize); });
}
BENCHMARK (BM_CrossoverSplit)->Arg (1)->Arg (16)->Arg (32)->Arg (64)->Arg (128)->Arg (512)->Arg (1024);

// The same split on four juce::dsp::Convolution objects.
static void BM_CrossoverSplitFrameworkConvolution (benchmark::State& state)
{
    runSplit<ConvolutionCrossoverOracle> (state, [] (ConvolutionCrossoverOracle& c, double rate, int blockSize)
                                          { c.prepare (rate, blockSize, 500.0f); });
}
BENCHMARK (BM_CrossoverSplitFrameworkConvolution)->Arg (32)->Arg (64)->Arg (128)->Arg (512)->Arg (1024);

// Continuous retuning: a new pair is designed and faded to whenever the last
// fade has ended, so the old and the new filter run together throughout and
// the designs are part of the cost.
static void BM_CrossoverSplitWhileRetuning (benchmark::State& state)
{
    runSplit<LinearPhaseCrossover> (
        state,
        [] (LinearPhaseCrossover& c, double rate, int blockSize)
        { c.prepare (rate, blockSize); },
        [] (LinearPhaseCrossover& c)
        {
            if (! c.isRetuning())
                c.loadIR (c.crossoverHz = c.crossoverHz > 225.0f ? 200.0f : 250.0f);
        });
}
BENCHMARK (BM_CrossoverSplitWhileRetuning)->Arg (64)->Arg (512);

// One design of the low-pass taps, the work a retune does on the audio thread
// before its fade starts.
static void BM_CrossoverDesign (benchmark::State& state)
{
    auto frequency = 200.0f;

    for (auto _ : state)
    {
        frequency = frequency > 400.0f ? 200.0f : frequency + 0.5f;
        benchmark::DoNotOptimize (LinearPhaseCrossover::designLowPass (frequency, 48000.0));
    }
}
BENCHMARK (BM_CrossoverDesign);
