#include "engine/PluginProcessor.h"

#include "BenchmarkCounters.h"

// Whole processBlock cost; ns per sample and percent of one core at 48 kHz.
static void BM_ProcessBlock (benchmark::State& state)
{
    const auto blockSize = static_cast<int> (state.range (0));
    constexpr double sampleRate = 48000.0;

    Tandro_Beta3AudioProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::Random random (1);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    setRealTimeCounters (state, blockSize, sampleRate);
}
BENCHMARK (BM_ProcessBlock)->Arg (64)->Arg (512);
