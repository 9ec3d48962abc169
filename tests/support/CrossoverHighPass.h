#pragma once

#include "engine/crossover/LinearPhaseCrossover.h"

/** The high-pass taps the crossover's high band amounts to: the unit impulse
    at the centre tap minus the low-pass. The crossover never forms them (its
    high band is the delayed input minus the low band); the tests compare its
    bands with a direct convolution by them. */
inline LinearPhaseCrossover::Coefficients highPassFrom (const LinearPhaseCrossover::Coefficients& lowPass)
{
    LinearPhaseCrossover::Coefficients high {};

    for (size_t i = 0; i < high.size(); ++i)
        high[i] = (i == static_cast<size_t> (LinearPhaseCrossover::latencySamples) ? 1.0f : 0.0f) - lowPass[i];

    return high;
}
