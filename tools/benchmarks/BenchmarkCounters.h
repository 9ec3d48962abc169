#pragma once

#include <benchmark/benchmark.h>

/** Reports a benchmark's cost as nanoseconds per sample and as percent of one
    core of real time at the given sample rate. */
inline void setRealTimeCounters (benchmark::State& state, double samplesPerIteration, double sampleRate)
{
    const auto samples = static_cast<double> (state.iterations()) * samplesPerIteration;
    state.counters["ns_per_sample"] = benchmark::Counter (samples * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["core_pct"] = benchmark::Counter (samples / sampleRate * 0.01, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
