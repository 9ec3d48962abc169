#pragma once

#include <array>
#include <vector>

/** The later taps of the crossover's 513-tap low-pass, run in the frequency
    domain: a uniformly partitioned convolution (overlap-save, partitions of
    64 taps, FFTW's out-of-place real transforms of 128 points) over taps
    headTaps..512, while the first headTaps taps run directly. Those taps see
    only input that is at least headTaps samples old, so each partition of
    input is transformed once, when it is complete, and its share of the next
    64 outputs is ready before they are due: the result is exact at every
    sample whatever the block sizes, with no added latency.

    Two filter slots share the input's spectra, so that a retune's old and
    new filter both run during the fade.

    Threads: prepare runs on the host's preparation thread (it makes the
    transform plans, under a lock that every instance shares, since FFTW's
    planner must not run on two threads at once); everything else runs on the
    audio thread and is allocation-free and lock-free. */
class PartitionedTail
{
public:
    static constexpr int partition = 64;
    static constexpr int headTaps = 65;
    static constexpr int numPartitions = 7;
    static constexpr int numSlots = 2;

    PartitionedTail() = default;
    ~PartitionedTail();
    PartitionedTail (const PartitionedTail&) = delete;
    PartitionedTail& operator= (const PartitionedTail&) = delete;

    /** Makes the plans (once) and the buffers, and clears the state. Allocates. */
    void prepare();

    /** Clears the input spectra and every slot's pending output. */
    void reset() noexcept;

    /** Transforms taps[headTaps..512] of a 513-tap filter into the slot. */
    void setTaps (int slot, const float* taps) noexcept;

    /** Recomputes the slot's share of the outputs still to come from the
        stored input spectra, after setTaps while processing runs. */
    void refresh (int slot) noexcept;

    /** Samples until the current input partition is complete. */
    int samplesToBoundary() const noexcept { return partition - fill; }

    /** Adds the slot's tail for the next numSamples outputs of a channel to out. */
    void addTo (int slot, int channel, float* out, int numSamples) const noexcept;

    /** Moves on by numSamples (at most samplesToBoundary) after they were
        written to the history; inputEnd points just past the newest sample of
        each channel, with at least two partitions before it. When a partition
        completes, transforms it and computes the tail of the slots in use. */
    void advance (const float* const* inputEnd, int numSamples, bool firstSlotInUse, bool secondSlotInUse) noexcept;

private:
    static constexpr int fftSize = 2 * partition;
    static constexpr int numBins = partition + 1;
    static constexpr int spectraKept = numPartitions + 1;
    static constexpr int ringSize = 512;
    static constexpr int ringMask = ringSize - 1;

    void computeBlock (int slot, int channel, int age) noexcept;

    void* forwardPlan = nullptr;
    void* inversePlan = nullptr;

    /** Aligned work arrays of the transforms: fftSize reals, numBins complex. */
    float* timeBuffer = nullptr;
    float* spectrumBuffer = nullptr;

    /** Per channel, the last spectraKept input partitions' spectra, real and
        imaginary parts apart; index newestSpectrum is the newest. */
    std::array<std::vector<float>, 2> inputReal, inputImag;
    int newestSpectrum = 0;

    /** Per slot, the spectra of the numPartitions tap partitions, scaled by 1 / fftSize. */
    std::array<std::vector<float>, numSlots> tapReal, tapImag;

    /** Per slot and channel: the tail of each coming output, by output time. */
    std::array<std::array<std::vector<float>, 2>, numSlots> rings;
    int readPosition = 0;
    int fill = 0;
};
