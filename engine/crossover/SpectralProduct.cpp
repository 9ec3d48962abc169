/*
 * Multiplies complex input spectra by the matching tap spectra and sums the products bin by bin,
 * in a loop compiled for several instruction sets. The public function forwards to the variant
 * chosen for the running processor, which takes whole vectors of bins first and the leftover bins
 * one at a time.
 */
#include "engine/crossover/SpectralProduct.h"

// Highway compiles this file once per instruction set it targets and picks
// the best one the processor has on the first call.
#undef HWY_TARGET_INCLUDE
// Must name this very source, since foreach_target.h includes it again for each further target.
#define HWY_TARGET_INCLUDE "engine/crossover/SpectralProduct.cpp"
#include <hwy/foreach_target.h> // must come before highway.h

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace SpectralProduct
{
namespace HWY_NAMESPACE
{
    namespace hn = hwy::HWY_NAMESPACE;

    // n is also the stride between partitions in tReal and tImag, so their bin i of partition p
    // sits at p * n + i.
    void SumOfSpectraProducts (float* out, const float* const* xReal, const float* const* xImag, const float* tReal, const float* tImag, int numSpectra, int n)
    {
        // The sums stay in registers across all the spectra, so each output
        // vector is stored once.
        const hn::ScalableTag<float> d;
        const auto lanes = static_cast<int> (hn::Lanes (d));
        int i = 0;

        // With 65 bins and 8 lanes, this covers bins 0 to 63 and leaves bin 64 to the scalar loop.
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
                // NegMulAdd subtracts its product from the sum: (1 + 2i)(3 + 4i) adds 3 - 8 = -5
                // to the real part and 4 + 6 = 10 to the imaginary part.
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
} // namespace HWY_NAMESPACE
} // namespace SpectralProduct
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace SpectralProduct
{
// Inside HWY_ONCE, so the table of variants and the wrapper are defined once, however many targets
// are compiled.
HWY_EXPORT (SumOfSpectraProducts);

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
} // namespace SpectralProduct
#endif
