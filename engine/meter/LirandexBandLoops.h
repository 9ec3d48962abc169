#pragma once

#include "engine/meter/Lirandex.h"

#include <cstdint>
#include <cstring>

/** The meter's band loop, written once and built for every vector
    instruction set Highway targets; the widest one the processor has runs.
    It filters and sums bands [0, numBands) of `bands` over `numSamples`
    widened samples and leaves every band slot bit for bit where the plain
    per-band recursion (LirandexBiquad::processSample, then the sums) leaves
    it, on every target. Audio thread; nothing allocates. */
namespace LirandexBandLoops
{
/** Whether either channel holds a sample that is +0 bit for bit. A block
    without one lets the band-pass form skip an addition; `plusZeroIn` of
    `analyse` takes this. */
inline bool holdPlusZero (const double* left, const double* right, int numSamples) noexcept
{
    // +0 is the one double whose bits are all zero. No early exit, so that
    // the loop runs as vector compares.
    int found = 0;

    for (int i = 0; i < numSamples; ++i)
    {
        std::uint64_t l, r;
        std::memcpy (&l, left + i, sizeof l);
        std::memcpy (&r, right + i, sizeof r);
        found |= (int) (l == 0) | (int) (r == 0);
    }

    return found != 0;
}

/** Runs the band loop on `bands` (`plusZeroIn` as holdPlusZero finds for the
    block). */
void analyse (Lirandex::BandProcessor* bands, int numBands, const double* left, const double* right, int numSamples, bool plusZeroIn) noexcept;
} // namespace LirandexBandLoops
