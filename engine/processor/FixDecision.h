#pragma once

#include "engine/meter/Lirandex.h"

/** The decision of the low-band fix: the mean input correlation of the bands
    from 20 to 500 Hz, and the switch with threshold, release margin and hold.
    Pure functions of their arguments; real-time safe. */
class FixDecision
{
public:
    static constexpr float lowestBandHz = 20.0f;
    static constexpr float highestBandHz = 500.0f;
    static constexpr float releaseMargin = 0.1f;

    /** Mean correlation of the snapshot's bands whose centre lies in
        20..500 Hz (ends included). A band that has not filled its window
        counts as +1 when treatUnfilledAsCorrelated is set; a filled band
        without signal (under the meter's floor) is not counted; with no band
        counted the mean is 1. */
    static float lowBandMean (const Lirandex::Snapshot& snapshot, bool treatUnfilledAsCorrelated) noexcept;

    /** Advances the switch by one block: below the threshold the fix is on and
        its hold restarts; at or above threshold + 0.1 the hold runs down by
        the block's duration and, once used up, the fix switches off; in
        between nothing changes. */
    static void update (bool& fixActive,
                        float& holdRemainingSec,
                        float mean,
                        float threshold,
                        float holdSec,
                        float blockSec) noexcept;
};
