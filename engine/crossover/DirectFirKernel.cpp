#include "engine/crossover/DirectFirKernel.h"

// Highway compiles this file once per instruction set it targets and picks
// the best one the processor has on the first call.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/crossover/DirectFirKernel.cpp"
#include <hwy/foreach_target.h> // must come before highway.h

#include <hwy/highway.h>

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
} // namespace HWY_NAMESPACE
} // namespace DirectFirKernel
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace DirectFirKernel
{
HWY_EXPORT (FilterOne);
HWY_EXPORT (FilterTwo);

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
