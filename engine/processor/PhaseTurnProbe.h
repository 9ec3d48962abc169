#pragma once

#include "engine/crossover/LinearPhaseCrossover.h"
#include "engine/processor/ModulatedAllPass.h"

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

    Nothing above 500 Hz is read, so the probe works at a rate of about
    6 kHz: the input is low-passed (fourth-order Butterworth at 1 kHz, the
    same on both channels, so that it changes no correlation) and decimated,
    and the crossover's low-pass is modelled by its own taps taken at the
    decimated rate, which keeps its linear phase and, below 3 kHz, its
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
    static constexpr double targetRate = 6000.0;
    static constexpr double antiAliasHz = 1000.0;
    /** Up to this many decimated samples are taken through the bands at once. */
    static constexpr int chunkSamples = 128;

    /** Readies the probe for a new run at sampleRate: designs the band-passes
        and the anti-alias filter, clears every state, sum and count. The
        window stays (it is posted through pendingWindowSamples). */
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

    int decimationFactor() const noexcept { return decimation; }

private:
    struct Biquad
    {
        double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
        double s1 = 0.0, s2 = 0.0;

        void setCoefficients (const std::array<double, 6>& c) noexcept;
        double process (double x) noexcept;
    };

    /** One third-octave band: its band-pass on the four signals (plain left,
        plain right, turned left, turned right) and the sums of their
        products. */
    struct Band
    {
        std::array<Biquad, 4> filters;
        double plainLL = 0.0, plainRR = 0.0, plainLR = 0.0;
        double turnedLL = 0.0, turnedLR = 0.0; // left turned, against plain right
        double turnedRR = 0.0, turnedRL = 0.0; // right turned, against plain left
    };

    /** One channel's path from the decimated input to its plain (delayed) and
        turned signals. */
    struct ChannelModel
    {
        std::array<Biquad, 2> antiAlias;
        std::array<float, 2 * LinearPhaseCrossover::numTaps> history {};
        int position = 0;
        ModulatedAllPass allPass;
    };

    void designTaps (float crossoverHz) noexcept;
    void runChunk (int numDecimated) noexcept;
    void modelChannel (ChannelModel& channel, const float* decimated, float* plain, float* turned, int count) noexcept;
    void takeWindow() noexcept;
    void accumulate (int from, int count) noexcept;
    void updateReading() noexcept;
    void clearState() noexcept;

    double rate = 44100.0;
    double decimatedRate = 6300.0;
    int decimation = 1;
    int decimationPhase = 0;

    /** The crossover's low-pass at the decimated rate: 2 * halfTaps + 1 taps. */
    std::array<float, LinearPhaseCrossover::numTaps> taps {};
    int halfTaps = 0;
    float tapsCrossoverHz = -1.0f;
    float allPassHz = -1.0f;
    float allPassQuality = -1.0f;

    std::array<ChannelModel, 2> channels;
    std::array<Band, numProbeBands> bands;

    int windowSamples = 4096; // at the decimated rate
    int inputWindowSamples = 4096;
    int sampleCount = 0;
    bool filled = false;

    std::array<std::array<float, chunkSamples>, 2> decimated {};
    std::array<std::array<float, chunkSamples>, 2> plain {};
    std::array<std::array<float, chunkSamples>, 2> turned {};
    std::array<float, chunkSamples> lowBand {};
    int chunkFill = 0;

    Reading reading;

    friend class ProcessorTestAccess;
};
