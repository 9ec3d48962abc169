#pragma once

#include "engine/meter/Lirandex.h"

// The band loop, written once for every pack type (see LirandexLanes.h). It is
// included by each translation unit that builds a loop for one instruction
// set, after that unit has chosen its target, and kept in an unnamed namespace
// so that no unit's code can stand in for another's at link time.
namespace
{
constexpr LirandexBiquad silentSection {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, true};
constexpr float zeroSum = 0.0f;

/** Filters and sums up to `packs` x `Lanes::width` adjacent bands in one pass
    over the block: the same arithmetic, sample for sample, as filtering each
    band's channels in turn and summing after. Each filter's recursion is a
    chain of dependent operations; running many bands side by side lets the
    processor overlap the chains, and every lane still performs its own
    band's operations in their own order. Lanes past the last band run a
    silent filter and are never written back.

    With `bandPassForm` the pass relies on every lane's section having the
    exact form of the framework's band-pass design, b1 = +0 and b2 = -b0 bit
    for bit, and takes the products that form makes known from cheaper
    operations: x * b1 is a zero with the sign of x, the same for every lane,
    and x * b2 is -(x * b0) exactly, since negation is exact. Every value,
    the sign of each zero included, is then that of the full recursion for
    finite input; a non-finite sample makes that sample's output non-finite
    in both forms, so the band's sums are non-finite after the block in both,
    and the meter starts the band afresh. */
template <typename Lanes, int packs, bool bandPassForm, bool withoutPlusZero = false>
struct LirandexBandPass
{
    static constexpr int width = Lanes::width;
    static constexpr int capacity = packs * width;

    using Sums = typename Lanes::Sums;

    struct Channel
    {
        Lanes b0, b1, b2, a1, a2, s1, s2;
    };

    Channel left[packs], right[packs];
    Sums ll[packs], rr[packs], lr[packs];
    float sumLL[capacity], sumRR[capacity], sumLR[capacity];

    static void run (Lirandex::BandProcessor* group, int count, const double* inLeft, const double* inRight, int numSamples) noexcept
    {
        LirandexBandPass pass;
        pass.load (group, count);

        // Up to the last sample in stretches that end where a window may
        // complete; a count already past a shrunk window completes at the next
        // sample.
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

        // The correlation comes from the sums after the last sample, before
        // that sample's window check.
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
        for (int j = from; j < to; ++j)
        {
            const auto xl = Lanes::broadcast (inLeft[j]);
            const auto xr = Lanes::broadcast (inRight[j]);
            const auto zl = xl.signedZero();
            const auto zr = xr.signedZero();

            for (int p = 0; p < packs; ++p)
            {
                const auto yl = step (left[p], xl, zl);
                const auto yr = step (right[p], xr, zr);
                ll[p] = ll[p].plus (yl * yl);
                rr[p] = rr[p].plus (yr * yr);
                lr[p] = lr[p].plus (yl * yr);
            }
        }
    }

    /** The operations of LirandexBiquad::processSample, per lane. */
    static Lanes step (Channel& f, Lanes x, [[maybe_unused]] Lanes xTimesZero) noexcept
    {
        if constexpr (bandPassForm)
        {
            const auto direct = x * f.b0;
            const auto y = direct + f.s1;
            // (x b1 - y a1) + s2 summed in another order, which is exact
            // here: adding the zero x b1 to s2 changes nothing but the sign
            // of a zero, and a sum of zeros is -0 only when every term is -0,
            // in any order. The new order keeps the product's path as short
            // as in the full form.
            // Without a +0 sample in the block, s2 is never -0 (the snap and
            // the reset leave +0, and x b2 - y a2 is -0 only for x = +0), so
            // the zero adds nothing at all.
            if constexpr (withoutPlusZero)
                f.s1 = f.s2 - (y * f.a1);
            else
                f.s1 = (xTimesZero + f.s2) - (y * f.a1);
            f.s2 = direct.negated() - (y * f.a2);
            return y;
        }
        else
        {
            const auto y = (x * f.b0) + f.s1;
            f.s1 = (x * f.b1) - (y * f.a1) + f.s2;
            f.s2 = (x * f.b2) - (y * f.a2);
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
        // Each pack is assembled lane by lane straight from the band slots,
        // never through a staging copy: a wide load of values just stored
        // one by one would wait for the stores to drain. The spare lanes read
        // a silent section and zero sums: all zero, they stay zero.
        const LirandexBiquad* l[capacity];
        const LirandexBiquad* r[capacity];
        const float* ssLL[capacity];
        const float* ssRR[capacity];
        const float* ssLR[capacity];

        for (int b = 0; b < capacity; ++b)
        {
            const auto spare = b >= count;
            l[b] = spare ? &silentSection : &group[b].filterLeft;
            r[b] = spare ? &silentSection : &group[b].filterRight;
            ssLL[b] = spare ? &zeroSum : &group[b].sumLL;
            ssRR[b] = spare ? &zeroSum : &group[b].sumRR;
            ssLR[b] = spare ? &zeroSum : &group[b].sumLR;
        }

        for (int p = 0; p < packs; ++p)
        {
            left[p] = channelFrom (l + p * width);
            right[p] = channelFrom (r + p * width);
            ll[p] = Sums::gather (ssLL + p * width);
            rr[p] = Sums::gather (ssRR + p * width);
            lr[p] = Sums::gather (ssLR + p * width);
        }
    }

    static Channel channelFrom (const LirandexBiquad* const* f) noexcept
    {
        const double* b0[width];
        const double* b1[width];
        const double* b2[width];
        const double* a1[width];
        const double* a2[width];
        const double* s1[width];
        const double* s2[width];

        for (int i = 0; i < width; ++i)
        {
            b0[i] = &f[i]->b0;
            b1[i] = &f[i]->b1;
            b2[i] = &f[i]->b2;
            a1[i] = &f[i]->a1;
            a2[i] = &f[i]->a2;
            s1[i] = &f[i]->s1;
            s2[i] = &f[i]->s2;
        }

        return {Lanes::gather (b0), Lanes::gather (b1), Lanes::gather (b2), Lanes::gather (a1), Lanes::gather (a2), Lanes::gather (s1), Lanes::gather (s2)};
    }

    void loadSums() noexcept
    {
        for (int p = 0; p < packs; ++p)
        {
            ll[p] = Sums::load (sumLL + p * width);
            rr[p] = Sums::load (sumRR + p * width);
            lr[p] = Sums::load (sumLR + p * width);
        }
    }

    void storeSums() noexcept
    {
        for (int p = 0; p < packs; ++p)
        {
            ll[p].store (sumLL + p * width);
            rr[p].store (sumRR + p * width);
            lr[p].store (sumLR + p * width);
        }
    }

    void storeState (Lirandex::BandProcessor* group, int count) noexcept
    {
        double s1l[capacity], s2l[capacity], s1r[capacity], s2r[capacity];

        for (int p = 0; p < packs; ++p)
        {
            left[p].s1.store (s1l + p * width);
            left[p].s2.store (s2l + p * width);
            right[p].s1.store (s1r + p * width);
            right[p].s2.store (s2r + p * width);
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

template <typename Lanes, int packs>
void runPass (Lirandex::BandProcessor* group, int count, const double* left, const double* right, int numSamples, bool plusZeroIn) noexcept
{
    if (haveBandPassForm (group, count) && ! plusZeroIn)
        LirandexBandPass<Lanes, packs, true, true>::run (group, count, left, right, numSamples);
    else if (haveBandPassForm (group, count))
        LirandexBandPass<Lanes, packs, true>::run (group, count, left, right, numSamples);
    else
        LirandexBandPass<Lanes, packs, false>::run (group, count, left, right, numSamples);
}

/** Every active band in passes of up to `packs` packs; the last pass takes
    only as many packs as the bands left over need. */
template <typename Lanes, int packs>
void analyseAllBands (Lirandex::BandProcessor* bands, int numBands, const double* left, const double* right, int numSamples, bool plusZeroIn) noexcept
{
    constexpr auto capacity = packs * Lanes::width;
    int first = 0;

    for (; first + capacity <= numBands; first += capacity)
        runPass<Lanes, packs> (bands + first, capacity, left, right, numSamples, plusZeroIn);

    const auto remaining = numBands - first;

    if constexpr (packs > 1)
    {
        if (remaining > 0 && remaining <= capacity - Lanes::width)
        {
            analyseAllBands<Lanes, packs - 1> (bands + first, remaining, left, right, numSamples, plusZeroIn);
            return;
        }
    }

    if (remaining > 0)
        runPass<Lanes, packs> (bands + first, remaining, left, right, numSamples, plusZeroIn);
}
} // namespace
