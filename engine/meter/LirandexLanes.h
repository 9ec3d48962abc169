#pragma once

#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define TANDRO_LIRANDEX_SSE2 1
#else
#define TANDRO_LIRANDEX_SSE2 0
#endif

/** One channel of several bands side by side: lane i holds band i's value.
    The meter keeps left and right in two such packs and runs every band's
    filter as one instruction stream per channel. Each lane sees exactly the
    IEEE operations a scalar expression would: no fused operations, no
    reordering. This is the baseline pack, two bands in an SSE2 register (one
    band, plain doubles, where the target has no SSE2).

    A pack type provides `width`, `load`, `store`, `broadcast`, `gather` (lane i from the
    i-th pointer), the three
    arithmetic operators, an exact sign flip `negated`, `signedZero` (a zero
    with each lane's sign: x * +0 for finite x) and a `Sums` type: single-precision running sums, one
    per lane, to which `plus` adds a pack of double products, each rounded to
    single first.
*/
struct LirandexLanes
{
#if TANDRO_LIRANDEX_SSE2
    static constexpr int width = 2;
    __m128d v;

    static LirandexLanes load (const double* p) noexcept { return {_mm_loadu_pd (p)}; }
    static LirandexLanes broadcast (double value) noexcept { return {_mm_set1_pd (value)}; }
    static LirandexLanes gather (const double* const* p) noexcept { return {_mm_set_pd (*p[1], *p[0])}; }
    void store (double* p) const noexcept { _mm_storeu_pd (p, v); }

    LirandexLanes operator* (LirandexLanes b) const noexcept { return {_mm_mul_pd (v, b.v)}; }
    LirandexLanes operator+ (LirandexLanes b) const noexcept { return {_mm_add_pd (v, b.v)}; }
    LirandexLanes operator- (LirandexLanes b) const noexcept { return {_mm_sub_pd (v, b.v)}; }
    LirandexLanes negated() const noexcept { return {_mm_xor_pd (v, _mm_set1_pd (-0.0))}; }
    LirandexLanes signedZero() const noexcept { return {_mm_and_pd (v, _mm_set1_pd (-0.0))}; }

    struct Sums
    {
        // Two sums in the low half; the conversion fills the high half with
        // zeros, so it only ever adds zeros.
        __m128 v;

        static Sums load (const float* p) noexcept { return {_mm_set_ps (0.0f, 0.0f, p[1], p[0])}; }
        static Sums gather (const float* const* p) noexcept { return {_mm_set_ps (0.0f, 0.0f, *p[1], *p[0])}; }

        void store (float* p) const noexcept
        {
            p[0] = _mm_cvtss_f32 (v);
            p[1] = _mm_cvtss_f32 (_mm_shuffle_ps (v, v, 1));
        }

        Sums plus (LirandexLanes products) const noexcept { return {_mm_add_ps (v, _mm_cvtpd_ps (products.v))}; }
    };
#else
    static constexpr int width = 1;
    double v;

    static LirandexLanes load (const double* p) noexcept { return {*p}; }
    static LirandexLanes broadcast (double value) noexcept { return {value}; }
    static LirandexLanes gather (const double* const* p) noexcept { return {*p[0]}; }
    void store (double* p) const noexcept { *p = v; }

    LirandexLanes operator* (LirandexLanes b) const noexcept { return {v * b.v}; }
    LirandexLanes operator+ (LirandexLanes b) const noexcept { return {v + b.v}; }
    LirandexLanes operator- (LirandexLanes b) const noexcept { return {v - b.v}; }
    LirandexLanes negated() const noexcept { return {-v}; }
    LirandexLanes signedZero() const noexcept { return {std::copysign (0.0, v)}; }

    struct Sums
    {
        float v;

        static Sums load (const float* p) noexcept { return {*p}; }
        static Sums gather (const float* const* p) noexcept { return {*p[0]}; }
        void store (float* p) const noexcept { *p = v; }
        Sums plus (LirandexLanes products) const noexcept { return {v + (float) products.v}; }
    };
#endif
};
