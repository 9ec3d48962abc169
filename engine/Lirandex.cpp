#include "engine/Lirandex.h"

#include "engine/LirandexStereoLanes.h"

#include <juce_dsp/juce_dsp.h>

namespace
{
constexpr float octaveCentres[] = {31.5f, 63.0f, 125.0f, 250.0f, 500.0f, 1000.0f, 2000.0f, 4000.0f, 8000.0f, 16000.0f};

constexpr float thirdOctaveCentres[] = {20.0f, 25.0f, 31.5f, 40.0f, 50.0f, 63.0f, 80.0f, 100.0f, 125.0f, 160.0f, 200.0f, 250.0f, 315.0f, 400.0f, 500.0f, 630.0f, 800.0f, 1000.0f, 1250.0f, 1600.0f, 2000.0f, 2500.0f, 3150.0f, 4000.0f, 5000.0f, 6300.0f, 8000.0f, 10000.0f, 12500.0f, 16000.0f, 20000.0f};

// Half a sixth-octave step: how far the outer edges lie beyond the end centres.
constexpr float edgeFactor = 1.0594631f;

constexpr float minQ = 0.2f;
constexpr float maxQ = 100.0f;

// Serials return to 1 after this, so that a request word stays positive.
constexpr int maxSerial = (1 << 29) - 1;

constexpr int publishedFlag = 4;

// How many bands share one pass over the block. Each filter's recursion is a
// chain of dependent operations; running several bands (and, in one register,
// both channels of each) side by side lets the processor overlap the chains.
// Every filter still performs its own operations in their own order, so the
// results are bit for bit those of filtering one band after the other.
constexpr int bandsPerPass = 4;

/** Filters and sums `groupSize` adjacent bands in one pass: the same
    arithmetic, sample for sample, as filtering each band's channels in turn
    and summing after. The window check runs only where some window can
    complete, so the inner loop is free of branches. */
template <int groupSize>
void analyseBandGroup (Lirandex::BandProcessor* group, const double* left, const double* right, int numSamples) noexcept
{
    LirandexStereo b0[groupSize], b1[groupSize], b2[groupSize], a1[groupSize], a2[groupSize];
    LirandexStereo s1[groupSize], s2[groupSize];
    LirandexSums sums[groupSize];

    for (int g = 0; g < groupSize; ++g)
    {
        const auto& band = group[g];
        const auto& l = band.filterLeft;
        const auto& r = band.filterRight;
        b0[g] = LirandexStereo::of (l.b0, r.b0);
        b1[g] = LirandexStereo::of (l.b1, r.b1);
        b2[g] = LirandexStereo::of (l.b2, r.b2);
        a1[g] = LirandexStereo::of (l.a1, r.a1);
        a2[g] = LirandexStereo::of (l.a2, r.a2);
        s1[g] = LirandexStereo::of (l.s1, r.s1);
        s2[g] = LirandexStereo::of (l.s2, r.s2);
        sums[g] = LirandexSums::of (band.sumLL, band.sumRR, band.sumLR);
    }

    const auto filterAndSum = [&] (int from, int to)
    {
        for (int j = from; j < to; ++j)
        {
            const auto x = LirandexStereo::of (left[j], right[j]);

            for (int g = 0; g < groupSize; ++g)
            {
                // The operations of LirandexBiquad::processSample, per lane.
                const auto y = (x * b0[g]) + s1[g];
                s1[g] = (x * b1[g]) - (y * a1[g]) + s2[g];
                s2[g] = (x * b2[g]) - (y * a2[g]);
                sums[g] = sums[g] + LirandexSums::productsOf (y);
            }
        }
    };

    const auto advance = [&] (int steps)
    {
        for (int g = 0; g < groupSize; ++g)
        {
            auto& band = group[g];
            band.sampleCount += steps;

            if (band.sampleCount >= band.windowSamples)
            {
                band.filled = true;
                sums[g] = sums[g].halved();
                band.sampleCount = band.windowSamples / 2;
            }
        }
    };

    // Up to the last sample in stretches that end where a window may complete;
    // a count already past a shrunk window completes at the next sample.
    const auto last = numSamples - 1;

    for (int j = 0; j < last;)
    {
        auto steps = last - j;

        for (int g = 0; g < groupSize; ++g)
            steps = juce::jmin (steps, juce::jmax (1, group[g].windowSamples - group[g].sampleCount));

        filterAndSum (j, j + steps);
        advance (steps);
        j += steps;
    }

    // The correlation comes from the sums after the last sample, before that
    // sample's window check.
    if (numSamples > 0)
    {
        filterAndSum (last, numSamples);

        for (int g = 0; g < groupSize; ++g)
            group[g].correlation = Lirandex::correlationFromSums (sums[g].ll(), sums[g].rr(), sums[g].lr());

        advance (1);
    }

    for (int g = 0; g < groupSize; ++g)
    {
        auto& band = group[g];
        band.filterLeft.s1 = s1[g].left();
        band.filterLeft.s2 = s2[g].left();
        band.filterRight.s1 = s1[g].right();
        band.filterRight.s2 = s2[g].right();
        band.filterLeft.snapToZero();
        band.filterRight.snapToZero();
        band.sumLL = sums[g].ll();
        band.sumRR = sums[g].rr();
        band.sumLR = sums[g].lr();
    }
}

/** The bands left over after the full passes, in one pass of their own. */
template <int largest>
void analyseRemainingBands (Lirandex::BandProcessor* group, int count, const double* left, const double* right, int numSamples) noexcept
{
    if constexpr (largest > 0)
    {
        if (count == largest)
            analyseBandGroup<largest> (group, left, right, numSamples);
        else
            analyseRemainingBands<largest - 1> (group, count, left, right, numSamples);
    }
}
} // namespace

Lirandex::Lirandex (bool treatUnfilled)
    : treatUnfilledAsCorrelated (treatUnfilled)
{
    applyLayout (1);
    publishSnapshot();
}

Lirandex::Layout Lirandex::layout (int index) noexcept
{
    switch (index)
    {
        case 0:
            return {(int) std::size (octaveCentres), octaveCentres};
        case 2:
            return {maxBands, iso61.data()};
        default:
            jassert (index == 1);
            return {(int) std::size (thirdOctaveCentres), thirdOctaveCentres};
    }
}

void Lirandex::applyLayout (int index) noexcept
{
    const auto chosen = layout (index);
    numBands = chosen.numBands;

    for (int i = 0; i < numBands; ++i)
        bands[(size_t) i].centreHz = chosen.centres[i];

    resolution = index;
}

void Lirandex::resetActiveBands() noexcept
{
    const auto window = bands[0].windowSamples > 0 ? bands[0].windowSamples : initialWindowSamples;

    // The sample count is left running on purpose: the first window after a
    // reset may complete early.
    for (int i = 0; i < numBands; ++i)
    {
        auto& band = bands[(size_t) i];
        band.windowSamples = window;
        band.filterLeft.reset();
        band.filterRight.reset();
        band.sumLL = band.sumRR = band.sumLR = 0.0f;
        band.correlation = 0.0f;
        band.filled = false;
    }
}

Lirandex::BandEdges Lirandex::bandEdges (int band) const noexcept
{
    jassert (band >= 0 && band < numBands);

    // Single precision throughout, so that every build finds the same edges.
    const auto fs = (float) sampleRate;
    const auto fc = bands[(size_t) band].centreHz;

    auto upper = band + 1 < numBands ? std::sqrt (fc * bands[(size_t) band + 1].centreHz)
                                     : fc * edgeFactor;
    upper = juce::jmin (upper, fs * 0.5f * 0.95f);

    auto lower = band > 0 ? std::sqrt (bands[(size_t) band - 1].centreHz * fc)
                          : fc / edgeFactor;
    lower = juce::jmax (lower, 1.0f);

    if (upper <= lower)
        lower = upper * 0.5f;

    return {lower, upper, juce::jlimit (minQ, maxQ, fc / (upper - lower))};
}

void Lirandex::updateFilters()
{
    for (int i = 0; i < numBands; ++i)
    {
        auto& band = bands[(size_t) i];
        const auto fc = (double) band.centreHz;

        // A centre at or above half the sample rate cannot be designed: the
        // band-pass would be unstable and run away. Such a band has no signal
        // to measure, so its filters output silence and it reads 0.
        if (fc >= sampleRate * 0.5)
        {
            band.filterLeft.setSilent();
            band.filterRight.setSilent();
            continue;
        }

        const auto edges = bandEdges (i);
        const auto design = juce::dsp::IIR::Coefficients<double>::makeBandPass (sampleRate, fc, (double) edges.q);
        band.filterLeft.setCoefficients (*design);
        band.filterRight.setCoefficients (*design);
    }
}

void Lirandex::prepare (double newSampleRate, int maximumBlockSize)
{
    sampleRate = newSampleRate;
    maxBlockSize = maximumBlockSize;

    const auto size = juce::jmax (0, maximumBlockSize);

    for (auto* scratch : {&scratchLeft, &scratchRight})
    {
        if (scratch->getNumChannels() != 1 || scratch->getNumSamples() != size)
        {
            scratch->setSize (1, size, false, true, false);
            scratch->clear();
        }
    }

    takeResolutionRequest();
    resetActiveBands();
    updateFilters();
    publishSnapshot();
}

bool Lirandex::takeResolutionRequest()
{
    const auto word = pendingResolution.exchange (-1);

    // Only requestResolution posts words, and it never names a layout
    // index of 3; anything else is discarded.
    if (word < 0 || (word & 3) > 2)
        return false;

    applyLayout (word & 3);
    appliedRequest = word;
    return true;
}

void Lirandex::takePendingRequests()
{
    if (takeResolutionRequest())
    {
        resetActiveBands();
        updateFilters();
    }

    const auto window = pendingWindowSamples.exchange (-1);

    if (window > 0)
        for (auto& band : bands)
            band.windowSamples = window;
}

void Lirandex::ensureScratchHolds (int numSamples)
{
    if (scratchLeft.getNumSamples() < numSamples)
    {
        scratchLeft.setSize (1, numSamples, false, true, true);
        scratchRight.setSize (1, numSamples, false, true, true);
    }
}

void Lirandex::process (const juce::AudioBuffer<float>& buffer)
{
    if (buffer.getNumChannels() < 2)
        return;

    takePendingRequests();

    const auto numSamples = buffer.getNumSamples();
    ensureScratchHolds (numSamples);

    // Widened once; every band reads the same double-precision copy.
    auto* left = scratchLeft.getWritePointer (0);
    auto* right = scratchRight.getWritePointer (0);
    const auto* inLeft = buffer.getReadPointer (0);
    const auto* inRight = buffer.getReadPointer (1);

    for (int i = 0; i < numSamples; ++i)
    {
        left[i] = (double) inLeft[i];
        right[i] = (double) inRight[i];
    }

    analyseBands (numSamples);
    publishSnapshot();
}

void Lirandex::analyseBands (int numSamples) noexcept
{
    const auto* left = scratchLeft.getReadPointer (0);
    const auto* right = scratchRight.getReadPointer (0);

    int first = 0;

    for (; first + bandsPerPass <= numBands; first += bandsPerPass)
        analyseBandGroup<bandsPerPass> (&bands[(size_t) first], left, right, numSamples);

    analyseRemainingBands<bandsPerPass - 1> (&bands[(size_t) first], numBands - first, left, right, numSamples);
}

void Lirandex::decayBands (float factor)
{
    for (int i = 0; i < numBands; ++i)
        bands[(size_t) i].correlation *= factor;

    publishSnapshot();
}

void Lirandex::publishSnapshot() noexcept
{
    auto& slot = snapshotSlots[(size_t) writeSlot];
    slot.numBands = numBands;

    for (int i = 0; i < numBands; ++i)
    {
        const auto& band = bands[(size_t) i];
        slot.bandCorrelation[(size_t) i] = band.correlation;
        slot.bandCentreHz[(size_t) i] = band.centreHz;
        slot.bandFilled[(size_t) i] = band.filled;
    }

    slot.layoutRequest = appliedRequest;

    const auto old = publishedIndex.exchange (writeSlot | publishedFlag, std::memory_order_acq_rel);
    writeSlot = old & ~publishedFlag;
}

const Lirandex::Snapshot& Lirandex::latestSnapshot() noexcept
{
    // Only this thread clears the flag, so it cannot vanish between the look
    // and the exchange.
    if ((publishedIndex.load (std::memory_order_relaxed) & publishedFlag) != 0)
        readSlot = publishedIndex.exchange (readSlot, std::memory_order_acq_rel) & ~publishedFlag;

    return snapshotSlots[(size_t) readSlot];
}

const Lirandex::Snapshot& Lirandex::snapshotForDisplay() noexcept
{
    const auto& latest = latestSnapshot();

    if (uiPreview.layoutRequest != 0 && uiPreview.layoutRequest != latest.layoutRequest)
        return uiPreview;

    uiPreview.layoutRequest = 0;
    return latest;
}

void Lirandex::requestResolution (int index) noexcept
{
    if (index < 0 || index > 2)
        return;

    const auto serial = postedRequest / 4;
    const auto next = serial >= maxSerial ? 1 : serial + 1;
    postedRequest = next * 4 + index;
    pendingResolution.exchange (postedRequest);
}

void Lirandex::applyPendingResolutionOnUIThread() noexcept
{
    if (postedRequest == 0)
        return;

    const auto chosen = layout (postedRequest % 4);
    uiPreview.numBands = chosen.numBands;

    for (int i = 0; i < chosen.numBands; ++i)
        uiPreview.bandCentreHz[(size_t) i] = chosen.centres[i];

    uiPreview.bandCorrelation.fill (0.0f);
    uiPreview.bandFilled.fill (false);
    uiPreview.layoutRequest = postedRequest;
}
