#pragma once

/** A short FIR loop on the widest vector unit the processor offers, chosen
    once at run time: the first taps of the crossover's filter, whose later
    taps run in the frequency domain (see PartitionedTail).

    Both functions compute, for i in [0, numSamples),
        out[i] = sum over k = 0..numTaps-1 of taps[k] * x[i - k],
    reading x[1 - numTaps] up to x[numSamples - 1 + padding] and writing out[0]
    up to out[numSamples - 1 + padding]: the samples past numSamples are
    scratch that callers never use. Allocation-free, lock-free. */
namespace DirectFirKernel
{
constexpr int padding = 64;

void filter (const float* x, const float* taps, int numTaps, float* out, int numSamples) noexcept;

/** Two tap sets over the same input at once (a retune's old and new filter). */
void filterPair (const float* x, const float* tapsA, const float* tapsB, int numTaps, float* outA, float* outB, int numSamples) noexcept;
} // namespace DirectFirKernel
