#include "engine/meter/Lirandex.h"
#include "tests/meter/LirandexReference.h"
#include "tests/support/HighwayTargets.h"

#include "BenchmarkCounters.h"

namespace
{
constexpr double sampleRate = 48000.0;

int resolutionFor (int numBands)
{
    return numBands == 10 ? 0 : (numBands == 31 ? 1 : 2);
}

juce::AudioBuffer<float> noise (int numSamples)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    juce::Random random (1);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto shared = random.nextFloat() - 0.5f;
        buffer.setSample (0, i, shared + 0.2f * (random.nextFloat() - 0.5f));
        buffer.setSample (1, i, shared + 0.2f * (random.nextFloat() - 0.5f));
    }

    return buffer;
}

/** Steady analysis of one block after `prepare` with that block
    size; ns per sample and percent of one core at 48 kHz. */
template <typename Meter>
void runMeter (benchmark::State& state, Meter& meter, Lirandex& layoutOwner)
{
    const auto numBands = (int) state.range (0);
    const auto blockSize = (int) state.range (1);

    layoutOwner.requestResolution (resolutionFor (numBands));
    meter.prepare (sampleRate, blockSize);
    const auto block = noise (blockSize);

    for (auto _ : state)
    {
        meter.process (block);
        benchmark::DoNotOptimize (layoutOwner.bands[0].sumLR);
    }

    setRealTimeCounters (state, blockSize, sampleRate);
}
} // namespace

// Lirandex::process with its interleaved band loop, on the widest Highway
// target the processor runs.
static void BM_LirandexProcess (benchmark::State& state)
{
    Lirandex meter (false);
    runMeter (state, meter, meter);
}
BENCHMARK (BM_LirandexProcess)->ArgsProduct ({{10, 31, 61}, {64, 512}});

// The same on each Highway target the processor runs (args: bands, block
// size, target bit), the loops that processors without the widest run.
static void BM_LirandexProcessOnTarget (benchmark::State& state)
{
    const HighwayTargets::ScopedTarget onTarget (state.range (2));
    state.SetLabel (HighwayTargets::name (state.range (2)));
    Lirandex meter (false);
    runMeter (state, meter, meter);
}
BENCHMARK (BM_LirandexProcessOnTarget)->Apply ([] (benchmark::internal::Benchmark* b)
                                               {
                                                    for (const auto target : HighwayTargets::available())
                                                        for (const auto numBands : {10, 31, 61})
                                                            for (const auto blockSize : {64, 512})
                                                                b->Args ({numBands, blockSize, target}); });

// The same analysis one band at a time over the framework's filters: the
// yardstick for the speed-up of BM_LirandexProcess.
static void BM_LirandexPlainReference (benchmark::State& state)
{
    LirandexReference reference;
    runMeter (state, reference, reference.meter);
}
BENCHMARK (BM_LirandexPlainReference)->Args ({31, 512});
