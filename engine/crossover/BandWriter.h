#pragma once

/** The crossover's last step, on the widest vector unit the processor offers,
    chosen once at run time. Allocation-free, lock-free. */
namespace BandWriter
{
/** In one pass: low = band, high = delayed - band for i in [0, n). Returns
    true when every sample written is finite. */
bool writeBands (const float* band, const float* delayed, float* low, float* high, int n) noexcept;
} // namespace BandWriter
