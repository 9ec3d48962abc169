#pragma once

#include "engine/meter/Lirandex.h"

#include <cstdint>
#include <cstring>

// The AVX loops are built where the compiler can target AVX for single functions
// and the program can ask the processor at run time whether it has it.
#if defined(__GNUC__) && ! defined(__clang__) && (defined(__x86_64__) || defined(__i386__))
#define TANDRO_LIRANDEX_AVX 1
#else
#define TANDRO_LIRANDEX_AVX 0
#endif

/** The meter's band loops, one per instruction set, each in its own
    translation unit. Every loop filters and sums bands [0, numBands) of
    `bands` over `numSamples` widened samples (`plusZeroIn` as
    holdPlusZero finds for them) and leaves every band slot bit
    for bit where the others leave it. Audio thread; nothing allocates. */
namespace LirandexBandLoops
{
/** Whether either channel holds a sample that is +0 bit for bit. A block
    without one lets the band-pass form skip an addition (see
    LirandexBandPass); `plusZeroIn` of the loops takes this. */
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

/** SSE2 (or plain doubles where the target has no SSE2): runs anywhere the
    program runs. */
void analyseBaseline (Lirandex::BandProcessor* bands, int numBands, const double* left, const double* right, int numSamples, bool plusZeroIn) noexcept;

#if TANDRO_LIRANDEX_AVX
/** AVX without FMA; call it only where the processor reports AVX. */
void analyseAvx (Lirandex::BandProcessor* bands, int numBands, const double* left, const double* right, int numSamples, bool plusZeroIn) noexcept;

/** AVX-512 (foundation only, so no FMA); call it only where the processor
    reports AVX-512F. */
void analyseAvx512 (Lirandex::BandProcessor* bands, int numBands, const double* left, const double* right, int numSamples, bool plusZeroIn) noexcept;
#endif
} // namespace LirandexBandLoops
