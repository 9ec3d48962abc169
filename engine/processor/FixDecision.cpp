#include "engine/processor/FixDecision.h"

float FixDecision::lowBandMean (const Lirandex::Snapshot& snapshot, bool treatUnfilledAsCorrelated) noexcept
{
    float sum = 0.0f;
    int counted = 0;
    const auto numBands = juce::jlimit (0, Lirandex::maxBands, snapshot.numBands);

    for (int i = 0; i < numBands; ++i)
    {
        const auto index = static_cast<size_t> (i);
        const auto centre = snapshot.bandCentreHz[index];

        if (centre < lowestBandHz || centre > highestBandHz)
            continue;

        if (treatUnfilledAsCorrelated && ! snapshot.bandFilled[index])
        {
            sum += 1.0f;
        }
        else
        {
            // A band under the meter's floor reads 0 for want of signal, not
            // because left and right disagree; counting it would drag the
            // mean down on quiet or narrow-band material (a mono bass under a
            // quiet intro, a lone sine) and turn a mono low end out of phase.
            // It is left out: the mean is that of the bands carrying signal.
            if (! snapshot.bandHasSignal[index])
                continue;

            sum += snapshot.bandCorrelation[index];
        }

        ++counted;
    }

    return counted > 0 ? sum / static_cast<float> (counted) : 1.0f;
}

void FixDecision::update (bool& fixActive,
                          float& holdRemainingSec,
                          float mean,
                          float threshold,
                          float holdSec,
                          float blockSec) noexcept
{
    if (mean < threshold)
    {
        fixActive = true;
        holdRemainingSec = holdSec;
        return;
    }

    if (! fixActive || mean < threshold + releaseMargin)
        return;

    // The hold may go below zero; the fix switches off only in the next block
    // at the release level that finds it used up.
    if (holdRemainingSec > 0.0f)
        holdRemainingSec -= blockSec;
    else
        fixActive = false;
}
