#pragma once

#include "engine/meter/LirandexBiquad.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <limits>

/** Multi-band stereo correlation meter.

    Each active band filters left and right with the same band-pass, sums the
    energies and the cross product of the filtered signals over a window that
    forgets by halves, and turns them into a correlation from -1 (opposite
    phase) to +1 (identical). Results pass to the meter's one reader as whole
    snapshots through a lock-free triple buffer.

    Threads: `prepare`, `process`, `decayBands` and `publishSnapshot` run on
    the analysis side (the audio thread, or the host's preparation call while
    no block runs); `latestSnapshot` runs on the meter's one reading thread;
    `requestResolution`, `applyPendingResolutionOnUIThread` and
    `snapshotForDisplay` on the message thread. No call locks or waits.
*/
class Lirandex
{
public:
    static constexpr int maxBands = 61;

    /** Sixth-octave centre frequencies in Hz, lowest first. */
    // clang-format off
    static constexpr std::array<float, maxBands> iso61 {
        20.0f, 22.4f, 25.0f, 28.0f, 31.5f, 35.5f, 40.0f, 44.7f, 50.0f, 56.2f,
        63.0f, 70.8f, 80.0f, 89.1f, 100.0f, 112.0f, 125.0f, 141.0f, 160.0f, 178.0f,
        200.0f, 224.0f, 250.0f, 280.0f, 315.0f, 355.0f, 400.0f, 447.0f, 500.0f, 562.0f,
        630.0f, 708.0f, 800.0f, 891.0f, 1000.0f, 1120.0f, 1250.0f, 1410.0f, 1600.0f, 1780.0f,
        2000.0f, 2240.0f, 2500.0f, 2800.0f, 3150.0f, 3550.0f, 4000.0f, 4470.0f, 5000.0f, 5620.0f,
        6300.0f, 7080.0f, 8000.0f, 8910.0f, 10000.0f, 11200.0f, 12500.0f, 14100.0f, 16000.0f, 17800.0f,
        20000.0f
    };
    // clang-format on

    /** One band slot. `filterRight` always holds the same coefficients as
        `filterLeft`; every slot holds the same `windowSamples`. */
    struct BandProcessor
    {
        LirandexBiquad filterLeft;
        LirandexBiquad filterRight;
        float sumLL = 0.0f;
        float sumRR = 0.0f;
        float sumLR = 0.0f;
        float correlation = 0.0f;
        bool hasSignal = false; // the energies were above the floor when `correlation` was taken
        bool filled = false;
        int sampleCount = 0;
        float centreHz = 0.0f;
        int windowSamples = 4096;
    };

    /** One published result; only the first `numBands` entries of each array
        are meaningful. `layoutRequest` is the resolution request word whose
        layout the snapshot shows, 0 for the layout of construction. */
    struct Snapshot
    {
        int numBands = 31;
        std::array<float, maxBands> bandCorrelation {};
        std::array<float, maxBands> bandCentreHz {};
        std::array<bool, maxBands> bandFilled {};
        int layoutRequest = 0;
        /** A band under the correlation floor reads 0 but carries no signal:
            its 0 says nothing about the phase of left and right. */
        std::array<bool, maxBands> bandHasSignal {};
    };

    /** A band layout: band count and centres in Hz, lowest first. Index 0 is
        octaves (10 bands), 1 third-octaves (31), 2 sixth-octaves (61). */
    struct Layout
    {
        int numBands;
        const float* centres;
    };

    /** The edges and quality a band's band-pass is designed from. */
    struct BandEdges
    {
        float lower;
        float upper;
        float q;
    };

    /** Builds the meter in the third-octave layout and publishes a first
        snapshot (31 bands, all zero, none filled). No band-pass is designed
        until `prepare`. Allocates; call it off the audio thread.

        Only the bands whose centre lies at or below `highestAnalysedHz` are
        filtered and summed; a meter whose reader looks at the low bands alone
        need not spend most of its time on the others. Every band above the
        limit holds what a band holds before its first sample (correlation 0,
        no signal, not filled, sums 0) for as long as the layout stays, in
        every snapshot, while its window count runs on as if it were analysed; the bands at or below it read bit for bit what they
        read without the limit. */
    explicit Lirandex (bool treatUnfilledAsCorrelated, float highestAnalysedHz = std::numeric_limits<float>::infinity());

    /** Readies the meter for a new run at the given rate and largest block:
        sizes the working buffers, takes a waiting resolution request, resets
        the active bands, designs their filters and publishes. Allocates; never
        call it while a block is being processed. */
    void prepare (double newSampleRate, int maximumBlockSize);

    /** Analyses one block (channel 0 left, channel 1 right) and publishes a
        snapshot; a buffer with fewer than two channels is ignored entirely.
        Takes waiting resolution and window requests first. Audio thread; a
        block no longer than the prepared size allocates nothing. */
    void process (const juce::AudioBuffer<float>& buffer);

    /** Multiplies the correlation of every active band by `factor` and
        publishes; sums, windows, counters and filled flags are untouched.
        Analysis side; allocates nothing. */
    void decayBands (float factor);

    /** Designs the band-pass of every active band from its edges; filter
        state is not touched. Analysis side; allocates nothing. */
    void updateFilters();

    /** The edges and Q of active band `band` at the current sample rate. */
    BandEdges bandEdges (int band) const noexcept;

    /** The edges and Q of band `band` of `bandLayout` at `sampleRateHz`: the
        edges between neighbours are their geometric means, the outer ones
        half a sixth-octave step beyond the end centres, the upper one below
        the rate's Nyquist limit. The one rule for every band-pass placed
        like the meter's. */
    static BandEdges edgesOf (const Layout& bandLayout, int band, float sampleRateHz) noexcept;

    /** Fills the slot the analysis side owns and publishes it. Analysis side;
        allocates nothing. */
    void publishSnapshot() noexcept;

    /** Takes the newest published snapshot. The reference stays valid and
        unchanged until the same thread calls again. The meter's one reading
        thread only; never waits. */
    const Snapshot& latestSnapshot() noexcept;

    /** Like `latestSnapshot`, but while a posted resolution request has not
        yet reached a published snapshot, the preview of its layout. Message
        thread, output meter only. */
    const Snapshot& snapshotForDisplay() noexcept;

    /** Posts a request for layout index 0, 1 or 2 (other indices are
        ignored), replacing one still waiting. Message thread. */
    void requestResolution (int index) noexcept;

    /** Builds `uiPreview` for the request posted last (empty bars in its
        layout), so the display can show the new layout at once. Writes
        nothing else. Message thread. */
    void applyPendingResolutionOnUIThread() noexcept;

    /** The layout of index 0, 1 or 2. */
    static Layout layout (int index) noexcept;

    /** A band's correlation from its sums: 0 when the energy product's root
        is at or below the floor, else the ratio limited to -1..+1. Gives the
        band's correlation for any finite sums (see energyRoot). */
    static float correlationFromSums (float sumLL, float sumRR, float sumLR) noexcept
    {
        const auto d = energyRoot (sumLL, sumRR);
        // A single-precision quotient taken in double precision and rounded
        // once is the single-precision quotient itself.
        return d > correlationFloor ? (float) juce::jlimit (-1.0, 1.0, (double) sumLR / d) : 0.0f;
    }

    /** Whether a band's sums lie above the floor, so that its correlation is
        a measurement rather than the 0 of a band without signal. */
    static bool carriesSignal (float sumLL, float sumRR) noexcept { return energyRoot (sumLL, sumRR) > correlationFloor; }

    /** The root of the product of a band's two energy sums. It is the
        single-precision root of the single-precision product, bit for bit,
        wherever that product is finite; beyond, from sums above about 1.8e19
        (a sample of 1e11 or a steady level of 1e10 reaches them), the
        single-precision product would overflow to infinity and the band would
        read 0 as if left and right were unrelated, so the root is taken in
        double precision, where the product of two floats is exact. */
    static double energyRoot (float sumLL, float sumRR) noexcept
    {
        const auto product = (double) sumLL * (double) sumRR;

        if (product <= (double) std::numeric_limits<float>::max())
            return (double) std::sqrt ((float) product);

        return std::sqrt (product);
    }

    static constexpr float correlationFloor = 0.0001f;
    static constexpr int initialWindowSamples = 4096;

    //==============================================================================
    const bool treatUnfilledAsCorrelated;
    const float highestAnalysedHz;
    int numBands = 31;
    /** The active bands that are analysed: the lowest ones, up to the limit. */
    int numAnalysedBands = 31;
    int resolution = 1;
    std::array<BandProcessor, maxBands> bands;
    juce::AudioBuffer<double> scratchLeft {1, 0};
    juce::AudioBuffer<double> scratchRight {1, 0};
    double sampleRate = 44100.0;
    std::atomic<int> pendingResolution {-1};
    std::atomic<int> pendingWindowSamples {-1};
    std::array<Snapshot, 3> snapshotSlots;
    std::atomic<int> publishedIndex {1};
    int writeSlot = 0;
    int readSlot = 2;
    int appliedRequest = 0;
    int postedRequest = 0;
    Snapshot uiPreview;

    /** Takes a waiting resolution request and a waiting window request, in
        that order (steps of `process`). */
    void takePendingRequests();

private:
    void applyLayout (int index) noexcept;
    void resetActiveBands() noexcept;
    void forgetNonFiniteBands() noexcept;
    bool takeResolutionRequest();
    void ensureScratchHolds (int numSamples);
    void analyseBands (int numSamples) noexcept;
    void countUnanalysedBands (int numSamples) noexcept;

    /** Where updateFilters normalises each band's design before the band
        takes it: storage that exists already, so a layout change taken on the
        audio thread allocates nothing. */
    juce::dsp::IIR::Coefficients<double> bandDesign;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lirandex)
};
