#include "engine/crossover/LinearPhaseCrossover.h"

#include "BenchmarkCounters.h"

// Steady split of both channels (four 513-tap convolutions), prepared for the
// block size it runs; ns per sample and percent of one core at 48 kHz.
static void BM_CrossoverSplit (benchmark::State& state)
{
    const auto blockSize = static_cast<int> (state.range (0));
    constexpr double sampleRate = 48000.0;

    LinearPhaseCrossover crossover;
    crossover.prepare (sampleRate, blockSize);

    juce::AudioBuffer<float> input (2, blockSize);
    juce::AudioBuffer<float> low (2, blockSize);
    juce::AudioBuffer<float> high (2, blockSize);
    juce::Random random (1);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            input.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);

    for (auto _ : state)
    {
        crossover.split (input.getReadPointer (0),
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
BENCHMARK (BM_CrossoverSplit)->Arg (32)->Arg (64)->Arg (128)->Arg (512)->Arg (1024);
