#include "engine/processor/PhaseTurnProbe.h"

#include "engine/meter/Lirandex.h"
#include "engine/processor/FixDecision.h"

#include <cmath>
#include <cstring>

namespace
{
/** The third-octave layout's index of the first band the decision reads. */
int firstProbeBand (const Lirandex::Layout& layout)
{
    int first = 0;

    while (first < layout.numBands && layout.centres[first] < FixDecision::lowestBandHz)
        ++first;

    return first;
}
} // namespace

void PhaseTurnProbe::prepare (double sampleRate)
{
    rate = std::isfinite (sampleRate) && sampleRate > 0.0 ? sampleRate : 44100.0;
    decimation = juce::jmax (1, static_cast<int> (rate / targetRate));
    decimatedRate = rate / decimation;
    windowSamples = juce::jmax (1, inputWindowSamples / decimation);

    const auto layout = Lirandex::layout (1);
    const auto first = firstProbeBand (layout);
    b0.fill (0.0f);
    a1.fill (0.0f);
    a2.fill (0.0f);

    for (int b = 0; b < numProbeBands && first + b < layout.numBands; ++b)
    {
        const auto fc = static_cast<double> (layout.centres[first + b]);

        // A band at or above half the rate stays silent.
        if (fc >= decimatedRate * 0.5)
            continue;

        // The meter's own band placement at the input rate, so the probe's
        // bands are as wide as the input meter's; the framework's design,
        // already normalised (a0 = 1), b1 = 0, b2 = -b0.
        const auto quality = Lirandex::edgesOf (layout, first + b, static_cast<float> (rate)).q;
        const auto design = juce::dsp::IIR::ArrayCoefficients<double>::makeBandPass (decimatedRate, fc, static_cast<double> (quality));
        const auto lane = static_cast<size_t> (b);
        b0[lane] = static_cast<float> (design[0]);
        a1[lane] = static_cast<float> (design[4]);
        a2[lane] = static_cast<float> (design[5]);
    }

    // Designed afresh for the new rate by the next follow.
    tapsCrossoverHz = -1.0f;
    allPassHz = -1.0f;
    allPassQuality = -1.0f;
    halfTaps = LinearPhaseCrossover::latencySamples / decimation;
    numTaps = 2 * halfTaps + 1;
    taps.fill (0.0f);

    clearState();
    sampleCount = 0;
    filled = false;
    reading = {};
}

void PhaseTurnProbe::clearState() noexcept
{
    for (auto& channel : channels)
    {
        channel.groupSum = channel.groupMoment = channel.previousMoment = 0.0f;
        channel.input.fill (0.0f);
        channel.allPass.reset();
    }

    groupPosition = 0;
    chunkFill = 0;

    state1.fill (0.0f);
    state2.fill (0.0f);
    sums.fill (0.0f);
}

void PhaseTurnProbe::follow (float crossoverHz, const ModulatedAllPass::Design& allPass) noexcept
{
    if (crossoverHz != tapsCrossoverHz)
        designTaps (crossoverHz);

    if (allPass.frequency != allPassHz || allPass.quality != allPassQuality)
    {
        allPassHz = allPass.frequency;
        allPassQuality = allPass.quality;
        const auto design = ModulatedAllPass::makeDesign (decimatedRate, allPass.frequency, allPass.quality);

        for (auto& channel : channels)
            channel.allPass.setDesign (design);
    }
}

void PhaseTurnProbe::designTaps (float crossoverHz) noexcept
{
    tapsCrossoverHz = crossoverHz;

    // Every decimation-th tap of the crossover's own low-pass, centred on its
    // middle tap and scaled by the decimation so that its gain stays: the
    // same linear-phase response below half the decimated rate, since the
    // crossover's response is negligible above that.
    const auto full = LinearPhaseCrossover::designLowPass (crossoverHz, rate);

    for (int j = -halfTaps; j <= halfTaps; ++j)
        taps[static_cast<size_t> (j + halfTaps)] = static_cast<float> (decimation) * full[static_cast<size_t> (LinearPhaseCrossover::latencySamples + j * decimation)];
}

void PhaseTurnProbe::takeWindow() noexcept
{
    if (pendingWindowSamples.load (std::memory_order_relaxed) == -1)
        return;

    const auto window = pendingWindowSamples.exchange (-1);

    if (window > 0)
    {
        inputWindowSamples = window;
        windowSamples = juce::jmax (1, window / decimation);
    }
}

void PhaseTurnProbe::process (const float* left, const float* right, int numSamples) noexcept
{
    takeWindow();

    auto& l = channels[0];
    auto& r = channels[1];
    const auto normalisation = 1.0f / static_cast<float> (decimation * decimation);

    for (int i = 0; i < numSamples;)
    {
        // The triangular kernel over the last two groups weighs the newer
        // group's samples D - k and the older one's k (k = position in its
        // group): D times the group's sum minus its moment, plus the older
        // group's moment.
        const auto n = juce::jmin (decimation - groupPosition, numSamples - i);
        const auto first = static_cast<float> (groupPosition);
        float sum = 0.0f, moment = 0.0f;
        PhaseTurnLoops::groupSums (left + i, n, first, sum, moment);
        l.groupSum += sum;
        l.groupMoment += moment;
        PhaseTurnLoops::groupSums (right + i, n, first, sum, moment);
        r.groupSum += sum;
        r.groupMoment += moment;
        groupPosition += n;
        i += n;

        if (groupPosition < decimation)
            continue;

        groupPosition = 0;
        const auto at = static_cast<size_t> (numTaps - 1 + chunkFill);

        for (auto* channel : {&l, &r})
        {
            channel->input[at] = (static_cast<float> (decimation) * channel->groupSum - channel->groupMoment + channel->previousMoment) * normalisation;
            channel->previousMoment = channel->groupMoment;
            channel->groupSum = channel->groupMoment = 0.0f;
        }

        if (++chunkFill == chunkSamples)
            runChunk (chunkFill);
    }

    if (chunkFill > 0)
        runChunk (chunkFill);

    updateReading();
}

void PhaseTurnProbe::modelChannel (ChannelModel& channel, int count) noexcept
{
    const auto* newest = channel.input.data() + numTaps - 1;
    DirectFirKernel::filter (newest, taps.data(), numTaps, channel.low.data(), count);

    for (int k = 0; k < count; ++k)
    {
        const auto index = static_cast<size_t> (k);
        // The plain signal is the input delayed as the low-pass delays it.
        channel.plain[index] = newest[k - halfTaps];
        channel.turned[index] = channel.plain[index] - channel.low[index]; // the high band
    }

    channel.allPass.process (channel.low.data(), count);

    for (int k = 0; k < count; ++k)
        channel.turned[static_cast<size_t> (k)] += channel.low[static_cast<size_t> (k)];

    // The newest numTaps - 1 samples become the history of the next chunk.
    std::memmove (channel.input.data(), channel.input.data() + count, static_cast<size_t> (numTaps - 1) * sizeof (float));
}

void PhaseTurnProbe::runChunk (int count) noexcept
{
    chunkFill = 0;

    for (auto& channel : channels)
        modelChannel (channel, count);

    // The window counts as the meter's does: when it completes, every sum is
    // halved and the count restarts at half a window.
    for (int k = 0; k < count;)
    {
        const auto segment = juce::jmin (count - k, juce::jmax (1, windowSamples - sampleCount));
        filterBands (k, segment);
        k += segment;
        sampleCount += segment;

        if (sampleCount >= windowSamples)
        {
            filled = true;
            sampleCount = windowSamples / 2;

            for (auto& sum : sums)
                sum *= 0.5f;
        }
    }
}

void PhaseTurnProbe::filterBands (int from, int count) noexcept
{
    const float* signals[] = {channels[0].plain.data() + from, channels[1].plain.data() + from, channels[0].turned.data() + from, channels[1].turned.data() + from};
    PhaseTurnLoops::filterBands (signals, count, b0.data(), a1.data(), a2.data(), state1.data(), state2.data(), sums.data());
}

void PhaseTurnProbe::updateReading() noexcept
{
    // A NaN or infinite input sample would stay in the filters and sums for
    // good; the probe then starts afresh, its window count carrying on.
    if (! std::isfinite (sumOf (plainLL, 0) + sumOf (plainRR, 0) + sumOf (leftTurnedTT, 0) + sumOf (rightTurnedTT, 0) + channels[0].previousMoment + channels[1].previousMoment))
        clearState();

    // Until the window fills, every band counts +1, as the decision reads
    // the meter's unfilled bands.
    if (! filled)
    {
        reading = {};
        return;
    }

    // The decimated sums hold one sample in `decimation`: scaled back, they
    // meet the meter's signal floor at the same level of signal.
    Lanes plain, left, right, hasSignal;
    PhaseTurnLoops::bandCorrelations (sums.data(), static_cast<float> (decimation), Lirandex::correlationFloor, plain.data(), left.data(), right.data(), hasSignal.data());

    float plainSum = 0.0f, leftSum = 0.0f, rightSum = 0.0f;
    int counted = 0;

    for (size_t b = 0; b < numProbeBands; ++b)
    {
        if (hasSignal[b] != 0.0f)
        {
            plainSum += plain[b];
            leftSum += left[b];
            rightSum += right[b];
            ++counted;
        }
    }

    if (counted == 0)
    {
        reading = {};
        return;
    }

    const auto n = static_cast<float> (counted);
    reading.plainMean = plainSum / n;
    reading.leftTurnedMean = leftSum / n;
    reading.rightTurnedMean = rightSum / n;
}
