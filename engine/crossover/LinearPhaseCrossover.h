#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

/** Splits a stereo signal into a low and a high band with a complementary pair
    of 513-tap linear-phase FIR filters (Kaiser-windowed sinc low-pass, high-pass
    = delayed unit impulse minus low-pass). Both bands are delayed by exactly
    latencySamples, and low + high equals the input delayed by that much.

    Threads: prepare runs on the host's preparation thread; loadIR (retune) and
    split run on the audio thread; the host never runs them at the same time.
    The convolutions hand new responses over from their own loader threads.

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

    using Coefficients = std::array<float, numTaps>;

    /** Stores the sample rate, prepares the four convolutions for blocks of up to
        maximumBlockSize samples, sizes the work buffers and loads the filter pair
        for crossoverHz. The pair is in use from the first split that follows.
        Allocates; never call it on the audio thread. */
    void prepare (double newSampleRate, int maximumBlockSize);

    /** Designs the filter pair for frequencyHz (clamped, see designFrequency) at
        sampleRate and queues it into the four convolutions, which take it over
        on their loader threads and cross-fade to it. Does not store crossoverHz.
        Only meaningful when prepared. Allocates the responses (audio thread, on
        retunes only). */
    void loadIR (float frequencyHz);

    /** Writes numSamples of the low and high band of both channels. Does nothing
        when numSamples <= 0 or before prepare. Blocks longer than the prepared
        maximum are filtered in pieces of at most that size, so nothing is ever
        written past the work buffers. A piece whose bands come out NaN or
        infinite (from such input) clears the convolutions' history, so the
        bands are finite again from the next piece on. Allocation-free,
        lock-free. Inputs and destinations must each hold numSamples samples
        and must not overlap. */
    void split (const float* left,
                const float* right,
                int numSamples,
                float* lowLeft,
                float* lowRight,
                float* highLeft,
                float* highRight);

    /** The frequency the filters are actually designed for: below 1 Hz (or NaN)
        becomes 1 Hz, above 0.49 x rate (in single precision) becomes that. */
    static float designFrequency (float frequencyHz, double rate);

    /** Kaiser window (beta 7.857) at tap offset n (-256..256), 1 at n = 0. */
    static double kaiserWindow (int n);

    /** The 513 low-pass taps for frequencyHz (clamped) at rate, index 0 = n -256. */
    static Coefficients designLowPass (float frequencyHz, double rate);

    /** The complementary high-pass: the unit impulse at the centre tap minus lowPass. */
    static Coefficients highPassFrom (const Coefficients& lowPass);

    double sampleRate = 44100.0;
    float crossoverHz = 500.0f;
    bool prepared = false;
    juce::dsp::Convolution lowLeftConvolution;
    juce::dsp::Convolution lowRightConvolution;
    juce::dsp::Convolution highLeftConvolution;
    juce::dsp::Convolution highRightConvolution;
    /** 0 left input, 1 right input, 2 left low, 3 right low, 4 left high, 5 right high. */
    std::array<juce::AudioBuffer<float>, 6> splitBuffers;

private:
    /** True when the first numSamples of every band buffer (2 to 5) are finite. */
    bool allFinite (int numSamples) const noexcept;
    void resetConvolutions() noexcept;
};
