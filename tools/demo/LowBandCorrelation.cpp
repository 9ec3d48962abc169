/*
 * Plays a stretch of a signal through a fresh meter block by block and averages what the meter
 * reads. Each block whose bands in the range are all filled gives one mean over those bands, and
 * the result is the mean of these block means. A new meter per call keeps measurements independent
 * of each other.
 */
#include "tools/demo/LowBandCorrelation.h"

#include "engine/meter/Lirandex.h"

LowBandCorrelation::Result LowBandCorrelation::measure (const juce::AudioBuffer<float>& signal, double sampleRate, int start, int length)
{
    constexpr int blockSize = 512;
    constexpr double averagingMs = 650.0;

    Lirandex meter (false);
    meter.prepare (sampleRate, blockSize);
    // At 48000 Hz this is 48000 x 650 / 2500 = 12480; the lower bound keeps the window at one
    // sample or more.
    meter.pendingWindowSamples.store (juce::jmax (1, (int) (sampleRate * averagingMs / 2500.0)));

    Result result;
    double sumOfMeans = 0.0;
    juce::AudioBuffer<float> block (2, blockSize);
    const auto end = juce::jmin (signal.getNumSamples(), start + length);

    for (int position = juce::jmax (0, start); position < end; position += blockSize)
    {
        const auto numSamples = juce::jmin (blockSize, end - position);
        // The last block may be shorter: 1000 samples run as 512 and 488. The final argument keeps
        // the existing allocation when the block shrinks.
        block.setSize (2, numSamples, false, false, true);

        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, signal, juce::jmin (channel, signal.getNumChannels() - 1), position, numSamples);

        meter.process (block);
        const auto& snapshot = meter.latestSnapshot();

        double sum = 0.0;
        int counted = 0;
        bool allFilled = true;

        for (int band = 0; band < snapshot.numBands; ++band)
        {
            if (snapshot.bandCentreHz[(size_t) band] < lowestHz || snapshot.bandCentreHz[(size_t) band] > highestHz)
                continue;

            // A single unfilled band keeps the whole block out of the average.
            allFilled = allFilled && snapshot.bandFilled[(size_t) band];
            sum += snapshot.bandCorrelation[(size_t) band];
            ++counted;
        }

        if (counted > 0 && allFilled)
        {
            sumOfMeans += sum / counted;
            result.numBands = counted;
            ++result.numBlocks;
        }
    }

    // If no block qualified, the correlation stays at 0.0, and numBlocks = 0 tells this apart from
    // a measured zero.
    if (result.numBlocks > 0)
        result.meanCorrelation = sumOfMeans / result.numBlocks;

    return result;
}
