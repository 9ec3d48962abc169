#pragma once

/** The frequency-domain part's inner loop (see PartitionedTail), on the widest
    vector unit the processor offers, chosen once at run time. Allocation-free,
    lock-free. */
namespace SpectralProduct
{
/** For i in [0, n), out[i] = sum over p = 0..numSpectra-1 of x[p][i] * t[p * n + i],
    over complex numbers; x and t hold real and imaginary parts in separate
    arrays, out holds them interleaved, as FFTW's transforms take them. */
void sumOfSpectraProducts (float* out,
                           const float* const* xReal,
                           const float* const* xImag,
                           const float* tReal,
                           const float* tImag,
                           int numSpectra,
                           int n) noexcept;
} // namespace SpectralProduct
