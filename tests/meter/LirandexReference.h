#pragma once

#include "engine/meter/Lirandex.h"

#include <juce_dsp/juce_dsp.h>

/** The meter's band analysis written the plain way, as the oracle for the
    interleaved loop of Lirandex: one band after the other, each channel copied
    and filtered in place by juce::dsp::IIR::Filter<double>, then the sums
    sample by sample.

    Requests, layouts, edges and the snapshot exchange are those of the wrapped
    `meter` (its band loop is never run), so comparing a LirandexReference with
    a Lirandex fed the same calls compares exactly the band loops. Used by the
    tests and the benchmarks only.
*/
class LirandexReference
{
public:
    explicit LirandexReference (bool treatUnfilledAsCorrelated = false)
        : meter (treatUnfilledAsCorrelated)
    {
    }

    void prepare (double sampleRate, int maximumBlockSize)
    {
        meter.prepare (sampleRate, maximumBlockSize);
        scratchLeft.setSize (1, juce::jmax (0, maximumBlockSize));
        scratchRight.setSize (1, juce::jmax (0, maximumBlockSize));
        resetAndDesignActiveBands();
    }

    void process (const juce::AudioBuffer<float>& buffer)
    {
        if (buffer.getNumChannels() < 2)
            return;

        const auto requestBefore = meter.appliedRequest;
        meter.takePendingRequests();

        // Request words carry serials, so a changed word means a layout was
        // applied and the meter has reset and redesigned its active bands.
        if (meter.appliedRequest != requestBefore)
            resetAndDesignActiveBands();

        const auto numSamples = buffer.getNumSamples();

        if (scratchLeft.getNumSamples() < numSamples)
        {
            scratchLeft.setSize (1, numSamples, false, true, true);
            scratchRight.setSize (1, numSamples, false, true, true);
        }

        for (int b = 0; b < meter.numBands; ++b)
        {
            auto& band = meter.bands[(size_t) b];
            auto& pair = filters[(size_t) b];

            filterInPlace (pair.left, scratchLeft, buffer.getReadPointer (0), numSamples);
            filterInPlace (pair.right, scratchRight, buffer.getReadPointer (1), numSamples);

            const auto* l = scratchLeft.getReadPointer (0);
            const auto* r = scratchRight.getReadPointer (0);

            for (int j = 0; j < numSamples; ++j)
            {
                band.sumLL += (float) (l[j] * l[j]);
                band.sumRR += (float) (r[j] * r[j]);
                band.sumLR += (float) (l[j] * r[j]);

                if (j == numSamples - 1)
                {
                    const auto d = std::sqrt (band.sumLL * band.sumRR);
                    band.correlation = d > 0.0001f ? juce::jlimit (-1.0f, 1.0f, band.sumLR / d) : 0.0f;
                    band.hasSignal = d > 0.0001f;
                }

                band.sampleCount += 1;

                if (band.sampleCount >= band.windowSamples)
                {
                    band.filled = true;
                    band.sumLL /= 2.0f;
                    band.sumRR /= 2.0f;
                    band.sumLR /= 2.0f;
                    band.sampleCount = band.windowSamples / 2;
                }
            }
        }

        meter.publishSnapshot();
    }

    Lirandex meter;

private:
    struct FilterPair
    {
        juce::dsp::IIR::Filter<double> left;
        juce::dsp::IIR::Filter<double> right;
    };

    static void filterInPlace (juce::dsp::IIR::Filter<double>& filter,
                               juce::AudioBuffer<double>& scratch,
                               const float* input,
                               int numSamples)
    {
        auto* data = scratch.getWritePointer (0);

        for (int j = 0; j < numSamples; ++j)
            data[j] = (double) input[j];

        // The framework's blocks refuse to be empty; an empty block only
        // snaps the state.
        if (numSamples > 0)
        {
            auto block = juce::dsp::AudioBlock<double> (scratch).getSubBlock (0, (size_t) numSamples);
            filter.process (juce::dsp::ProcessContextReplacing<double> (block));
        }

        filter.snapToZero();
    }

    void resetAndDesignActiveBands()
    {
        for (int b = 0; b < meter.numBands; ++b)
        {
            const auto fc = (double) meter.bands[(size_t) b].centreHz;
            auto design = fc >= meter.sampleRate * 0.5
                              ? juce::dsp::IIR::Coefficients<double> (0.0, 0.0, 0.0, 1.0, 0.0, 0.0)
                              : *juce::dsp::IIR::Coefficients<double>::makeBandPass (meter.sampleRate, fc, (double) meter.bandEdges (b).q);

            for (auto* filter : {&filters[(size_t) b].left, &filters[(size_t) b].right})
            {
                *filter->coefficients = design;
                filter->reset();
            }
        }
    }

    std::array<FilterPair, Lirandex::maxBands> filters;
    juce::AudioBuffer<double> scratchLeft {1, 0};
    juce::AudioBuffer<double> scratchRight {1, 0};
};
