#include "engine/processor/PhaseTurnProbe.h"

#include "BenchmarkCounters.h"

#include <juce_core/juce_core.h>

// The probe alone on 48 kHz noise, at the block size given: what the fix
// decision's look ahead costs on top of the input meter.
static void BM_PhaseTurnProbe (benchmark::State& state)
{
    constexpr double rate = 48000.0;
    const auto blockSize = static_cast<int> (state.range (0));
    PhaseTurnProbe probe;
    probe.prepare (rate);
    probe.pendingWindowSamples = 12480;
    probe.follow (160.0f, ModulatedAllPass::makeDesign (rate, 80.0f, 0.71f));

    juce::Random random (3);
    std::vector<float> left (static_cast<size_t> (blockSize)), right (left.size());

    for (size_t i = 0; i < left.size(); ++i)
    {
        left[i] = random.nextFloat() - 0.5f;
        right[i] = random.nextFloat() - 0.5f;
    }

    for (auto _ : state)
    {
        probe.process (left.data(), right.data(), blockSize);
        benchmark::DoNotOptimize (probe.latestReading());
    }

    setRealTimeCounters (state, blockSize, rate);
}
BENCHMARK (BM_PhaseTurnProbe)->ArgName ("block")->Arg (64)->Arg (512);
