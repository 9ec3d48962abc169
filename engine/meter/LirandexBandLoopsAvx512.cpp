#include "engine/meter/LirandexBandLoops.h"

#if TANDRO_LIRANDEX_AVX

#include <immintrin.h>

// Everything from here on is built for AVX-512F. The headers above stay at the
// program's baseline, so none of their inline functions can come out of this
// unit in a form that needs it. The target has fused multiply-adds, so this
// unit must be built with contraction off to keep each product and sum apart.
#pragma GCC push_options
#pragma GCC target("avx512f")

// GCC 12's own narrowing intrinsic starts from an undefined register, which
// its flow analysis reports as a use before initialisation.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace
{
/** Eight bands of one channel in an AVX-512 register; see LirandexLanes. */
struct LirandexLanesAvx512
{
    static constexpr int width = 8;
    __m512d v;

    static LirandexLanesAvx512 load (const double* p) noexcept { return {_mm512_loadu_pd (p)}; }
    static LirandexLanesAvx512 broadcast (double value) noexcept { return {_mm512_set1_pd (value)}; }
    static LirandexLanesAvx512 gather (const double* const* p) noexcept { return {_mm512_set_pd (*p[7], *p[6], *p[5], *p[4], *p[3], *p[2], *p[1], *p[0])}; }
    void store (double* p) const noexcept { _mm512_storeu_pd (p, v); }

    LirandexLanesAvx512 operator* (LirandexLanesAvx512 b) const noexcept { return {_mm512_mul_pd (v, b.v)}; }
    LirandexLanesAvx512 operator+ (LirandexLanesAvx512 b) const noexcept { return {_mm512_add_pd (v, b.v)}; }
    LirandexLanesAvx512 operator- (LirandexLanesAvx512 b) const noexcept { return {_mm512_sub_pd (v, b.v)}; }

    // AVX-512F has no floating-point xor; the sign bit flips as an integer.
    LirandexLanesAvx512 negated() const noexcept
    {
        return {_mm512_castsi512_pd (_mm512_xor_si512 (_mm512_castpd_si512 (v), _mm512_set1_epi64 ((long long) 0x8000000000000000ULL)))};
    }

    LirandexLanesAvx512 signedZero() const noexcept
    {
        return {_mm512_castsi512_pd (_mm512_and_si512 (_mm512_castpd_si512 (v), _mm512_set1_epi64 ((long long) 0x8000000000000000ULL)))};
    }

    struct Sums
    {
        __m256 v;

        static Sums load (const float* p) noexcept { return {_mm256_loadu_ps (p)}; }
        static Sums gather (const float* const* p) noexcept { return {_mm256_set_ps (*p[7], *p[6], *p[5], *p[4], *p[3], *p[2], *p[1], *p[0])}; }
        void store (float* p) const noexcept { _mm256_storeu_ps (p, v); }
        Sums plus (LirandexLanesAvx512 products) const noexcept { return {_mm256_add_ps (v, _mm512_cvtpd_ps (products.v))}; }
    };
};
} // namespace

#include "engine/meter/LirandexBandPass.h"

void LirandexBandLoops::analyseAvx512 (Lirandex::BandProcessor* bands, int numBands, const double* left, const double* right, int numSamples, bool plusZeroIn) noexcept
{
    // Two packs, 16 bands, per pass: enough independent chains to cover the
    // latency of one filter's recursion, and 31 bands split into two even
    // passes. Three packs measured no faster.
    analyseAllBands<LirandexLanesAvx512, 2> (bands, numBands, left, right, numSamples, plusZeroIn);
}

#pragma GCC diagnostic pop
#pragma GCC pop_options

#endif
