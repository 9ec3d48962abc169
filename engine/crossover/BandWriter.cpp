#include "engine/crossover/BandWriter.h"

// Highway compiles this file once per instruction set it targets and picks
// the best one the processor has on the first call.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/crossover/BandWriter.cpp"
#include <hwy/foreach_target.h> // must come before highway.h

#include <hwy/highway.h>

#include <cmath>

HWY_BEFORE_NAMESPACE();
namespace BandWriter
{
namespace HWY_NAMESPACE
{
    namespace hn = hwy::HWY_NAMESPACE;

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
} // namespace BandWriter
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace BandWriter
{
HWY_EXPORT (WriteBands);

bool writeBands (const float* band, const float* delayed, float* low, float* high, int n) noexcept
{
    return HWY_DYNAMIC_DISPATCH (WriteBands) (band, delayed, low, high, n);
}
} // namespace BandWriter
#endif
