#pragma once

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define TANDRO_LIRANDEX_SSE2 1
#else
#define TANDRO_LIRANDEX_SSE2 0
#endif

/** Left and right double-precision values of one band, side by side in one
    SSE2 register where the target has one, so that a band's two filters run
    as one instruction stream. Each lane sees exactly the IEEE operations a
    scalar expression would: no fused operations, no reordering. */
struct LirandexStereo
{
#if TANDRO_LIRANDEX_SSE2
    __m128d v;

    static LirandexStereo of (double left, double right) noexcept { return {_mm_set_pd (right, left)}; }
    static LirandexStereo both (double value) noexcept { return {_mm_set1_pd (value)}; }

    friend LirandexStereo operator* (LirandexStereo a, LirandexStereo b) noexcept { return {_mm_mul_pd (a.v, b.v)}; }
    friend LirandexStereo operator+ (LirandexStereo a, LirandexStereo b) noexcept { return {_mm_add_pd (a.v, b.v)}; }
    friend LirandexStereo operator- (LirandexStereo a, LirandexStereo b) noexcept { return {_mm_sub_pd (a.v, b.v)}; }

    /** Right in the left lane and left in the right lane. */
    LirandexStereo swapped() const noexcept { return {_mm_shuffle_pd (v, v, 1)}; }

    double left() const noexcept { return _mm_cvtsd_f64 (v); }
    double right() const noexcept { return _mm_cvtsd_f64 (_mm_unpackhi_pd (v, v)); }
#else
    double l, r;

    static LirandexStereo of (double left, double right) noexcept { return {left, right}; }
    static LirandexStereo both (double value) noexcept { return {value, value}; }

    friend LirandexStereo operator* (LirandexStereo a, LirandexStereo b) noexcept { return {a.l * b.l, a.r * b.r}; }
    friend LirandexStereo operator+ (LirandexStereo a, LirandexStereo b) noexcept { return {a.l + b.l, a.r + b.r}; }
    friend LirandexStereo operator- (LirandexStereo a, LirandexStereo b) noexcept { return {a.l - b.l, a.r - b.r}; }

    LirandexStereo swapped() const noexcept { return {r, l}; }

    double left() const noexcept { return l; }
    double right() const noexcept { return r; }
#endif
};

/** One band's three single-precision running sums, left x left, right x right
    and left x right, kept side by side (with a spare copy of the cross sum) so
    that one instruction adds all three. */
struct LirandexSums
{
#if TANDRO_LIRANDEX_SSE2
    __m128 v;

    static LirandexSums of (float ll, float rr, float lr) noexcept { return {_mm_set_ps (lr, lr, rr, ll)}; }

    /** The three products of a filtered pair, each formed in double precision
        and rounded to single: (l l, r r, l r, r l). */
    static LirandexSums productsOf (LirandexStereo y) noexcept
    {
        const auto squares = _mm_cvtpd_ps ((y * y).v);
        const auto cross = _mm_cvtpd_ps ((y * y.swapped()).v);
        return {_mm_movelh_ps (squares, cross)};
    }

    friend LirandexSums operator+ (LirandexSums a, LirandexSums b) noexcept { return {_mm_add_ps (a.v, b.v)}; }
    LirandexSums halved() const noexcept { return {_mm_mul_ps (v, _mm_set1_ps (0.5f))}; }

    float ll() const noexcept { return _mm_cvtss_f32 (v); }
    float rr() const noexcept { return _mm_cvtss_f32 (_mm_shuffle_ps (v, v, 1)); }
    float lr() const noexcept { return _mm_cvtss_f32 (_mm_shuffle_ps (v, v, 2)); }
#else
    float sll, srr, slr;

    static LirandexSums of (float ll, float rr, float lr) noexcept { return {ll, rr, lr}; }

    static LirandexSums productsOf (LirandexStereo y) noexcept
    {
        return {(float) (y.l * y.l), (float) (y.r * y.r), (float) (y.l * y.r)};
    }

    friend LirandexSums operator+ (LirandexSums a, LirandexSums b) noexcept { return {a.sll + b.sll, a.srr + b.srr, a.slr + b.slr}; }
    LirandexSums halved() const noexcept { return {sll * 0.5f, srr * 0.5f, slr * 0.5f}; }

    float ll() const noexcept { return sll; }
    float rr() const noexcept { return srr; }
    float lr() const noexcept { return slr; }
#endif
};
