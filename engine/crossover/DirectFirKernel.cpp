#include "engine/crossover/DirectFirKernel.h"

// Highway compiles this file once per instruction set it targets and picks
// the best one the processor has on the first call.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/crossover/DirectFirKernel.cpp"
#include <hwy/foreach_target.h> // must come before highway.h

#include <hwy/highway.h>

#include <cmath>

HWY_BEFORE_NAMESPACE();
namespace DirectFirKernel
{
namespace HWY_NAMESPACE
{
    namespace hn = hwy::HWY_NAMESPACE;

    // One pass computes numVectors output vectors from i on, each with two
    // accumulators (even and odd taps). Four vectors give eight independent
    // chains, enough to hide the latency of the multiply-adds; the last few
    // samples of a block take single vectors, so that a short block costs what
    // its length needs.
    template <int numSets, int numVectors, typename D>
    HWY_INLINE void filterPass (D d, const float* x, const float* const* taps, int numTaps, float* const* out, int i)
    {
        const auto lanes = static_cast<int> (hn::Lanes (d));
        const float* newest = x + i;

        hn::Vec<D> even[numSets][numVectors], odd[numSets][numVectors];

        for (int s = 0; s < numSets; ++s)
            for (int j = 0; j < numVectors; ++j)
            {
                even[s][j] = hn::Zero (d);
                odd[s][j] = hn::Zero (d);
            }

        int k = 0;

        for (; k + 1 < numTaps; k += 2)
        {
            hn::Vec<D> h0[numSets], h1[numSets];

            for (int s = 0; s < numSets; ++s)
            {
                h0[s] = hn::Set (d, taps[s][k]);
                h1[s] = hn::Set (d, taps[s][k + 1]);
            }

            for (int j = 0; j < numVectors; ++j)
            {
                const auto x0 = hn::LoadU (d, newest - k + j * lanes);
                const auto x1 = hn::LoadU (d, newest - k - 1 + j * lanes);

                for (int s = 0; s < numSets; ++s)
                {
                    even[s][j] = hn::MulAdd (h0[s], x0, even[s][j]);
                    odd[s][j] = hn::MulAdd (h1[s], x1, odd[s][j]);
                }
            }
        }

        if (k < numTaps)
            for (int s = 0; s < numSets; ++s)
            {
                const auto h0 = hn::Set (d, taps[s][k]);

                for (int j = 0; j < numVectors; ++j)
                    even[s][j] = hn::MulAdd (h0, hn::LoadU (d, newest - k + j * lanes), even[s][j]);
            }

        for (int s = 0; s < numSets; ++s)
            for (int j = 0; j < numVectors; ++j)
                hn::StoreU (hn::Add (even[s][j], odd[s][j]), d, out[s] + i + j * lanes);
    }

    template <int numSets>
    void filterSets (const float* x, const float* const* taps, int numTaps, float* const* out, int numSamples)
    {
        static_assert (4 * HWY_MAX_BYTES / static_cast<int> (sizeof (float)) - 1 <= padding,
                       "a pass may run up to four full vectors past the last sample");
        const hn::ScalableTag<float> d;
        const auto lanes = static_cast<int> (hn::Lanes (d));
        int i = 0;

        for (; i + 3 * lanes < numSamples; i += 4 * lanes)
            filterPass<numSets, 4> (d, x, taps, numTaps, out, i);

        for (; i < numSamples; i += lanes)
            filterPass<numSets, 1> (d, x, taps, numTaps, out, i);
    }

    void FilterOne (const float* x, const float* taps, int numTaps, float* out, int numSamples)
    {
        const float* tapSets[] = {taps};
        float* outputs[] = {out};
        filterSets<1> (x, tapSets, numTaps, outputs, numSamples);
    }

    void FilterTwo (const float* x, const float* tapsA, const float* tapsB, int numTaps, float* outA, float* outB, int numSamples)
    {
        const float* tapSets[] = {tapsA, tapsB};
        float* outputs[] = {outA, outB};
        filterSets<2> (x, tapSets, numTaps, outputs, numSamples);
    }
    void SumOfSpectraProducts (float* out, const float* const* xReal, const float* const* xImag, const float* tReal, const float* tImag, int numSpectra, int n)
    {
        // The sums stay in registers across all the spectra, so each output
        // vector is stored once.
        const hn::ScalableTag<float> d;
        const auto lanes = static_cast<int> (hn::Lanes (d));
        int i = 0;

        for (; i + lanes <= n; i += lanes)
        {
            auto accReal = hn::Zero (d);
            auto accImag = hn::Zero (d);

            for (int p = 0; p < numSpectra; ++p)
            {
                const auto xr = hn::LoadU (d, xReal[p] + i);
                const auto xi = hn::LoadU (d, xImag[p] + i);
                const auto tr = hn::LoadU (d, tReal + p * n + i);
                const auto ti = hn::LoadU (d, tImag + p * n + i);
                accReal = hn::NegMulAdd (xi, ti, hn::MulAdd (xr, tr, accReal));
                accImag = hn::MulAdd (xi, tr, hn::MulAdd (xr, ti, accImag));
            }

            hn::StoreInterleaved2 (accReal, accImag, d, out + 2 * i);
        }

        for (; i < n; ++i)
        {
            float accReal = 0.0f;
            float accImag = 0.0f;

            for (int p = 0; p < numSpectra; ++p)
            {
                const auto xr = xReal[p][i];
                const auto xi = xImag[p][i];
                const auto tr = tReal[p * n + i];
                const auto ti = tImag[p * n + i];
                accReal += xr * tr - xi * ti;
                accImag += xr * ti + xi * tr;
            }

            out[2 * i] = accReal;
            out[2 * i + 1] = accImag;
        }
    }

    bool WriteBands (const float* band, const float* delayed, float* low, float* high, int n)
    {
        const hn::ScalableTag<float> d;
        const auto lanes = static_cast<int> (hn::Lanes (d));
        auto finite = hn::MaskFromVec (hn::Set (d, -1.0f));
        int i = 0;

        for (; i + lanes <= n; i += lanes)
        {
            const auto l = hn::LoadU (d, band + i);
            const auto h = hn::Sub (hn::LoadU (d, delayed + i), l);
            hn::StoreU (l, d, low + i);
            hn::StoreU (h, d, high + i);
            finite = hn::And (finite, hn::And (hn::IsFinite (l), hn::IsFinite (h)));
        }

        bool allFinite = hn::AllTrue (d, finite);

        for (; i < n; ++i)
        {
            low[i] = band[i];
            high[i] = delayed[i] - band[i];
            allFinite = allFinite && std::isfinite (low[i]) && std::isfinite (high[i]);
        }

        return allFinite;
    }
} // namespace HWY_NAMESPACE
} // namespace DirectFirKernel
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace DirectFirKernel
{
HWY_EXPORT (FilterOne);
HWY_EXPORT (FilterTwo);
HWY_EXPORT (SumOfSpectraProducts);
HWY_EXPORT (WriteBands);

void sumOfSpectraProducts (float* out,
                           const float* const* xReal,
                           const float* const* xImag,
                           const float* tReal,
                           const float* tImag,
                           int numSpectra,
                           int n) noexcept
{
    HWY_DYNAMIC_DISPATCH (SumOfSpectraProducts)
    (out, xReal, xImag, tReal, tImag, numSpectra, n);
}

bool writeBands (const float* band, const float* delayed, float* low, float* high, int n) noexcept
{
    return HWY_DYNAMIC_DISPATCH (WriteBands) (band, delayed, low, high, n);
}

void filter (const float* x, const float* taps, int numTaps, float* out, int numSamples) noexcept
{
    HWY_DYNAMIC_DISPATCH (FilterOne)
    (x, taps, numTaps, out, numSamples);
}

void filterPair (const float* x, const float* tapsA, const float* tapsB, int numTaps, float* outA, float* outB, int numSamples) noexcept
{
    HWY_DYNAMIC_DISPATCH (FilterTwo)
    (x, tapsA, tapsB, numTaps, outA, outB, numSamples);
}
} // namespace DirectFirKernel
#endif
