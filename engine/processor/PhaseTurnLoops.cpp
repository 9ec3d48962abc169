/*
 * Holds the vector kernels behind the probe and the plain functions that dispatch to them.
 * GroupSums condenses raw input for decimation, FilterBands runs the decimated signals through the
 * bands and accumulates their products, and BandCorrelations turns those sums into ratios. The
 * kernels keep nothing between calls: filter states and sums live in the caller's arrays, so a
 * signal may be fed in pieces as long as the pieces come in order.
 */
#include "engine/processor/PhaseTurnLoops.h"

// Highway compiles this file once per instruction set it targets and picks
// the best one the processor has on the first call.
#undef HWY_TARGET_INCLUDE
// Must name this very file, because foreach_target.h includes it again for each further target; a
// rename or move has to be repeated here.
#define HWY_TARGET_INCLUDE "engine/processor/PhaseTurnLoops.cpp"
#include <hwy/foreach_target.h> // must come before highway.h

#include <hwy/highway.h>

// Functions from here to HWY_AFTER_NAMESPACE are compiled with the current target's instructions
// enabled, so the kernels have to stay between the two.
HWY_BEFORE_NAMESPACE();
namespace PhaseTurnLoops
{
namespace HWY_NAMESPACE
{
    namespace hn = hwy::HWY_NAMESPACE;

    void FilterBands (const float* const* signals, int count, const float* b0, const float* a1, const float* a2, float* state1, float* state2, float* sums)
    {
        // The cap keeps a vector from spanning more than the 16 bands, and as lane counts are
        // powers of two the groups divide them evenly: with 4 lanes, v takes 0, 4, 8 and 12.
        const hn::CappedTag<float, bandLanes> d;
        const auto lanes = static_cast<int> (hn::Lanes (d));

        // One group of lanes at a time, its states and sums in registers; the
        // four signals' recursions are independent and run interleaved.
        for (int v = 0; v < bandLanes; v += lanes)
        {
            const auto c0 = hn::LoadU (d, b0 + v);
            const auto c1 = hn::LoadU (d, a1 + v);
            const auto c2 = hn::LoadU (d, a2 + v);
            hn::Vec<decltype (d)> s1[numSignals], s2[numSignals], y[numSignals], sum[numSums];

            for (int s = 0; s < numSignals; ++s)
            {
                // Each signal owns a row of bandLanes states, so signal s, band v sits at s *
                // bandLanes + v.
                s1[s] = hn::LoadU (d, state1 + s * bandLanes + v);
                s2[s] = hn::LoadU (d, state2 + s * bandLanes + v);
            }

            for (int s = 0; s < numSums; ++s)
                sum[s] = hn::LoadU (d, sums + s * bandLanes + v);

            for (int k = 0; k < count; ++k)
            {
                for (int s = 0; s < numSignals; ++s)
                {
                    // x is already b0 times the input. With b1 = 0 and b2 = -b0 the section
                    // reduces to y = x + s1, s1 = s2 - a1 * y, s2 = -(a2 * y + x), so s1 must be
                    // updated before s2 is overwritten.
                    const auto x = hn::Mul (c0, hn::Set (d, signals[s][k]));
                    y[s] = hn::Add (x, s1[s]);
                    s1[s] = hn::NegMulAdd (c1, y[s], s2[s]);
                    s2[s] = hn::Neg (hn::MulAdd (c2, y[s], x));
                }

                // Accumulates onto what was loaded, so the sums run across calls until the caller
                // scales or clears them. Each turned channel is paired with the plain opposite
                // one, as only one channel is turned at a time.
                sum[0] = hn::MulAdd (y[0], y[0], sum[0]);
                sum[1] = hn::MulAdd (y[1], y[1], sum[1]);
                sum[2] = hn::MulAdd (y[0], y[1], sum[2]);
                sum[3] = hn::MulAdd (y[2], y[2], sum[3]);
                sum[4] = hn::MulAdd (y[2], y[1], sum[4]);
                sum[5] = hn::MulAdd (y[3], y[3], sum[5]);
                sum[6] = hn::MulAdd (y[3], y[0], sum[6]);
            }

            for (int s = 0; s < numSignals; ++s)
            {
                hn::StoreU (s1[s], d, state1 + s * bandLanes + v);
                hn::StoreU (s2[s], d, state2 + s * bandLanes + v);
            }

            for (int s = 0; s < numSums; ++s)
                hn::StoreU (sum[s], d, sums + s * bandLanes + v);
        }
    }

    void BandCorrelations (const float* sums, float scale, float floor, float* plain, float* leftTurned, float* rightTurned, float* hasSignal)
    {
        const hn::CappedTag<float, bandLanes> d;
        const auto lanes = static_cast<int> (hn::Lanes (d));
        // The scale cancels in the ratio and matters only for the comparison with the floor.
        const auto k = hn::Set (d, scale);
        const auto limit = hn::Set (d, floor);
        const auto one = hn::Set (d, 1.0f);

        const auto correlation = [&] (auto a, auto b, auto ab, auto& carries)
        {
            const auto root = hn::Sqrt (hn::Mul (a, b));
            carries = hn::Gt (root, limit);
            // The division runs in every lane, even where root is 0; the mask then replaces those
            // results by 0. With energies 4 and 1 and a cross sum of 1, root is 2 and the
            // correlation 0.5.
            return hn::IfThenElseZero (carries, hn::Min (one, hn::Max (hn::Neg (one), hn::Div (ab, root))));
        };

        for (int v = 0; v < bandLanes; v += lanes)
        {
            const auto sum = [&] (int index)
            { return hn::Mul (k, hn::LoadU (d, sums + index * bandLanes + v)); };
            const auto ll = sum (0), rr = sum (1);
            // This comparison merely gives both variables the mask type; correlation overwrites
            // them. Only the plain pair's mask is kept, for hasSignal below.
            auto carries = hn::Gt (ll, ll), unused = carries;
            hn::StoreU (correlation (ll, rr, sum (2), carries), d, plain + v);
            hn::StoreU (correlation (sum (3), rr, sum (4), unused), d, leftTurned + v);
            hn::StoreU (correlation (ll, sum (5), sum (6), unused), d, rightTurned + v);
            hn::StoreU (hn::IfThenElseZero (carries, one), d, hasSignal + v);
        }
    }

    void GroupSums (const float* x, int n, float firstPosition, float* sum, float* moment)
    {
        const hn::ScalableTag<float> d;
        const auto lanes = static_cast<int> (hn::Lanes (d));
        // Lanes start at firstPosition, firstPosition + 1 and so on, letting a group split over
        // two calls add up to the same moment. For x = {1, 2} from position 3 the sum is 3 and the
        // moment 3 * 1 + 4 * 2 = 11.
        auto position = hn::Add (hn::Iota (d, 0.0f), hn::Set (d, firstPosition));
        const auto step = hn::Set (d, static_cast<float> (lanes));
        auto s = hn::Zero (d), m = hn::Zero (d);
        int j = 0;

        for (; j + lanes <= n; j += lanes)
        {
            const auto v = hn::LoadU (d, x + j);
            s = hn::Add (s, v);
            m = hn::MulAdd (position, v, m);
            position = hn::Add (position, step);
        }

        auto scalarSum = hn::GetLane (hn::SumOfLanes (d, s));
        auto scalarMoment = hn::GetLane (hn::SumOfLanes (d, m));

        // Handles the remaining values, fewer than one vector; j carries on from the vector loop,
        // so positions stay continuous. With n = 0 both results are 0.
        for (; j < n; ++j)
        {
            scalarSum += x[j];
            scalarMoment += (firstPosition + static_cast<float> (j)) * x[j];
        }

        *sum = scalarSum;
        *moment = scalarMoment;
    }
} // namespace HWY_NAMESPACE
} // namespace PhaseTurnLoops
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace PhaseTurnLoops
{
// Each export builds the table of one kernel's per-target versions, from which the wrappers below
// choose at run time.
HWY_EXPORT (FilterBands);
HWY_EXPORT (GroupSums);
HWY_EXPORT (BandCorrelations);

void bandCorrelations (const float* sums, float scale, float floor, float* plain, float* leftTurned, float* rightTurned, float* hasSignal) noexcept
{
    HWY_DYNAMIC_DISPATCH (BandCorrelations)
    (sums, scale, floor, plain, leftTurned, rightTurned, hasSignal);
}

void filterBands (const float* const* signals, int count, const float* b0, const float* a1, const float* a2, float* state1, float* state2, float* sums) noexcept
{
    HWY_DYNAMIC_DISPATCH (FilterBands)
    (signals, count, b0, a1, a2, state1, state2, sums);
}

void groupSums (const float* x, int n, float firstPosition, float& sum, float& moment) noexcept
{
    HWY_DYNAMIC_DISPATCH (GroupSums)
    (x, n, firstPosition, &sum, &moment);
}
} // namespace PhaseTurnLoops
#endif
