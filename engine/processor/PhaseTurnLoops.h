#pragma once

/** The phase-turn probe's inner loops on the widest vector unit the processor
    offers, chosen once at run time. Allocation-free, lock-free. */
namespace PhaseTurnLoops
{
/** Bands run side by side, one lane each; arrays of lanes hold this many. */
constexpr int bandLanes = 16;

/** The signals the bands filter, in this order: plain left, plain right,
    turned left, turned right. */
constexpr int numSignals = 4;

/** The sums each band keeps, in this order, one array of bandLanes each:
    plain LL, RR, LR; left turned TT, T.R; right turned TT, T.L. */
constexpr int numSums = 7;

/** Takes count samples of each of the four signals through every band's
    band-pass section (b1 = 0, b2 = -b0; transposed direct form II, states
    state1 and state2, numSignals x bandLanes each) and adds the products of
    the filtered signals into sums (numSums x bandLanes). */
void filterBands (const float* const* signals,
                  int count,
                  const float* b0,
                  const float* a1,
                  const float* a2,
                  float* state1,
                  float* state2,
                  float* sums) noexcept;

/** Each band's three correlations from its sums (scaled by `scale`), as the
    meter takes them: 0 where the root of the energy product is at or below
    `floor`, else the ratio limited to -1..+1. hasSignal is 1 where the plain
    product's root lies above the floor, else 0. Each output holds bandLanes. */
void bandCorrelations (const float* sums, float scale, float floor, float* plain, float* leftTurned, float* rightTurned, float* hasSignal) noexcept;

/** The sum of x[0..n) and the sum of (firstPosition + j) * x[j]. */
void groupSums (const float* x, int n, float firstPosition, float& sum, float& moment) noexcept;
} // namespace PhaseTurnLoops
