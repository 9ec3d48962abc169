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

    // Four output vectors per pass, each with two accumulators (even and odd tap
    // pairs), give eight independent chains: enough to hide the latency of the
    // multiply-adds. The groups of taps are written out so that the compiler
    // keeps every accumulator in a register.
    template <int numSets>
    void filterSets (const float* x, const float* const* taps, float* const* out, int numSamples)
    {
        static_assert (4 * HWY_MAX_BYTES / static_cast<int> (sizeof (float)) - 1 <= padding,
                       "a pass may run up to four full vectors past the last sample");
        const hn::ScalableTag<float> d;
        const auto lanes = static_cast<int> (hn::Lanes (d));
        const auto step = 4 * lanes;

        for (int i = 0; i < numSamples; i += step)
        {
            const float* newest = x + i;
            const float* oldest = x + i - order;

            hn::Vec<decltype (d)> even[numSets][4], odd[numSets][4];

            for (int s = 0; s < numSets; ++s)
            {
                const auto middle = hn::Set (d, taps[s][centre]);

                for (int j = 0; j < 4; ++j)
                {
                    even[s][j] = hn::Mul (middle, hn::LoadU (d, newest - centre + j * lanes));
                    odd[s][j] = hn::Zero (d);
                }
            }

            for (int k = 0; k < centre; k += 2)
            {
                hn::Vec<decltype (d)> h0[numSets], h1[numSets];

                for (int s = 0; s < numSets; ++s)
                {
                    h0[s] = hn::Set (d, taps[s][k]);
                    h1[s] = hn::Set (d, taps[s][k + 1]);
                }

                for (int j = 0; j < 4; ++j)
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
                for (int j = 0; j < 4; ++j)
                    hn::StoreU (hn::Add (even[s][j], odd[s][j]), d, out[s] + i + j * lanes);
        }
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
