#include "engine/crossover/LinearPhaseCrossover.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
constexpr int maxSeriesTerms = 25;
constexpr double seriesTolerance = 1.0e-15;
} // namespace

void LinearPhaseCrossover::prepare (double newSampleRate, int maximumBlockSize)
{
    // A host that announces no block size still gets one-sample pieces rather
    // than convolution engines built for empty blocks.
    const auto blockSize = juce::jmax (1, maximumBlockSize);

    sampleRate = newSampleRate;

    for (auto& buffer : splitBuffers)
    {
        if (buffer.getNumChannels() != 1 || buffer.getNumSamples() != blockSize)
        {
            buffer.setSize (1, blockSize);
            buffer.clear();
        }
    }

    prepared = true;

    // The pair is queued before the convolutions are prepared: their prepare
    // runs every queued load at once, so they start on this pair instead of
    // their built-in pass-through, which would otherwise sound undelayed and
    // doubled (low + high) until the loader thread had caught up.
    loadIR (crossoverHz);

    const juce::dsp::ProcessSpec spec {sampleRate, static_cast<juce::uint32> (blockSize), 1};

    lowLeftConvolution.prepare (spec);
    lowRightConvolution.prepare (spec);
    highLeftConvolution.prepare (spec);
    highRightConvolution.prepare (spec);
}

void LinearPhaseCrossover::loadIR (float frequencyHz)
{
    const auto low = designLowPass (frequencyHz, sampleRate);
    const auto high = highPassFrom (low);

    juce::AudioBuffer<float> lowResponse (1, numTaps);
    juce::AudioBuffer<float> highResponse (1, numTaps);
    lowResponse.copyFrom (0, 0, low.data(), numTaps);
    highResponse.copyFrom (0, 0, high.data(), numTaps);

    // No trimming keeps the centre tap (the latency) in place; no normalising
    // keeps low + high equal to the delayed unit impulse. The response's own
    // rate is the processing rate, so the framework neither resamples nor
    // rescales it.
    const auto load = [this] (juce::dsp::Convolution& convolution, const juce::AudioBuffer<float>& response)
    {
        juce::AudioBuffer<float> copy (response);
        convolution.loadImpulseResponse (std::move (copy),
                                         sampleRate,
                                         juce::dsp::Convolution::Stereo::no,
                                         juce::dsp::Convolution::Trim::no,
                                         juce::dsp::Convolution::Normalise::no);
    };

    load (lowLeftConvolution, lowResponse);
    load (lowRightConvolution, lowResponse);
    load (highLeftConvolution, highResponse);
    load (highRightConvolution, highResponse);
}

void LinearPhaseCrossover::split (const float* left,
                                  const float* right,
                                  int numSamples,
                                  float* lowLeft,
                                  float* lowRight,
                                  float* highLeft,
                                  float* highRight)
{
    if (numSamples <= 0 || ! prepared)
        return;

    // The convolutions were prepared for this block size too and must not be
    // handed longer blocks, so a longer block is filtered in pieces; the
    // convolutions' state carries over from piece to piece.
    const auto pieceSize = splitBuffers[0].getNumSamples();

    if (pieceSize <= 0)
        return;

    for (int start = 0; start < numSamples; start += pieceSize)
    {
        const auto pieceLength = juce::jmin (pieceSize, numSamples - start);

        splitBuffers[0].copyFrom (0, 0, left + start, pieceLength);
        splitBuffers[1].copyFrom (0, 0, right + start, pieceLength);

        const auto filter = [this, pieceLength] (size_t bufferIndex, size_t sourceIndex, juce::dsp::Convolution& convolution, float* destination)
        {
            auto& buffer = splitBuffers[bufferIndex];
            buffer.copyFrom (0, 0, splitBuffers[sourceIndex], 0, 0, pieceLength);

            auto block = juce::dsp::AudioBlock<float> (buffer).getSubBlock (0, static_cast<size_t> (pieceLength));
            juce::dsp::ProcessContextReplacing<float> context (block);
            convolution.process (context);

            juce::FloatVectorOperations::copy (destination, buffer.getReadPointer (0), pieceLength);
        };

        filter (2, 0, lowLeftConvolution, lowLeft + start);
        filter (3, 1, lowRightConvolution, lowRight + start);
        filter (4, 0, highLeftConvolution, highLeft + start);
        filter (5, 1, highRightConvolution, highRight + start);

        // With JUCE's own FFT a single NaN or infinity reaching a convolution
        // stays in a part of its spectrum buffers that is never cleared, and
        // every later block comes out NaN. The piece that carried it is
        // already lost, so the convolutions start afresh for the next one.
        if (! allFinite (pieceLength))
            resetConvolutions();
    }
}

bool LinearPhaseCrossover::allFinite (int numSamples) const noexcept
{
    // A float is NaN or infinite exactly when its exponent bits are all set;
    // counting those with integer operations lets the loop vectorise.
    constexpr std::uint32_t exponentMask = 0x7f800000u;
    std::uint32_t nonFinite = 0;

    for (size_t index = 2; index < splitBuffers.size(); ++index)
    {
        const auto* samples = splitBuffers[index].getReadPointer (0);

        for (int i = 0; i < numSamples; ++i)
        {
            std::uint32_t bits;
            std::memcpy (&bits, samples + i, sizeof (bits));
            nonFinite += (bits & exponentMask) == exponentMask ? 1u : 0u;
        }
    }

    return nonFinite == 0;
}

void LinearPhaseCrossover::resetConvolutions() noexcept
{
    lowLeftConvolution.reset();
    lowRightConvolution.reset();
    highLeftConvolution.reset();
    highRightConvolution.reset();
}

float LinearPhaseCrossover::designFrequency (float frequencyHz, double rate)
{
    const auto highest = static_cast<float> (highestDesignFraction * rate);

    // Written so that NaN also lands on the lowest frequency instead of
    // poisoning every tap.
    if (! (frequencyHz >= lowestDesignHz))
        return lowestDesignHz;

    return frequencyHz > highest ? highest : frequencyHz;
}

double LinearPhaseCrossover::kaiserWindow (int n)
{
    jassert (std::abs (n) <= latencySamples);

    const auto x = static_cast<double> (n) / latencySamples;
    const auto y = kaiserBeta * std::sqrt (1.0 - x * x) / 2.0;

    // Power series of the modified Bessel function I0 (2y).
    double sum = 1.0;
    double term = 1.0;

    for (int k = 1; k <= maxSeriesTerms; ++k)
    {
        const auto ratio = y / k;
        term *= ratio * ratio;
        sum += term;

        if (term < seriesTolerance * sum)
            break;
    }

    return sum / windowNormalisation;
}

LinearPhaseCrossover::Coefficients LinearPhaseCrossover::designLowPass (float frequencyHz, double rate)
{
    const auto cutoff = static_cast<double> (designFrequency (frequencyHz, rate)) / rate;
    constexpr auto pi = juce::MathConstants<double>::pi;

    Coefficients low {};

    for (int n = -latencySamples; n <= latencySamples; ++n)
    {
        const auto ideal = n == 0 ? 2.0 * cutoff
                                  : std::sin (2.0 * pi * cutoff * n) / (pi * n);
        low[static_cast<size_t> (n + latencySamples)] = static_cast<float> (ideal * kaiserWindow (n));
    }

    return low;
}

LinearPhaseCrossover::Coefficients LinearPhaseCrossover::highPassFrom (const Coefficients& lowPass)
{
    Coefficients high {};

    for (size_t i = 0; i < high.size(); ++i)
        high[i] = (i == static_cast<size_t> (latencySamples) ? 1.0f : 0.0f) - lowPass[i];

    return high;
}
