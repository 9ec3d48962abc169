/*
 * Scores a processed channel against its source at a given delay, and finds the delay by trying
 * them in turn. findDelay() calls compare() for each candidate and keeps the best correlation, so
 * its cost grows with length times maxDelay.
 */
#include "tools/host/DelayComparison.h"

#include <cmath>

int DelayComparison::findDelay (const float* source, const float* processed, int processedLength, int start, int length, int maxDelay)
{
    auto bestDelay = 0;
    // This lies below any correlation, so delay 0 is taken first if it fits; if not even that
    // fits, the answer is still 0.
    auto bestScore = -2.0;

    for (int delay = 0; delay <= maxDelay && start + length + delay <= processedLength; ++delay)
    {
        const auto score = compare (source, processed, start, length, delay).correlation;

        // The margin lets the smallest delay win among near ties, as with a periodic or silent
        // signal.
        if (score > bestScore + 1.0e-9)
        {
            bestScore = score;
            bestDelay = delay;
        }
    }

    return bestDelay;
}

DelayComparison::Result DelayComparison::compare (const float* source, const float* processed, int start, int length, int delay)
{
    Result result;
    double sourceEnergy = 0.0, processedEnergy = 0.0, cross = 0.0;

    for (int n = start; n < start + length; ++n)
    {
        const double s = source[n];
        const double p = processed[n + delay];

        // A NaN or infinity would spoil the sums, so the pair is left out of both energies and
        // just flagged.
        if (! std::isfinite (p))
        {
            result.finite = false;
            continue;
        }

        result.maxAbsError = std::max (result.maxAbsError, std::abs (p - s));
        sourceEnergy += s * s;
        processedEnergy += p * p;
        cross += s * p;
    }

    const auto count = (double) std::max (1, length);
    result.processedRms = std::sqrt (processedEnergy / count);

    if (sourceEnergy > 0.0 && processedEnergy > 0.0)
    {
        // Energies are squared amplitudes, hence the factor 10: half the amplitude gives 0.25,
        // about -6 dB.
        result.levelRatioDb = 10.0 * std::log10 (processedEnergy / sourceEnergy);
        result.correlation = cross / std::sqrt (sourceEnergy * processedEnergy);
    }
    else
    {
        result.levelRatioDb = sourceEnergy == processedEnergy ? 0.0 : -400.0;
    }

    return result;
}
