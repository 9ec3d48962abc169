#pragma once

#include "engine/crossover/PartitionedTail.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

/** Splits a stereo signal into a low and a high band with a complementary pair
    of 513-tap linear-phase FIR filters (Kaiser-windowed sinc low-pass, high-pass
    = delayed unit impulse minus low-pass). Both bands are delayed by exactly
    latencySamples. The low band's first taps run directly on the processor's
    widest vector unit (DirectFirKernel), its later taps in the frequency
    domain (PartitionedTail), exact at every sample and without added latency
    whatever the block sizes; the high band is
    the input delayed by latencySamples minus the low band, which is the same
    filter and makes low + high equal the delayed input by construction.

    A retune cross-fades from the old filter to the new one over retuneFadeSeconds,
    linearly and sample by sample; both filters run on the same input history
    throughout, so the glide is deterministic and needs no background thread.

    Threads: prepare runs on the host's preparation thread; loadIR (retune) and
    split run on the audio thread; the host never runs them at the same time.

    The members are public because the processor's retune stores crossoverHz,
    reads prepared and calls loadIR itself.
*/
class LinearPhaseCrossover
{
public:
    static constexpr int numTaps = 513;
    static constexpr int latencySamples = 256;
    static constexpr double kaiserBeta = 7.857;
    /** I0 (kaiserBeta), so that the window is 1 at the centre tap. */
    static constexpr double windowNormalisation = 374.07371086996534;
    static constexpr float lowestDesignHz = 1.0f;
    static constexpr double highestDesignFraction = 0.49;
    static constexpr double retuneFadeSeconds = 0.05;

    using Coefficients = std::array<float, numTaps>;

    /** Stores the sample rate, sizes the input history and work buffers for
        blocks of up to maximumBlockSize samples, clears the history and puts
        the filter pair for crossoverHz in use at once (no fade). Allocates;
        never call it on the audio thread. */
    void prepare (double newSampleRate, int maximumBlockSize);

    /** Designs the filter pair for frequencyHz (clamped, see designFrequency) at
        sampleRate and cross-fades to it over the next retuneFadeSeconds of
        split samples. A retune that arrives during a fade waits for that fade
        to end; only the latest such retune is kept, and it is designed when
        its fade starts, so a glide designs one pair however often it moves. Does not store crossoverHz.
        Does nothing before prepare. Allocation-free, lock-free. */
    void loadIR (float frequencyHz);

    /** Writes numSamples of the low and high band of both channels. Does nothing
        when numSamples <= 0 or before prepare. Any block length is accepted; the
        cost follows the length. A piece whose bands come out NaN or infinite
        (from such input) clears the input history, so the bands are finite
        again from the next piece on. Allocation-free, lock-free. Inputs and
        destinations must each hold numSamples samples and must not overlap. */
    void split (const float* left,
                const float* right,
                int numSamples,
                float* lowLeft,
                float* lowRight,
                float* highLeft,
                float* highRight);

    /** Takes numSamples of input into the filter's history without filtering
        them, as split would, and lets a running fade move on by as many
        samples: a split that follows gives exactly the bands it would have
        given had every sample been split. For stretches whose bands nobody
        listens to (a bypass). Does nothing when numSamples <= 0 or before
        prepare. Allocation-free, lock-free. */
    void skip (const float* left, const float* right, int numSamples) noexcept;

    /** The frequency of the filter pair in use (during a fade, the pair faded
        to), as loadIR or prepare was given it. It moves at most once per
        glide, however often loadIR is called, so a reader that models the
        crossover can follow it without designing on every block. */
    float designedFrequency() const noexcept { return designedHz; }

    /** True while a retune's cross-fade runs or waits. */
    bool isRetuning() const noexcept { return fading || retunePending; }

    /** The frequency the filters are actually designed for: below 1 Hz (or NaN)
        becomes 1 Hz, above 0.49 x rate (in single precision) becomes that. */
    static float designFrequency (float frequencyHz, double rate);

    /** Kaiser window (beta 7.857) at tap offset n (-256..256), 1 at n = 0. */
    static double kaiserWindow (int n);

    /** The 513 low-pass taps for frequencyHz (clamped) at rate, index 0 = n -256. */
    static Coefficients designLowPass (float frequencyHz, double rate);

    double sampleRate = 44100.0;
    float crossoverHz = 500.0f;
    bool prepared = false;

private:
    /** Samples of input history the filter reads before the current sample. */
    static constexpr int historySamples = numTaps - 1;
    /** The shortest stretch of history buffer between two moves of its tail. */
    static constexpr int minimumCapacity = 1024;

    int pieceLength (int remaining) const noexcept;
    void takeIn (const float* left, const float* right, int length) noexcept;
    void filterPiece (int length, float* const* low, float* const* high);
    /** Moves the history, the frequency-domain part and any fade on by length samples. */
    void moveOn (int length) noexcept;
    /** Designs the pair for frequencyHz and starts the fade to it. */
    void fadeTo (float frequencyHz) noexcept;
    void clearHistory() noexcept;

    /** Taps in use; during a fade, the taps faded to. */
    Coefficients currentTaps {};
    /** During a fade, the taps faded from. */
    Coefficients previousTaps {};
    /** The frequency currentTaps were designed for. */
    float designedHz = 500.0f;
    /** The latest retune that came during a fade, designed when that fade ends. */
    float pendingHz = 0.0f;
    bool fading = false;
    bool retunePending = false;
    int fadeLength = 1;
    int fadePosition = 0;

    /** The taps from PartitionedTail::headTaps on; slot currentSlot holds the
        taps in use, the other one during a fade the taps faded from. */
    PartitionedTail tail;
    int currentSlot = 0;

    /** Per channel: historySamples of past input, then room for capacity new
        samples, then the kernel's padding. */
    std::array<std::vector<float>, 2> history;
    int capacity = 0;
    int writePosition = historySamples;
    /** Per channel: the low band of the current filter and, during a fade, of the old one. */
    std::array<std::vector<float>, 2> lowScratch;
    std::array<std::vector<float>, 2> previousScratch;
};
