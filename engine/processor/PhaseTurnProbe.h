#pragma once

#include "engine/crossover/DirectFirKernel.h"
#include "engine/crossover/LinearPhaseCrossover.h"
#include "engine/processor/ModulatedAllPass.h"
#include "engine/processor/PhaseTurnLoops.h"

#include <array>
#include <atomic>

/** Measures, before the fix is applied, what its phase turn would do to the
    low-band correlation of the input.

    The fix turns one channel's low band with the all-pass behind the
    crossover: that channel becomes high band + all-pass (low band), the other
    stays as it is. The probe runs that turn on both channels at once, each
    through an all-pass of the fix's design with its own state that always
    runs, and measures over the bands the fix decision reads (third-octave,
    20 to 500 Hz, the decision's window, the same filled and signal-floor
    rules) three readings from the same sums: the input as it is, the input
    with the left channel turned, and with the right channel turned. Their
    means differ only through the turn, so the difference says whether the
    turn brings the channels together or drives them apart.

    Nothing above 500 Hz is read, so the probe works at about 3 kHz: the
    input is decimated through a triangular kernel (a linear-phase low-pass
    whose nulls fall on the frequencies that would fold onto the bands, the
    same on both channels, so that it changes no correlation), and the
    crossover's low-pass is modelled by its own taps taken at the decimated
    rate, which keeps its linear phase and, below half that rate, its
    response.

    Threads: prepare on the host's preparation thread; follow, process and
    the reading on the audio thread; pendingWindowSamples is posted from any
    thread. Nothing allocates or locks after construction. */
class PhaseTurnProbe
{
public:
    /** The three means of one measurement; a band that has not filled its
        window counts +1 in each, and with no band counted each is 1. */
    struct Reading
    {
        float plainMean = 1.0f;
        float leftTurnedMean = 1.0f;
        float rightTurnedMean = 1.0f;

        /** How much turning the given channel (true = left) raises the mean. */
        float turnGain (bool leftChannel) const noexcept
        {
            return (leftChannel ? leftTurnedMean : rightTurnedMean) - plainMean;
        }
    };

    static constexpr int numProbeBands = 15;
    /** The probe's rate is the input rate divided by the largest whole
        number that keeps it at or above this. */
    static constexpr double targetRate = 3000.0;
    /** Up to this many decimated samples are taken through the bands at once. */
    static constexpr int chunkSamples = 128;

    /** Readies the probe for a new run at sampleRate: designs the band-passes,
        clears every state, sum and count. The window stays (it is posted
        through pendingWindowSamples). */
    void prepare (double sampleRate);

    /** Takes the fix's current crossover frequency and all-pass design,
        redesigning only what moved. Audio thread; allocates nothing. */
    void follow (float crossoverHz, const ModulatedAllPass::Design& allPass) noexcept;

    /** Analyses one block of the unprocessed input and updates the reading.
        Any length; allocates nothing. */
    void process (const float* left, const float* right, int numSamples) noexcept;

    /** The reading after the last block analysed. */
    const Reading& latestReading() const noexcept { return reading; }

    /** The averaging window in samples at the input rate, taken at the next
        process; -1 means none waiting. */
    std::atomic<int> pendingWindowSamples {-1};

private:
    static constexpr int lanes = PhaseTurnLoops::bandLanes;
    using Lanes = std::array<float, lanes>;
    static constexpr int maxTaps = LinearPhaseCrossover::numTaps;
    static constexpr int inputCapacity = maxTaps - 1 + chunkSamples + DirectFirKernel::padding;
    static constexpr int outputCapacity = chunkSamples + DirectFirKernel::padding;

    /** Where each sum lives: lanes floats from sumIndex * lanes (see
        PhaseTurnLoops::numSums). */
    enum SumIndex
    {
        plainLL,
        plainRR,
        plainLR,
        leftTurnedTT,
        leftTurnedTR,
        rightTurnedTT,
        rightTurnedTL
    };

    /** One channel's decimator (a triangular kernel over two groups of
        `decimation` samples) and its model of the fix's path. */
    struct ChannelModel
    {
        float groupSum = 0.0f, groupMoment = 0.0f, previousMoment = 0.0f;
        /** Decimated input: taps - 1 samples of history, then the chunk. */
        std::array<float, inputCapacity> input {};
        std::array<float, outputCapacity> low {};
        std::array<float, chunkSamples> plain {};
        std::array<float, chunkSamples> turned {};
        ModulatedAllPass allPass;
    };

    void designTaps (float crossoverHz) noexcept;
    void takeWindow() noexcept;
    void runChunk (int count) noexcept;
    void modelChannel (ChannelModel& channel, int count) noexcept;
    void filterBands (int from, int count) noexcept;
    void updateReading() noexcept;
    void clearState() noexcept;

    double rate = 44100.0;
    double decimatedRate = 44100.0;
    int decimation = 1;
    int groupPosition = 0;
    int chunkFill = 0;

    /** The crossover's low-pass at the decimated rate: numTaps = 2 * halfTaps + 1. */
    std::array<float, maxTaps> taps {};
    int halfTaps = 0;
    int numTaps = 1;
    float tapsCrossoverHz = -1.0f;
    float allPassHz = -1.0f;
    float allPassQuality = -1.0f;

    std::array<ChannelModel, 2> channels;

    // Band-pass sections (b1 = 0, b2 = -b0), one lane per band (the 16th is
    // silent), shared by the four signals, whose states lie signal by signal.
    Lanes b0 {}, a1 {}, a2 {};
    std::array<float, PhaseTurnLoops::numSignals * lanes> state1 {}, state2 {};
    std::array<float, PhaseTurnLoops::numSums * lanes> sums {};

    float sumOf (SumIndex index, size_t band) const noexcept { return sums[static_cast<size_t> (index) * lanes + band]; }

    int windowSamples = 4096; // at the decimated rate
    int inputWindowSamples = 4096;
    int sampleCount = 0;
    bool filled = false;

    Reading reading;

    friend class ProcessorTestAccess;
};
