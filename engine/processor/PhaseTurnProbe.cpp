#include "engine/processor/PhaseTurnProbe.h"

#include "engine/meter/Lirandex.h"
#include "engine/processor/FixDecision.h"

#include <cmath>

namespace
{
// The two sections of a fourth-order Butterworth low-pass.
constexpr double butterworthQ[] = {0.54119610014619698, 1.3065629648763766};

// As the meter places its outer edges: half a sixth-octave step beyond the end centres.
constexpr float edgeFactor = 1.0594631f;
constexpr float minQ = 0.2f;
constexpr float maxQ = 100.0f;

/** The third-octave layout's index of the first band the decision reads. */
int firstProbeBand (const Lirandex::Layout& layout)
{
    int first = 0;

    while (first < layout.numBands && layout.centres[first] < FixDecision::lowestBandHz)
        ++first;

    return first;
}

/** The meter's quality for band i of a layout: the edges between neighbours
    are their geometric means. */
float bandQuality (const Lirandex::Layout& layout, int i)
{
    const auto fc = layout.centres[i];
    const auto upper = i + 1 < layout.numBands ? std::sqrt (fc * layout.centres[i + 1]) : fc * edgeFactor;
    const auto lower = juce::jmax (1.0f, i > 0 ? std::sqrt (layout.centres[i - 1] * fc) : fc / edgeFactor);
    return juce::jlimit (minQ, maxQ, fc / (upper - lower));
}
} // namespace

void PhaseTurnProbe::Biquad::setCoefficients (const std::array<double, 6>& c) noexcept
{
    // The framework's array designs are already normalised (a0 = 1).
    b0 = c[0];
    b1 = c[1];
    b2 = c[2];
    a1 = c[4];
    a2 = c[5];
}

double PhaseTurnProbe::Biquad::process (double x) noexcept
{
    const auto y = x * b0 + s1;
    s1 = x * b1 - y * a1 + s2;
    s2 = x * b2 - y * a2;
    return y;
}

void PhaseTurnProbe::prepare (double sampleRate)
{
    rate = std::isfinite (sampleRate) && sampleRate > 0.0 ? sampleRate : 44100.0;
    decimation = juce::jmax (1, static_cast<int> (rate / targetRate));
    decimatedRate = rate / decimation;
    windowSamples = juce::jmax (1, inputWindowSamples / decimation);

    const auto cutoff = juce::jmin (antiAliasHz, 0.45 * rate);

    for (auto& channel : channels)
        for (size_t section = 0; section < channel.antiAlias.size(); ++section)
            channel.antiAlias[section].setCoefficients (juce::dsp::IIR::ArrayCoefficients<double>::makeLowPass (rate, cutoff, butterworthQ[section]));

    const auto layout = Lirandex::layout (1);
    const auto first = firstProbeBand (layout);

    for (int b = 0; b < numProbeBands; ++b)
    {
        const auto i = juce::jmin (first + b, layout.numBands - 1);
        const auto fc = static_cast<double> (layout.centres[i]);
        auto design = std::array<double, 6> {0.0, 0.0, 0.0, 1.0, 0.0, 0.0}; // silence at a rate too low for the band

        if (fc < decimatedRate * 0.5)
            design = juce::dsp::IIR::ArrayCoefficients<double>::makeBandPass (decimatedRate, fc, static_cast<double> (bandQuality (layout, i)));

        for (auto& filter : bands[static_cast<size_t> (b)].filters)
            filter.setCoefficients (design);
    }

    // Designed afresh for the new rate by the next follow.
    tapsCrossoverHz = -1.0f;
    allPassHz = -1.0f;
    allPassQuality = -1.0f;

    clearState();
    sampleCount = 0;
    filled = false;
    decimationPhase = 0;
    chunkFill = 0;
    reading = {};
}

void PhaseTurnProbe::clearState() noexcept
{
    for (auto& channel : channels)
    {
        for (auto& section : channel.antiAlias)
            section.s1 = section.s2 = 0.0;

        channel.history.fill (0.0f);
        channel.position = 0;
        channel.allPass.reset();
    }

    for (auto& band : bands)
    {
        for (auto& filter : band.filters)
            filter.s1 = filter.s2 = 0.0;

        band.plainLL = band.plainRR = band.plainLR = 0.0;
        band.turnedLL = band.turnedLR = band.turnedRR = band.turnedRL = 0.0;
    }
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
    halfTaps = LinearPhaseCrossover::latencySamples / decimation;

    for (int j = -halfTaps; j <= halfTaps; ++j)
        taps[static_cast<size_t> (j + halfTaps)] = static_cast<float> (decimation) * full[static_cast<size_t> (LinearPhaseCrossover::latencySamples + j * decimation)];

    const auto length = 2 * halfTaps + 1;

    for (auto& channel : channels)
        channel.position = channel.position % length;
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

    for (int i = 0; i < numSamples; ++i)
    {
        auto& l = channels[0].antiAlias;
        auto& r = channels[1].antiAlias;
        const auto filteredLeft = l[1].process (l[0].process (static_cast<double> (left[i])));
        const auto filteredRight = r[1].process (r[0].process (static_cast<double> (right[i])));

        if (++decimationPhase < decimation)
            continue;

        decimationPhase = 0;
        decimated[0][static_cast<size_t> (chunkFill)] = static_cast<float> (filteredLeft);
        decimated[1][static_cast<size_t> (chunkFill)] = static_cast<float> (filteredRight);

        if (++chunkFill == chunkSamples)
        {
            runChunk (chunkFill);
            chunkFill = 0;
        }
    }

    if (chunkFill > 0)
    {
        runChunk (chunkFill);
        chunkFill = 0;
    }

    updateReading();
}

void PhaseTurnProbe::modelChannel (ChannelModel& channel, const float* input, float* plainOut, float* turnedOut, int count) noexcept
{
    const auto length = 2 * halfTaps + 1;
    auto* history = channel.history.data();

    for (int k = 0; k < count; ++k)
    {
        // Each sample is written twice, so the last `length` samples always
        // lie in one piece: history[position + 1 .. position + length].
        history[channel.position] = history[channel.position + length] = input[k];
        const auto* window = history + channel.position + 1;

        float low = 0.0f;

        for (int j = 0; j < length; ++j)
            low += taps[static_cast<size_t> (j)] * window[j];

        plainOut[k] = window[halfTaps];
        lowBand[static_cast<size_t> (k)] = low;
        turnedOut[k] = window[halfTaps] - low; // the high band
        channel.position = channel.position + 1 == length ? 0 : channel.position + 1;
    }

    channel.allPass.process (lowBand.data(), count);

    for (int k = 0; k < count; ++k)
        turnedOut[k] += lowBand[static_cast<size_t> (k)];
}

void PhaseTurnProbe::runChunk (int numDecimated) noexcept
{
    for (size_t c = 0; c < 2; ++c)
        modelChannel (channels[c], decimated[c].data(), plain[c].data(), turned[c].data(), numDecimated);

    // The window counts as the meter's does: when it completes, every sum is
    // halved and the count restarts at half a window.
    for (int k = 0; k < numDecimated;)
    {
        const auto segment = juce::jmin (numDecimated - k, juce::jmax (1, windowSamples - sampleCount));
        accumulate (k, segment);
        k += segment;
        sampleCount += segment;

        if (sampleCount >= windowSamples)
        {
            filled = true;
            sampleCount = windowSamples / 2;

            for (auto& band : bands)
                for (auto* sum : {&band.plainLL, &band.plainRR, &band.plainLR, &band.turnedLL, &band.turnedLR, &band.turnedRR, &band.turnedRL})
                    *sum *= 0.5;
        }
    }
}

void PhaseTurnProbe::accumulate (int from, int count) noexcept
{
    const auto* plainLeft = plain[0].data() + from;
    const auto* plainRight = plain[1].data() + from;
    const auto* turnedLeft = turned[0].data() + from;
    const auto* turnedRight = turned[1].data() + from;

    for (auto& band : bands)
    {
        auto& f = band.filters;
        auto ll = band.plainLL, rr = band.plainRR, lr = band.plainLR;
        auto tll = band.turnedLL, tlr = band.turnedLR, trr = band.turnedRR, trl = band.turnedRL;

        for (int k = 0; k < count; ++k)
        {
            const auto l = f[0].process (plainLeft[k]);
            const auto r = f[1].process (plainRight[k]);
            const auto tl = f[2].process (turnedLeft[k]);
            const auto tr = f[3].process (turnedRight[k]);
            ll += l * l;
            rr += r * r;
            lr += l * r;
            tll += tl * tl;
            tlr += tl * r;
            trr += tr * tr;
            trl += tr * l;
        }

        band.plainLL = ll;
        band.plainRR = rr;
        band.plainLR = lr;
        band.turnedLL = tll;
        band.turnedLR = tlr;
        band.turnedRR = trr;
        band.turnedRL = trl;
    }
}

void PhaseTurnProbe::updateReading() noexcept
{
    // A NaN or infinite input sample would stay in the filters and sums for
    // good; the probe then starts afresh, its window count carrying on.
    const auto& lowest = bands[0];

    if (! std::isfinite (lowest.plainLL + lowest.plainRR + lowest.turnedLL + lowest.turnedRR + channels[0].antiAlias[0].s1 + channels[1].antiAlias[0].s1))
        clearState();

    // The decimated sums hold one sample in `decimation`: scaled back, they
    // meet the meter's signal floor at the same level of signal.
    const auto scale = static_cast<double> (decimation);
    float plainSum = 0.0f, leftSum = 0.0f, rightSum = 0.0f;
    int counted = 0;

    for (const auto& band : bands)
    {
        if (! filled)
        {
            plainSum += 1.0f;
            leftSum += 1.0f;
            rightSum += 1.0f;
            ++counted;
            continue;
        }

        const auto ll = static_cast<float> (band.plainLL * scale);
        const auto rr = static_cast<float> (band.plainRR * scale);

        if (! Lirandex::carriesSignal (ll, rr))
            continue;

        plainSum += Lirandex::correlationFromSums (ll, rr, static_cast<float> (band.plainLR * scale));
        leftSum += Lirandex::correlationFromSums (static_cast<float> (band.turnedLL * scale), rr, static_cast<float> (band.turnedLR * scale));
        rightSum += Lirandex::correlationFromSums (ll, static_cast<float> (band.turnedRR * scale), static_cast<float> (band.turnedRL * scale));
        ++counted;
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
