#include "engine/crossover/PartitionedTail.h"

#include "engine/crossover/DirectFirKernel.h"

#include <fftw3.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace
{
std::mutex& plannerLock()
{
    static std::mutex lock;
    return lock;
}

fftwf_plan asPlan (void* plan) { return static_cast<fftwf_plan> (plan); }
} // namespace

PartitionedTail::~PartitionedTail()
{
    const std::lock_guard<std::mutex> lock (plannerLock());

    if (forwardPlan != nullptr)
        fftwf_destroy_plan (asPlan (forwardPlan));

    if (inversePlan != nullptr)
        fftwf_destroy_plan (asPlan (inversePlan));

    for (auto* buffer : {timeReal, timeImag, spectrumReal, spectrumImag})
        fftwf_free (buffer);
}

void PartitionedTail::prepare()
{
    if (forwardPlan == nullptr)
    {
        const std::lock_guard<std::mutex> lock (plannerLock());
        timeReal = fftwf_alloc_real (fftSize);
        timeImag = fftwf_alloc_real (fftSize);
        spectrumReal = fftwf_alloc_real (fftSize);
        spectrumImag = fftwf_alloc_real (fftSize);

        // Every transform runs on these four arrays, so the plans need no
        // new-array interface and keep the alignment they were made for. At
        // this size FFTW's estimated plans run as fast as measured ones and
        // take no time to make. The inverse is the forward transform with
        // real and imaginary parts swapped on both sides.
        fftwf_iodim dimension {fftSize, 1, 1};
        forwardPlan = fftwf_plan_guru_split_dft (1, &dimension, 0, nullptr, timeReal, timeImag, spectrumReal, spectrumImag, FFTW_ESTIMATE);
        inversePlan = fftwf_plan_guru_split_dft (1, &dimension, 0, nullptr, spectrumImag, spectrumReal, timeImag, timeReal, FFTW_ESTIMATE);
    }

    inputReal.assign (static_cast<size_t> (spectraKept * fftSize), 0.0f);
    inputImag.assign (static_cast<size_t> (spectraKept * fftSize), 0.0f);

    for (size_t slot = 0; slot < static_cast<size_t> (numSlots); ++slot)
    {
        tapReal[slot].assign (static_cast<size_t> (numPartitions * fftSize), 0.0f);
        tapImag[slot].assign (static_cast<size_t> (numPartitions * fftSize), 0.0f);

        for (auto& ring : rings[slot])
            ring.assign (static_cast<size_t> (ringSize), 0.0f);
    }

    reset();
}

void PartitionedTail::reset() noexcept
{
    std::fill (inputReal.begin(), inputReal.end(), 0.0f);
    std::fill (inputImag.begin(), inputImag.end(), 0.0f);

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
    constexpr auto scale = 1.0f / static_cast<float> (fftSize);

    for (int p = 0; p < numPartitions; ++p)
    {
        std::memcpy (timeReal, taps + headTaps + p * partition, sizeof (float) * partition);
        std::fill (timeReal + partition, timeReal + fftSize, 0.0f);
        std::fill (timeImag, timeImag + fftSize, 0.0f);
        fftwf_execute (asPlan (forwardPlan));

        auto* real = tapReal[s].data() + p * fftSize;
        auto* imag = tapImag[s].data() + p * fftSize;

        for (int b = 0; b < fftSize; ++b)
        {
            real[b] = spectrumReal[b] * scale;
            imag[b] = spectrumImag[b] * scale;
        }
    }
}

void PartitionedTail::refresh (int slot) noexcept
{
    computeBlock (slot, 1);
    computeBlock (slot, 0);
}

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

    fill = 0;
    newestSpectrum = (newestSpectrum + 1) % spectraKept;

    std::memcpy (timeReal, inputEnd[0] - fftSize, sizeof (float) * fftSize);
    std::memcpy (timeImag, inputEnd[1] - fftSize, sizeof (float) * fftSize);
    fftwf_execute (asPlan (forwardPlan));

    const auto offset = static_cast<size_t> (newestSpectrum * fftSize);
    std::memcpy (inputReal.data() + offset, spectrumReal, sizeof (float) * fftSize);
    std::memcpy (inputImag.data() + offset, spectrumImag, sizeof (float) * fftSize);

    if (firstSlotInUse)
        computeBlock (0, 0);

    if (secondSlotInUse)
        computeBlock (1, 0);
}

void PartitionedTail::computeBlock (int slot, int age) noexcept
{
    const auto s = static_cast<size_t> (slot);
    const float* spectraReal[numPartitions];
    const float* spectraImag[numPartitions];

    for (int p = 0; p < numPartitions; ++p)
    {
        const auto spectrum = (newestSpectrum - age - p + 2 * spectraKept) % spectraKept;
        spectraReal[p] = inputReal.data() + spectrum * fftSize;
        spectraImag[p] = inputImag.data() + spectrum * fftSize;
    }

    DirectFirKernel::sumOfSpectraProducts (spectrumReal, spectrumImag, spectraReal, spectraImag, tapReal[s].data(), tapImag[s].data(), numPartitions, fftSize);
    fftwf_execute (asPlan (inversePlan));

    // The input partition that completed at output time b holds the tails of
    // the outputs from b + headTaps - partition on; the real part carries the
    // left channel, the imaginary part the right one.
    const auto start = (readPosition - fill - age * partition + headTaps - partition + 2 * ringSize) & ringMask;
    const auto first = juce::jmin (partition, ringSize - start);
    const float* results[] = {timeReal + partition, timeImag + partition};

    for (size_t c = 0; c < 2; ++c)
    {
        auto* ring = rings[s][c].data();
        std::memcpy (ring + start, results[c], sizeof (float) * static_cast<size_t> (first));
        std::memcpy (ring, results[c] + first, sizeof (float) * static_cast<size_t> (partition - first));
    }
}
