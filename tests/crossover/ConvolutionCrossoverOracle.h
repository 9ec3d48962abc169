#pragma once

#include "engine/crossover/LinearPhaseCrossover.h"
#include "tests/support/CrossoverHighPass.h"

#include <juce_dsp/juce_dsp.h>

/** The crossover as the framework's convolution builds it: four mono
    juce::dsp::Convolution objects (low and high of each channel) loaded with
    the designed pair, untrimmed, unnormalised and at the processing rate.
    The reference the crossover's own engine is measured against. A retune is
    taken over on the convolutions' loader threads, each in its own time. */
class ConvolutionCrossoverOracle
{
public:
    void prepare (double rate, int maximumBlockSize, float frequencyHz)
    {
        sampleRate = rate;
        blockSize = juce::jmax (1, maximumBlockSize);

        for (auto& buffer : work)
            buffer.setSize (1, blockSize);

        // Queued before prepare, whose pass runs every queued load: the pair is
        // in use from the first block.
        loadIR (frequencyHz);

        for (auto& convolution : convolutions)
            convolution.prepare ({sampleRate, static_cast<juce::uint32> (blockSize), 1});
    }

    void loadIR (float frequencyHz)
    {
        const auto low = LinearPhaseCrossover::designLowPass (frequencyHz, sampleRate);
        const auto high = highPassFrom (low);

        for (size_t i = 0; i < convolutions.size(); ++i)
        {
            const auto& taps = i < 2 ? low : high;
            juce::AudioBuffer<float> response (1, LinearPhaseCrossover::numTaps);
            response.copyFrom (0, 0, taps.data(), LinearPhaseCrossover::numTaps);
            convolutions[i].loadImpulseResponse (std::move (response),
                                                 sampleRate,
                                                 juce::dsp::Convolution::Stereo::no,
                                                 juce::dsp::Convolution::Trim::no,
                                                 juce::dsp::Convolution::Normalise::no);
        }
    }

    /** Same contract as LinearPhaseCrossover::split. */
    void split (const float* left, const float* right, int numSamples, float* lowLeft, float* lowRight, float* highLeft, float* highRight)
    {
        const float* inputs[] = {left, right, left, right};
        float* outputs[] = {lowLeft, lowRight, highLeft, highRight};

        for (int start = 0; start < numSamples; start += blockSize)
        {
            const auto length = juce::jmin (blockSize, numSamples - start);

            for (size_t i = 0; i < convolutions.size(); ++i)
            {
                work[i].copyFrom (0, 0, inputs[i] + start, length);
                auto block = juce::dsp::AudioBlock<float> (work[i]).getSubBlock (0, static_cast<size_t> (length));
                convolutions[i].process (juce::dsp::ProcessContextReplacing<float> (block));
                juce::FloatVectorOperations::copy (outputs[i] + start, work[i].getReadPointer (0), length);
            }
        }
    }

private:
    double sampleRate = 44100.0;
    int blockSize = 1;
    std::array<juce::dsp::Convolution, 4> convolutions; // left low, right low, left high, right high
    std::array<juce::AudioBuffer<float>, 4> work;
};
