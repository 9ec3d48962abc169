#pragma once

/** The crossover's filter loop: a 513-tap FIR whose taps are symmetric
    (taps[k] == taps[512 - k]), so each pair of taps costs one product. Runs on
    the widest vector unit the processor offers, chosen once at run time.

    Both functions compute, for i in [0, numSamples),
        out[i] = sum over k = 0..512 of taps[k] * x[i - k],
    reading x[-512] up to x[numSamples - 1 + padding] and writing out[0] up to
    out[numSamples - 1 + padding]: the samples past numSamples are scratch that
    callers never use. Only taps[0..256] are read. Allocation-free, lock-free. */
namespace SymmetricFirKernel
{
constexpr int order = 512;
constexpr int padding = 64;

void filter (const float* x, const float* taps, float* out, int numSamples) noexcept;

/** Two tap sets over the same input at once, sharing the pairwise sums of the
    input (a retune's old and new filter). */
void filterPair (const float* x, const float* tapsA, const float* tapsB, float* outA, float* outB, int numSamples) noexcept;
} // namespace SymmetricFirKernel
