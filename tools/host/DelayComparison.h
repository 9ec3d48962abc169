#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Compares a processed channel with the channel it came from, as a host sees
    a plug-in from outside: by how much it is delayed, and how far it then is
    from a plain delayed copy. Any thread; allocates nothing.
*/
class DelayComparison
{
public:
    struct Result
    {
        double maxAbsError = 0.0;  // largest |processed[n + delay] - source[n]|
        double levelRatioDb = 0.0; // RMS of the processed part over RMS of the source part
        double correlation = 0.0;  // normalised correlation of the two parts
        double processedRms = 0.0;
        bool finite = true; // no NaN or infinity in the processed part
    };

    /** The lag, 0..maxDelay, at which processed best matches source (largest
        normalised cross-correlation), over source samples [start, start + length). */
    static int findDelay (const float* source, const float* processed, int processedLength, int start, int length, int maxDelay);

    /** Compares processed[n + delay] with source[n] for n in [start, start + length);
        processed must hold start + length + delay samples. */
    static Result compare (const float* source, const float* processed, int start, int length, int delay);
};
