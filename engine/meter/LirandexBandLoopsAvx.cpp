#include "engine/meter/LirandexBandLoops.h"

#if TANDRO_LIRANDEX_AVX

#include <immintrin.h>

// Everything from here on is built for AVX. The headers above stay at the
// program's baseline, so none of their inline functions can come out of this
// unit in a form that needs AVX. The product and sum stay separate operations
// (this unit is built with contraction off, and the target has no FMA anyway).
#pragma GCC push_options
#pragma GCC target("avx")

namespace
{
/** Four bands of one channel in an AVX register; see LirandexLanes. */
struct LirandexLanesAvx
{
    static constexpr int width = 4;
    __m256d v;

    static LirandexLanesAvx load (const double* p) noexcept { return {_mm256_loadu_pd (p)}; }
    static LirandexLanesAvx broadcast (double value) noexcept { return {_mm256_set1_pd (value)}; }
    static LirandexLanesAvx gather (const double* const* p) noexcept { return {_mm256_set_pd (*p[3], *p[2], *p[1], *p[0])}; }
    void store (double* p) const noexcept { _mm256_storeu_pd (p, v); }

    LirandexLanesAvx operator* (LirandexLanesAvx b) const noexcept { return {_mm256_mul_pd (v, b.v)}; }
    LirandexLanesAvx operator+ (LirandexLanesAvx b) const noexcept { return {_mm256_add_pd (v, b.v)}; }
    LirandexLanesAvx operator- (LirandexLanesAvx b) const noexcept { return {_mm256_sub_pd (v, b.v)}; }
    LirandexLanesAvx negated() const noexcept { return {_mm256_xor_pd (v, _mm256_set1_pd (-0.0))}; }
    LirandexLanesAvx signedZero() const noexcept { return {_mm256_and_pd (v, _mm256_set1_pd (-0.0))}; }

    struct Sums
    {
        __m128 v;

        static Sums load (const float* p) noexcept { return {_mm_loadu_ps (p)}; }
        static Sums gather (const float* const* p) noexcept { return {_mm_set_ps (*p[3], *p[2], *p[1], *p[0])}; }
        void store (float* p) const noexcept { _mm_storeu_ps (p, v); }
        Sums plus (LirandexLanesAvx products) const noexcept { return {_mm_add_ps (v, _mm256_cvtpd_ps (products.v))}; }
    };
};
} // namespace

#include "engine/meter/LirandexBandPass.h"

void LirandexBandLoops::analyseAvx (Lirandex::BandProcessor* bands, int numBands, const double* left, const double* right, int numSamples, bool plusZeroIn) noexcept
{
    // Two packs, eight bands, per pass: enough independent chains to cover
    // the latency of one filter's recursion.
    analyseAllBands<LirandexLanesAvx, 2> (bands, numBands, left, right, numSamples, plusZeroIn);
}

#pragma GCC pop_options

#endif
