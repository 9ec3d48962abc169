#pragma once

#include "engine/processor/FixDecision.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** The mean correlation of left and right in the third-octave bands from 20 to
    500 Hz, measured with the plug-in's own meter, `Lirandex`: the 15 bands that
    the fix decides on. Any thread; allocates.

    The meter runs in 512-sample blocks with the plug-in's default averaging
    window (650 ms, that is sampleRate x 650 / 2500 samples). Every block after
    all 15 bands have filled their window contributes the mean of their
    correlations; the result is the average of those means.
*/
class LowBandCorrelation
{
public:
    struct Result
    {
        double meanCorrelation = 0.0; // -1..+1
        int numBands = 0;             // bands counted, 15 at third-octave resolution
        int numBlocks = 0;            // blocks that contributed
    };

    /** Measures samples [start, start + length) of channels 0 (left) and 1 (right). */
    static Result measure (const juce::AudioBuffer<float>& signal, double sampleRate, int start, int length);

    static constexpr float lowestHz = FixDecision::lowestBandHz;
    static constexpr float highestHz = FixDecision::highestBandHz;
};
