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
                          float turnGain,
                          float threshold,
                          float holdSec,
                          float blockSec) noexcept
{
    if (! fixActive)
    {
        // A mean below the threshold says the channels disagree, not that this
        // turn is the cure: it may as well be a wide mix over a mono bass, which
        // the turn would take out of phase.
        if (mean < threshold && turnGain > engageGain)
        {
            fixActive = true;
            holdRemainingSec = holdSec;
        }

        return;
    }

    // Once on, the turn need only keep helping; the gap between engageGain
    // and 0 keeps material on the edge from switching it block by block.
    const auto atReleaseLevel = turnGain <= 0.0f || mean >= threshold + releaseMargin;

    if (! atReleaseLevel)
    {
        if (mean < threshold)
            holdRemainingSec = holdSec;

        return;
    }

    // The hold may go below zero; the fix switches off only in the next block
    // at the release level that finds it used up.
    if (holdRemainingSec > 0.0f)
        holdRemainingSec -= blockSec;
    else
        fixActive = false;
}
