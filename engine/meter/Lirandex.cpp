#include "engine/meter/Lirandex.h"

#include "engine/meter/LirandexBandLoops.h"

#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <cmath>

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

} // namespace

Lirandex::Lirandex (bool treatUnfilled, float highestAnalysed)
    : treatUnfilledAsCorrelated (treatUnfilled)
    , highestAnalysedHz (highestAnalysed)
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

    numAnalysedBands = 0;

    for (int i = 0; i < numBands; ++i)
    {
        bands[(size_t) i].centreHz = chosen.centres[i];

        // Centres rise with the index, so the analysed bands are a prefix.
        if (chosen.centres[i] <= highestAnalysedHz)
            numAnalysedBands = i + 1;
    }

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
        band.hasSignal = false;
        band.filled = false;
    }
}

Lirandex::BandEdges Lirandex::bandEdges (int band) const noexcept
{
    jassert (band >= 0 && band < numBands);
    return edgesOf (layout (resolution), band, (float) sampleRate);
}

Lirandex::BandEdges Lirandex::edgesOf (const Layout& bandLayout, int band, float sampleRateHz) noexcept
{
    // Single precision throughout, so that every build finds the same edges.
    const auto fs = sampleRateHz;
    const auto fc = bandLayout.centres[band];

    auto upper = band + 1 < bandLayout.numBands ? std::sqrt (fc * bandLayout.centres[band + 1])
                                                : fc * edgeFactor;
    upper = juce::jmin (upper, fs * 0.5f * 0.95f);

    auto lower = band > 0 ? std::sqrt (bandLayout.centres[band - 1] * fc)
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
        // The framework's makeBandPass gives these numbers in a new object.
        bandDesign = juce::dsp::IIR::ArrayCoefficients<double>::makeBandPass (sampleRate, fc, (double) edges.q);
        band.filterLeft.setCoefficients (bandDesign);
        band.filterRight.setCoefficients (bandDesign);
    }
}

void Lirandex::prepare (double newSampleRate, int maximumBlockSize)
{
    sampleRate = newSampleRate;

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
    // A plain look first: the exchange, a locked instruction, is only paid
    // for when a request waits, which is rare.
    if (pendingResolution.load (std::memory_order_relaxed) == -1)
        return false;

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

    const auto window = pendingWindowSamples.load (std::memory_order_relaxed) == -1 ? -1 : pendingWindowSamples.exchange (-1);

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
    countUnanalysedBands (numSamples);
    forgetNonFiniteBands();
    publishSnapshot();
}

void Lirandex::forgetNonFiniteBands() noexcept
{
    // A NaN or infinite input sample would stay in a band's running sums for
    // good, since halving never clears it, and the band would read 0 until the
    // next reset. Such a band starts its sums and filters afresh instead; its
    // window count and filled flag carry on.
    for (int i = 0; i < numBands; ++i)
    {
        auto& band = bands[(size_t) i];

        if (std::isfinite (band.sumLL) && std::isfinite (band.sumRR) && std::isfinite (band.sumLR))
            continue;

        band.sumLL = band.sumRR = band.sumLR = 0.0f;
        band.correlation = 0.0f;
        band.hasSignal = false;
        band.filterLeft.reset();
        band.filterRight.reset();
    }
}

void Lirandex::analyseBands (int numSamples) noexcept
{
    const auto* left = scratchLeft.getReadPointer (0);
    const auto* right = scratchRight.getReadPointer (0);
    const auto plusZeroIn = LirandexBandLoops::holdPlusZero (left, right, numSamples);

    LirandexBandLoops::analyse (bands.data(), numAnalysedBands, left, right, numSamples, plusZeroIn);
}

void Lirandex::countUnanalysedBands (int numSamples) noexcept
{
    // The bands above the limit are not filtered, but their window counts run
    // as if they were: a later layout may make such a slot an analysed band,
    // and a reset leaves its count running, so its first window then ends
    // where it would without the limit. The counts halve as the band loop's
    // do; the filled flags stay down, since nothing was summed.
    for (int i = numAnalysedBands; i < numBands; ++i)
    {
        auto& band = bands[(size_t) i];

        for (int left = numSamples; left > 0;)
        {
            const auto toGo = band.windowSamples - band.sampleCount;
            const auto steps = toGo < 1 ? 1 : juce::jmin (toGo, left);
            band.sampleCount += steps;
            left -= steps;

            if (band.sampleCount >= band.windowSamples)
                band.sampleCount = band.windowSamples / 2;
        }
    }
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
        slot.bandHasSignal[(size_t) i] = band.hasSignal;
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
    uiPreview.bandHasSignal.fill (false);
    uiPreview.layoutRequest = postedRequest;
}
