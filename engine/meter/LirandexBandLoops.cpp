#include "engine/meter/LirandexBandLoops.h"

// Highway compiles this file once per instruction set it targets and picks
// the best one the processor has on the first call. The file is built with
// contraction off, so that no product and sum below fuse into one operation
// on targets that have FMA: every lane must see the plain recursion's own
// rounding at every step.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/meter/LirandexBandLoops.cpp"
#include <hwy/foreach_target.h> // must come before highway.h

#include <hwy/highway.h>

#include <array>
#include <cstdint>

HWY_BEFORE_NAMESPACE();
namespace LirandexBandLoops
{
namespace HWY_NAMESPACE
{
    namespace hn = hwy::HWY_NAMESPACE;

    /** One channel of several bands side by side: lane i holds band i's value. */
    using Tag = hn::ScalableTag<double>;
    using Lanes = hn::Vec<Tag>;
    /** Single-precision running sums, one per lane of a Lanes. */
    using SumTag = hn::Rebind<float, Tag>;
    using Sums = hn::Vec<SumTag>;

    constexpr int width = static_cast<int> (hn::MaxLanes (Tag()));

    /** Packs per pass: enough independent chains to cover the latency of one
        filter's recursion. Two on 256- and 512-bit vectors (16 bands on
        AVX-512, so 31 bands split into two even passes), four on 128-bit
        ones. */
    constexpr int packsPerPass = HWY_MAX_BYTES >= 32 ? 2 : 4;

    /** A pack of double products rounded to single, as the plain recursion's
        cast rounds them. The emulated targets' conversion saturates at the
        largest float where the cast (like the hardware's) gives infinity, so
        they cast lane by lane. */
    HWY_INLINE Sums toSingle (Lanes products)
    {
#if HWY_TARGET == HWY_EMU128 || HWY_TARGET == HWY_SCALAR
        HWY_ALIGN double wide[width];
        HWY_ALIGN float narrow[width];
        hn::Store (products, Tag(), wide);

        for (int i = 0; i < width; ++i)
            narrow[i] = static_cast<float> (wide[i]);

        return hn::Load (SumTag(), narrow);
#else
        return hn::DemoteTo (SumTag(), products);
#endif
    }

    /** The bands of a group lie sizeof (BandProcessor) apart, so one field
        of several bands is a gather from band 0's field at multiples of the
        band's size in elements of the field's type. A gather reads each lane
        from the band slot itself, never through a wide load of values just
        stored one by one, which would wait for the stores to drain. */
    template <typename Field>
    constexpr auto bandStride = (hwy::MakeSigned<Field>) (sizeof (Lirandex::BandProcessor) / sizeof (Field));

    template <typename Field>
    constexpr std::array<hwy::MakeSigned<Field>, width> laneOffsets() noexcept
    {
        static_assert (sizeof (Lirandex::BandProcessor) % sizeof (Field) == 0);
        std::array<hwy::MakeSigned<Field>, width> offsets {};

        for (int i = 0; i < width; ++i)
            offsets[(size_t) i] = (hwy::MakeSigned<Field>) i * bandStride<Field>;

        return offsets;
    }

    /** Lane i: the field at `base` of band first + i, or 0 from band `count`
        on (those lanes read band count - 1 and are cleared). */
    template <typename D>
    HWY_INLINE hn::Vec<D> gather (D d, const hn::TFromD<D>& base, int first, int count)
    {
        using Field = hn::TFromD<D>;
        static constexpr auto offsets = laneOffsets<Field>();
        constexpr auto stride = bandStride<Field>;
        const hn::RebindToSigned<D> di;
        const auto at = hn::Min (hn::Add (hn::Set (di, first * stride), hn::LoadU (di, offsets.data())), hn::Set (di, (count - 1) * stride));
        return hn::IfThenElseZero (hn::FirstN (d, (size_t) HWY_MAX (0, count - first)), hn::GatherIndex (d, &base, at));
    }

    /** Filters and sums up to `packs` x `width` adjacent bands in one pass
        over the block: the same arithmetic, sample for sample, as filtering
        each band's channels in turn and summing after. Each filter's
        recursion is a chain of dependent operations; running many bands side
        by side lets the processor overlap the chains, and every lane still
        performs its own band's operations in their own order, each product
        and each sum a separate operation (Mul and Add, never MulAdd). Lanes
        past the last band run a silent filter and are never written back.

        With `bandPassForm` the pass relies on every lane's section having the
        exact form of the framework's band-pass design, b1 = +0 and b2 = -b0
        bit for bit, and takes the products that form makes known from
        cheaper operations: x * b1 is a zero with the sign of x, the same for
        every lane, and x * b2 is -(x * b0) exactly, since negation is exact.
        Every value, the sign of each zero included, is then that of the full
        recursion for finite input; a non-finite sample makes that sample's
        output non-finite in both forms, so the band's sums are non-finite
        after the block in both, and the meter starts the band afresh. */
    template <int packs, bool bandPassForm, bool withoutPlusZero = false>
    struct BandPass
    {
        static constexpr int capacity = packs * width;

        struct Channel
        {
            Lanes b0, b1, b2, a1, a2, s1, s2;
        };

        Channel left[packs], right[packs];
        Sums ll[packs], rr[packs], lr[packs];
        HWY_ALIGN float sumLL[capacity];
        HWY_ALIGN float sumRR[capacity];
        HWY_ALIGN float sumLR[capacity];

        static void run (Lirandex::BandProcessor* group, int count, const double* inLeft, const double* inRight, int numSamples) noexcept
        {
            BandPass pass;
            pass.load (group, count);

            // Up to the last sample in stretches that end where a window may
            // complete; a count already past a shrunk window completes at the
            // next sample.
            const auto last = numSamples - 1;

            for (int j = 0; j < last;)
            {
                auto steps = last - j;

                for (int b = 0; b < count; ++b)
                {
                    const auto toGo = group[b].windowSamples - group[b].sampleCount;
                    steps = toGo < 1 ? 1 : (toGo < steps ? toGo : steps);
                }

                pass.filterAndSum (inLeft, inRight, j, j + steps);
                pass.advance (group, count, steps);
                j += steps;
            }

            // The correlation comes from the sums after the last sample,
            // before that sample's window check.
            if (numSamples > 0)
            {
                pass.filterAndSum (inLeft, inRight, last, numSamples);
                pass.storeSums();

                for (int b = 0; b < count; ++b)
                {
                    group[b].correlation = Lirandex::correlationFromSums (pass.sumLL[b], pass.sumRR[b], pass.sumLR[b]);
                    group[b].hasSignal = Lirandex::carriesSignal (pass.sumLL[b], pass.sumRR[b]);
                }

                pass.advance (group, count, 1);
            }

            pass.storeSums();
            pass.storeState (group, count);
        }

        void filterAndSum (const double* inLeft, const double* inRight, int from, int to) noexcept
        {
            const Tag d;
            const auto signBit = hn::SignBit (d);

            for (int j = from; j < to; ++j)
            {
                const auto xl = hn::Set (d, inLeft[j]);
                const auto xr = hn::Set (d, inRight[j]);
                // x * +0 for finite x: a zero with the sign of x.
                const auto zl = hn::And (xl, signBit);
                const auto zr = hn::And (xr, signBit);

                for (int p = 0; p < packs; ++p)
                {
                    const auto yl = step (left[p], xl, zl);
                    const auto yr = step (right[p], xr, zr);
                    ll[p] = hn::Add (ll[p], toSingle (hn::Mul (yl, yl)));
                    rr[p] = hn::Add (rr[p], toSingle (hn::Mul (yr, yr)));
                    lr[p] = hn::Add (lr[p], toSingle (hn::Mul (yl, yr)));
                }
            }
        }

        /** The operations of LirandexBiquad::processSample, per lane. */
        static HWY_INLINE Lanes step (Channel& f, Lanes x, [[maybe_unused]] Lanes xTimesZero) noexcept
        {
            if constexpr (bandPassForm)
            {
                const auto direct = hn::Mul (x, f.b0);
                const auto y = hn::Add (direct, f.s1);
                // (x b1 - y a1) + s2 summed in another order, which is exact
                // here: adding the zero x b1 to s2 changes nothing but the
                // sign of a zero, and a sum of zeros is -0 only when every
                // term is -0, in any order. The new order keeps the product's
                // path as short as in the full form.
                // Without a +0 sample in the block, s2 is never -0 (the snap
                // and the reset leave +0, and x b2 - y a2 is -0 only for
                // x = +0), so the zero adds nothing at all.
                if constexpr (withoutPlusZero)
                    f.s1 = hn::Sub (f.s2, hn::Mul (y, f.a1));
                else
                    f.s1 = hn::Sub (hn::Add (xTimesZero, f.s2), hn::Mul (y, f.a1));
                f.s2 = hn::Sub (hn::Neg (direct), hn::Mul (y, f.a2));
                return y;
            }
            else
            {
                const auto y = hn::Add (hn::Mul (x, f.b0), f.s1);
                f.s1 = hn::Add (hn::Sub (hn::Mul (x, f.b1), hn::Mul (y, f.a1)), f.s2);
                f.s2 = hn::Sub (hn::Mul (x, f.b2), hn::Mul (y, f.a2));
                return y;
            }
        }

        void advance (Lirandex::BandProcessor* group, int count, int steps) noexcept
        {
            bool anyCompleted = false;

            for (int b = 0; b < count; ++b)
                anyCompleted = anyCompleted || group[b].sampleCount + steps >= group[b].windowSamples;

            if (anyCompleted)
                storeSums();

            for (int b = 0; b < count; ++b)
            {
                auto& band = group[b];
                band.sampleCount += steps;

                if (band.sampleCount >= band.windowSamples)
                {
                    band.filled = true;
                    sumLL[b] *= 0.5f;
                    sumRR[b] *= 0.5f;
                    sumLR[b] *= 0.5f;
                    band.sampleCount = band.windowSamples / 2;
                }
            }

            if (anyCompleted)
                loadSums();
        }

        void load (const Lirandex::BandProcessor* group, int count) noexcept
        {
            // The spare lanes past the last band read that band's slot again
            // and are cleared: a silent section with zero sums, all zero,
            // stays zero.
            for (int p = 0; p < packs; ++p)
            {
                const auto first = p * width;
                left[p] = channelFrom (group->filterLeft, first, count);
                right[p] = channelFrom (group->filterRight, first, count);
                ll[p] = gather (SumTag(), group->sumLL, first, count);
                rr[p] = gather (SumTag(), group->sumRR, first, count);
                lr[p] = gather (SumTag(), group->sumLR, first, count);
            }
        }

        static Channel channelFrom (const LirandexBiquad& f, int first, int count) noexcept
        {
            return {gather (Tag(), f.b0, first, count),
                    gather (Tag(), f.b1, first, count),
                    gather (Tag(), f.b2, first, count),
                    gather (Tag(), f.a1, first, count),
                    gather (Tag(), f.a2, first, count),
                    gather (Tag(), f.s1, first, count),
                    gather (Tag(), f.s2, first, count)};
        }

        void loadSums() noexcept
        {
            for (int p = 0; p < packs; ++p)
            {
                ll[p] = hn::Load (SumTag(), sumLL + p * width);
                rr[p] = hn::Load (SumTag(), sumRR + p * width);
                lr[p] = hn::Load (SumTag(), sumLR + p * width);
            }
        }

        void storeSums() noexcept
        {
            for (int p = 0; p < packs; ++p)
            {
                hn::Store (ll[p], SumTag(), sumLL + p * width);
                hn::Store (rr[p], SumTag(), sumRR + p * width);
                hn::Store (lr[p], SumTag(), sumLR + p * width);
            }
        }

        void storeState (Lirandex::BandProcessor* group, int count) noexcept
        {
            HWY_ALIGN double s1l[capacity];
            HWY_ALIGN double s2l[capacity];
            HWY_ALIGN double s1r[capacity];
            HWY_ALIGN double s2r[capacity];

            for (int p = 0; p < packs; ++p)
            {
                hn::Store (left[p].s1, Tag(), s1l + p * width);
                hn::Store (left[p].s2, Tag(), s2l + p * width);
                hn::Store (right[p].s1, Tag(), s1r + p * width);
                hn::Store (right[p].s2, Tag(), s2r + p * width);
            }

            for (int b = 0; b < count; ++b)
            {
                auto& band = group[b];
                band.filterLeft.s1 = s1l[b];
                band.filterLeft.s2 = s2l[b];
                band.filterRight.s1 = s1r[b];
                band.filterRight.s2 = s2r[b];
                band.filterLeft.snapToZero();
                band.filterRight.snapToZero();
                band.sumLL = sumLL[b];
                band.sumRR = sumRR[b];
                band.sumLR = sumLR[b];
            }
        }
    };

    /** Whether every band of the group has the band-pass form (see above). */
    inline bool haveBandPassForm (const Lirandex::BandProcessor* group, int count) noexcept
    {
        for (int b = 0; b < count; ++b)
            if (! (group[b].filterLeft.bandPassForm && group[b].filterRight.bandPassForm))
                return false;

        return true;
    }

    template <int packs>
    void runPass (Lirandex::BandProcessor* group, int count, const double* left, const double* right, int numSamples, bool plusZeroIn) noexcept
    {
        if (haveBandPassForm (group, count) && ! plusZeroIn)
            BandPass<packs, true, true>::run (group, count, left, right, numSamples);
        else if (haveBandPassForm (group, count))
            BandPass<packs, true>::run (group, count, left, right, numSamples);
        else
            BandPass<packs, false>::run (group, count, left, right, numSamples);
    }

    /** Every band in passes of up to `packs` packs; the last pass takes only
        as many packs as the bands left over need. */
    template <int packs>
    void analyseInPasses (Lirandex::BandProcessor* bands, int numBands, const double* left, const double* right, int numSamples, bool plusZeroIn) noexcept
    {
        constexpr auto capacity = packs * width;
        int first = 0;

        for (; first + capacity <= numBands; first += capacity)
            runPass<packs> (bands + first, capacity, left, right, numSamples, plusZeroIn);

        const auto remaining = numBands - first;

        if constexpr (packs > 1)
        {
            if (remaining > 0 && remaining <= capacity - width)
            {
                analyseInPasses<packs - 1> (bands + first, remaining, left, right, numSamples, plusZeroIn);
                return;
            }
        }

        if (remaining > 0)
            runPass<packs> (bands + first, remaining, left, right, numSamples, plusZeroIn);
    }

    void Analyse (Lirandex::BandProcessor* bands, int numBands, const double* left, const double* right, int numSamples, bool plusZeroIn)
    {
        analyseInPasses<packsPerPass> (bands, numBands, left, right, numSamples, plusZeroIn);
    }
} // namespace HWY_NAMESPACE
} // namespace LirandexBandLoops
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace LirandexBandLoops
{
HWY_EXPORT (Analyse);

void analyse (Lirandex::BandProcessor* bands, int numBands, const double* left, const double* right, int numSamples, bool plusZeroIn) noexcept
{
    HWY_DYNAMIC_DISPATCH (Analyse)
    (bands, numBands, left, right, numSamples, plusZeroIn);
}
} // namespace LirandexBandLoops
#endif
