/*
 * Convolves two stereo channels with the late taps of up to two filters by FFT, 64 samples at a
 * time. After prepare, setTaps fills a slot; then addTo, which reads finished output from a ring,
 * alternates with advance, which moves the read position and at each partition boundary stores new
 * input spectra and has computeBlock write the next 64 outputs. A slot whose taps changed, or that
 * sat idle, needs refresh before it is read. The transforms share one pair of work buffers, so
 * each result must be copied out before the next one runs.
 */
#include "engine/crossover/PartitionedTail.h"

#include "engine/crossover/SpectralProduct.h"

#include <fftw3.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace
{
std::mutex& plannerLock()
{
    // Function-local, so it is constructed on first use, whichever instance's thread gets here
    // first.
    static std::mutex lock;
    return lock;
}

fftwf_plan asPlan (void* plan) { return static_cast<fftwf_plan> (plan); }
} // namespace

PartitionedTail::~PartitionedTail()
{
    // Destroying a plan touches FFTW's shared planner state just as making one does, so it takes
    // the same lock.
    const std::lock_guard<std::mutex> lock (plannerLock());

    if (forwardPlan != nullptr)
        fftwf_destroy_plan (asPlan (forwardPlan));

    if (inversePlan != nullptr)
        fftwf_destroy_plan (asPlan (inversePlan));

    fftwf_free (timeBuffer);
    fftwf_free (spectrumBuffer);
}

void PartitionedTail::prepare()
{
    if (forwardPlan == nullptr)
    {
        const std::lock_guard<std::mutex> lock (plannerLock());
        timeBuffer = fftwf_alloc_real (fftSize);
        spectrumBuffer = reinterpret_cast<float*> (fftwf_alloc_complex (numBins));
        // Every transform runs on these two arrays, so the plans need no
        // new-array interface and keep the alignment they were made for. At
        // these sizes FFTW's estimated plans run as fast as measured ones and
        // take no time to make.
        forwardPlan = fftwf_plan_dft_r2c_1d (fftSize, timeBuffer, reinterpret_cast<fftwf_complex*> (spectrumBuffer), FFTW_ESTIMATE);
        inversePlan = fftwf_plan_dft_c2r_1d (fftSize, reinterpret_cast<fftwf_complex*> (spectrumBuffer), timeBuffer, FFTW_ESTIMATE);
    }

    for (size_t channel = 0; channel < 2; ++channel)
    {
        inputReal[channel].assign (static_cast<size_t> (spectraKept * numBins), 0.0f);
        inputImag[channel].assign (static_cast<size_t> (spectraKept * numBins), 0.0f);
    }

    for (size_t slot = 0; slot < static_cast<size_t> (numSlots); ++slot)
    {
        // The tap spectra are zeroed too, so a slot adds silence until setTaps fills it again.
        tapReal[slot].assign (static_cast<size_t> (numPartitions * numBins), 0.0f);
        tapImag[slot].assign (static_cast<size_t> (numPartitions * numBins), 0.0f);

        for (auto& ring : rings[slot])
            ring.assign (static_cast<size_t> (ringSize), 0.0f);
    }

    reset();
}

// Leaves the tap spectra alone, so the filters survive. The partition grid restarts at the next
// sample as if only zeros had come before; the caller's history must agree with that, since
// advance transforms samples straight from it.
void PartitionedTail::reset() noexcept
{
    for (size_t channel = 0; channel < 2; ++channel)
    {
        std::fill (inputReal[channel].begin(), inputReal[channel].end(), 0.0f);
        std::fill (inputImag[channel].begin(), inputImag[channel].end(), 0.0f);
    }

    for (auto& slotRings : rings)
        for (auto& ring : slotRings)
            std::fill (ring.begin(), ring.end(), 0.0f);

    newestSpectrum = 0;
    readPosition = 0;
    fill = 0;
}

void PartitionedTail::setTaps (int slot, const float* taps) noexcept
{
    const auto s = static_cast<size_t> (slot);
    // FFTW's forward and inverse transforms together multiply by fftSize. Scaling the taps by 1 /
    // 128 cancels that here, at no cost per block.
    constexpr auto scale = 1.0f / static_cast<float> (fftSize);

    for (int p = 0; p < numPartitions; ++p)
    {
        // Partition p covers taps 65 + 64p to 128 + 64p, so the last one, p = 6, takes taps 449 to
        // 512 and ends exactly at the filter's end.
        std::memcpy (timeBuffer, taps + headTaps + p * partition, sizeof (float) * partition);
        std::fill (timeBuffer + partition, timeBuffer + fftSize, 0.0f);
        fftwf_execute (asPlan (forwardPlan));

        for (int b = 0; b < numBins; ++b)
        {
            const auto index = static_cast<size_t> (p * numBins + b);
            tapReal[s][index] = spectrumBuffer[2 * b] * scale;
            tapImag[s][index] = spectrumBuffer[2 * b + 1] * scale;
        }
    }
}

// Blocks start one sample after a boundary, so right at a boundary the next output is still the
// last sample of the block of age 1. That is why both ages are recomputed.
void PartitionedTail::refresh (int slot) noexcept
{
    for (int channel = 0; channel < 2; ++channel)
    {
        computeBlock (slot, channel, 1);
        computeBlock (slot, channel, 0);
    }
}

// Reads without clearing, because computeBlock overwrites ring entries rather than adding to them.
// Must come before the advance for the same samples, which moves readPosition past them.
void PartitionedTail::addTo (int slot, int channel, float* out, int numSamples) const noexcept
{
    const auto* ring = rings[static_cast<size_t> (slot)][static_cast<size_t> (channel)].data();
    const auto first = juce::jmin (numSamples, ringSize - readPosition);
    juce::FloatVectorOperations::add (out, ring + readPosition, first);

    if (first < numSamples)
        juce::FloatVectorOperations::add (out + first, ring, numSamples - first);
}

void PartitionedTail::advance (const float* const* inputEnd, int numSamples, bool firstSlotInUse, bool secondSlotInUse) noexcept
{
    readPosition = (readPosition + numSamples) & ringMask;
    fill += numSamples;

    if (fill < partition)
        return;

    // Any surplus beyond 64 would be lost here, which is why a call must not cross a boundary.
    fill = 0;
    newestSpectrum = (newestSpectrum + 1) % spectraKept;

    for (int channel = 0; channel < 2; ++channel)
    {
        // The older 64 of these 128 samples are the previous partition, the overlap that
        // overlap-save needs.
        std::memcpy (timeBuffer, inputEnd[channel] - fftSize, sizeof (float) * fftSize);
        fftwf_execute (asPlan (forwardPlan));

        auto* real = inputReal[static_cast<size_t> (channel)].data() + newestSpectrum * numBins;
        auto* imag = inputImag[static_cast<size_t> (channel)].data() + newestSpectrum * numBins;

        // Copied out before computeBlock runs, since that overwrites both work buffers.
        for (int b = 0; b < numBins; ++b)
        {
            real[b] = spectrumBuffer[2 * b];
            imag[b] = spectrumBuffer[2 * b + 1];
        }

        if (firstSlotInUse)
            computeBlock (0, channel, 0);

        if (secondSlotInUse)
            computeBlock (1, channel, 0);
    }
}

void PartitionedTail::computeBlock (int slot, int channel, int age) noexcept
{
    const auto s = static_cast<size_t> (slot);
    const auto c = static_cast<size_t> (channel);
    const float* spectraReal[numPartitions];
    const float* spectraImag[numPartitions];

    for (int p = 0; p < numPartitions; ++p)
    {
        // The deepest look back is age 1 with p = 6, seven steps, so eight spectra must be kept.
        // Adding 16 keeps the dividend positive: from newestSpectrum 0 that case gives 9 % 8 = 1.
        const auto spectrum = (newestSpectrum - age - p + 2 * spectraKept) % spectraKept;
        spectraReal[p] = inputReal[c].data() + spectrum * numBins;
        spectraImag[p] = inputImag[c].data() + spectrum * numBins;
    }

    SpectralProduct::sumOfSpectraProducts (spectrumBuffer, spectraReal, spectraImag, tapReal[s].data(), tapImag[s].data(), numPartitions, numBins);
    fftwf_execute (asPlan (inversePlan));

    // The input partition that completed at output time b holds the tails of
    // the outputs from b + headTaps - partition on.
    const auto start = (readPosition - fill - age * partition + headTaps - partition + 2 * ringSize) & ringMask;
    auto* ring = rings[s][c].data();
    // At a boundary with readPosition 448, age 0 starts at 449: 63 samples reach the ring's end
    // and the last one wraps to index 0.
    const auto first = juce::jmin (partition, ringSize - start);
    // With 64 taps in 128 points, the circular convolution wraps into the first half only, so just
    // the second half is kept.
    std::memcpy (ring + start, timeBuffer + partition, sizeof (float) * static_cast<size_t> (first));
    std::memcpy (ring, timeBuffer + partition + first, sizeof (float) * static_cast<size_t> (partition - first));
}
