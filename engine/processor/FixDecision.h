#pragma once

#include "engine/meter/Lirandex.h"

/** The decision of the low-band fix: the mean input correlation of the bands
    from 20 to 500 Hz, and the switch with threshold, release margin and hold,
    which engages only where the fix's phase turn brings the channels
    together. Pure functions of their arguments; real-time safe. */
class FixDecision
{
public:
    static constexpr float lowestBandHz = 20.0f;
    static constexpr float highestBandHz = 500.0f;
    static constexpr float releaseMargin = 0.1f;
    /** How far the turn must raise the low-band mean (as PhaseTurnProbe
        measures it) before the fix switches on. Material the turn does not
        help (uncorrelated, or correlated in phase) reads a gain of at most
        about 0.02 above zero once the window has filled, from the
        estimate's own scatter; material the fix is built for reads 0.3 and
        more. */
    static constexpr float engageGain = 0.05f;

    /** Mean correlation of the snapshot's bands whose centre lies in
        20..500 Hz (ends included). A band that has not filled its window
        counts as +1 when treatUnfilledAsCorrelated is set; a filled band
        without signal (under the meter's floor) is not counted; with no band
        counted the mean is 1. */
    static float lowBandMean (const Lirandex::Snapshot& snapshot, bool treatUnfilledAsCorrelated) noexcept;

    /** Advances the switch by one block. `turnGain` is how much turning the
        chosen channel would raise the mean. Off, the fix switches on (with a
        full hold) when the mean is below the threshold and the turn gains more
        than engageGain. On, a block whose turn gains nothing (0 or less)
        counts as a block at the release level, as does a mean at or above
        threshold + 0.1: the hold runs down by the block's duration and, once
        used up, the fix switches off. Otherwise a mean below the threshold
        restarts the hold, and in between nothing changes. */
    static void update (bool& fixActive,
                        float& holdRemainingSec,
                        float mean,
                        float turnGain,
                        float threshold,
                        float holdSec,
                        float blockSec) noexcept;
};
