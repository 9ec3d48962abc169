/*
 * Measures, per channel, how much low-band energy the output has that the delayed input does not
 * explain. Two filters with the same settings but separate states run side by side, one over the
 * input and one over the sample-by-sample difference, and their energies over the measured stretch
 * become a ratio in dB. Subtracting before squaring makes a pure phase change visible, even if the
 * level stays the same.
 */
#include "tools/demo/LowBandDifference.h"

#include <juce_dsp/juce_dsp.h>

namespace
{
/** 20..500 Hz: two Butterworth high-pass and two low-pass biquads in series. */
class LowBandFilter
{
public:
    explicit LowBandFilter (double sampleRate)
    {
        const auto highPass = juce::dsp::IIR::Coefficients<double>::makeHighPass (sampleRate, 20.0);
        const auto lowPass = juce::dsp::IIR::Coefficients<double>::makeLowPass (sampleRate, 500.0);
        // Stages of a kind share one coefficient object, but each filter keeps its own state, so
        // the two in series act as a steeper filter.
        stages[0].coefficients = highPass;
        stages[1].coefficients = highPass;
        stages[2].coefficients = lowPass;
        stages[3].coefficients = lowPass;
    }

    double process (double sample)
    {
        for (auto& stage : stages)
            sample = stage.processSample (sample);

        return sample;
    }

private:
    juce::dsp::IIR::Filter<double> stages[4];
};

double ratioDb (double numerator, double denominator)
{
    if (numerator <= 0.0 || denominator <= 0.0)
        return numerator <= 0.0 ? LowBandDifference::floorDb : 0.0;

    return juce::jmax (LowBandDifference::floorDb, 10.0 * std::log10 (numerator / denominator));
}
} // namespace

LowBandDifference::Result LowBandDifference::measure (const juce::AudioBuffer<float>& input,
                                                      const juce::AudioBuffer<float>& output,
                                                      double sampleRate,
                                                      int latency,
                                                      int start,
                                                      int length)
{
    Result result;
    // The last limit keeps out[n + latency] inside the output: 1000 output samples at a latency of
    // 256 allow n up to 743.
    const auto end = juce::jmin (start + length, input.getNumSamples(), output.getNumSamples() - latency);

    for (int channel = 0; channel < 2; ++channel)
    {
        // A signal with one channel is read for both sides instead of indexing past its end.
        const auto* in = input.getReadPointer (juce::jmin (channel, input.getNumChannels() - 1));
        const auto* out = output.getReadPointer (juce::jmin (channel, output.getNumChannels() - 1));
        LowBandFilter inputBand (sampleRate), differenceBand (sampleRate);
        double inputEnergy = 0.0, differenceEnergy = 0.0;

        // The filters run from the first sample, so that their own start-up
        // has died away before the measured stretch.
        for (int n = 0; n < end; ++n)
        {
            const auto delayedInput = (double) in[n];
            const auto i = inputBand.process (delayedInput);
            const auto d = differenceBand.process ((double) out[n + latency] - delayedInput);

            if (n >= start)
            {
                inputEnergy += i * i;
                differenceEnergy += d * d;
            }
        }

        (channel == 0 ? result.leftDb : result.rightDb) = ratioDb (differenceEnergy, inputEnergy);
    }

    return result;
}
