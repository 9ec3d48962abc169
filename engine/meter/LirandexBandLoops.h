#pragma once

#include "engine/meter/Lirandex.h"

// The AVX loops are built where the compiler can target AVX for single functions
// and the program can ask the processor at run time whether it has it.
#if defined(__GNUC__) && ! defined(__clang__) && (defined(__x86_64__) || defined(__i386__))
#define TANDRO_LIRANDEX_AVX 1
#else
#define TANDRO_LIRANDEX_AVX 0
#endif

/** The meter's band loops, one per instruction set, each in its own
    translation unit. Every loop filters and sums bands [0, numBands) of
    `bands` over `numSamples` widened samples and leaves every band slot bit
    for bit where the others leave it. Audio thread; nothing allocates. */
namespace LirandexBandLoops
{
/** SSE2 (or plain doubles where the target has no SSE2): runs anywhere the
    program runs. */
void analyseBaseline (Lirandex::BandProcessor* bands, int numBands, const double* left, const double* right, int numSamples) noexcept;

#if TANDRO_LIRANDEX_AVX
/** AVX without FMA; call it only where the processor reports AVX. */
void analyseAvx (Lirandex::BandProcessor* bands, int numBands, const double* left, const double* right, int numSamples) noexcept;

/** AVX-512 (foundation only, so no FMA); call it only where the processor
    reports AVX-512F. */
void analyseAvx512 (Lirandex::BandProcessor* bands, int numBands, const double* left, const double* right, int numSamples) noexcept;
#endif
} // namespace LirandexBandLoops
