#include "engine/crossover/SymmetricFirKernel.h"

// Highway compiles this file once per instruction set it targets and picks
// the best one the processor has on the first call.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/crossover/SymmetricFirKernel.cpp"
#include <hwy/foreach_target.h> // must come before highway.h

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace SymmetricFirKernel
{
namespace HWY_NAMESPACE
{
    namespace hn = hwy::HWY_NAMESPACE;

    constexpr int centre = order / 2;

    // One pass computes numVectors output vectors from i on, each with two
    // accumulators (even and odd tap pairs). Four vectors give eight independent
    // chains, enough to hide the latency of the multiply-adds; the last few
    // samples of a block take single vectors, so that a short block costs what
    // its length needs.
    template <int numSets, int numVectors, typename D>
    HWY_INLINE void filterPass (D d, const float* x, const float* const* taps, float* const* out, int i)
    {
        const auto lanes = static_cast<int> (hn::Lanes (d));
        const float* newest = x + i;
        const float* oldest = x + i - order;

        hn::Vec<D> even[numSets][numVectors], odd[numSets][numVectors];

        for (int s = 0; s < numSets; ++s)
        {
            const auto middle = hn::Set (d, taps[s][centre]);

            for (int j = 0; j < numVectors; ++j)
            {
                even[s][j] = hn::Mul (middle, hn::LoadU (d, newest - centre + j * lanes));
                odd[s][j] = hn::Zero (d);
            }
        }

        for (int k = 0; k < centre; k += 2)
        {
            hn::Vec<D> h0[numSets], h1[numSets];

            for (int s = 0; s < numSets; ++s)
            {
                h0[s] = hn::Set (d, taps[s][k]);
                h1[s] = hn::Set (d, taps[s][k + 1]);
            }

            for (int j = 0; j < numVectors; ++j)
            {
                const auto offset = j * lanes;
                const auto pair0 = hn::Add (hn::LoadU (d, newest - k + offset), hn::LoadU (d, oldest + k + offset));
                const auto pair1 = hn::Add (hn::LoadU (d, newest - k - 1 + offset), hn::LoadU (d, oldest + k + 1 + offset));

                for (int s = 0; s < numSets; ++s)
                {
                    even[s][j] = hn::MulAdd (h0[s], pair0, even[s][j]);
                    odd[s][j] = hn::MulAdd (h1[s], pair1, odd[s][j]);
                }
            }
        }

        for (int s = 0; s < numSets; ++s)
            for (int j = 0; j < numVectors; ++j)
                hn::StoreU (hn::Add (even[s][j], odd[s][j]), d, out[s] + i + j * lanes);
    }

    template <int numSets>
    void filterSets (const float* x, const float* const* taps, float* const* out, int numSamples)
    {
        static_assert (4 * HWY_MAX_BYTES / static_cast<int> (sizeof (float)) - 1 <= padding,
                       "a pass may run up to four full vectors past the last sample");
        const hn::ScalableTag<float> d;
        const auto lanes = static_cast<int> (hn::Lanes (d));
        int i = 0;

        for (; i + 3 * lanes < numSamples; i += 4 * lanes)
            filterPass<numSets, 4> (d, x, taps, out, i);

        for (; i < numSamples; i += lanes)
            filterPass<numSets, 1> (d, x, taps, out, i);
    }

    void FilterOne (const float* x, const float* taps, float* out, int numSamples)
    {
        const float* tapSets[] = {taps};
        float* outputs[] = {out};
        filterSets<1> (x, tapSets, outputs, numSamples);
    }

    void FilterTwo (const float* x, const float* tapsA, const float* tapsB, float* outA, float* outB, int numSamples)
    {
        const float* tapSets[] = {tapsA, tapsB};
        float* outputs[] = {outA, outB};
        filterSets<2> (x, tapSets, outputs, numSamples);
    }
} // namespace HWY_NAMESPACE
} // namespace SymmetricFirKernel
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace SymmetricFirKernel
{
HWY_EXPORT (FilterOne);
HWY_EXPORT (FilterTwo);

void filter (const float* x, const float* taps, float* out, int numSamples) noexcept
{
    HWY_DYNAMIC_DISPATCH (FilterOne)
    (x, taps, out, numSamples);
}

void filterPair (const float* x, const float* tapsA, const float* tapsB, float* outA, float* outB, int numSamples) noexcept
{
    HWY_DYNAMIC_DISPATCH (FilterTwo)
    (x, tapsA, tapsB, outA, outB, numSamples);
}
} // namespace SymmetricFirKernel
#endif
