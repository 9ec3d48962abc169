#include "engine/crossover/LinearPhaseCrossover.h"

#include "engine/crossover/BandWriter.h"
#include "engine/crossover/DirectFirKernel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr int maxSeriesTerms = 25;
constexpr double seriesTolerance = 1.0e-15;
} // namespace

void LinearPhaseCrossover::prepare (double newSampleRate, int maximumBlockSize)
{
    sampleRate = newSampleRate;

    // Pieces of any length pass through the same history; a larger stretch
    // only moves its tail to the front less often.
    const auto newCapacity = juce::jmax (minimumCapacity, maximumBlockSize);

    if (newCapacity != capacity)
    {
        capacity = newCapacity;

        for (size_t channel = 0; channel < 2; ++channel)
        {
            history[channel].assign (static_cast<size_t> (historySamples + capacity + DirectFirKernel::padding), 0.0f);
            lowScratch[channel].assign (static_cast<size_t> (capacity + DirectFirKernel::padding), 0.0f);
            previousScratch[channel].assign (static_cast<size_t> (capacity + DirectFirKernel::padding), 0.0f);
        }
    }

    tail.prepare();
    clearHistory();

    // The framework's linear ramp of this length, which the fade matches: at
    // least one step, so that a fade always ends.
    fadeLength = juce::jmax (1, static_cast<int> (std::floor (retuneFadeSeconds * sampleRate)));
    fading = false;
    retunePending = false;
    prepared = true;

    designedHz = crossoverHz;
    currentTaps = designLowPass (designedHz, sampleRate);
    currentSlot = 0;
    tail.setTaps (currentSlot, currentTaps.data());
}

void LinearPhaseCrossover::loadIR (float frequencyHz)
{
    // Nothing runs before prepare, which designs for crossoverHz itself.
    if (! prepared)
        return;

    // A retune during a fade only notes its frequency: a knob that moves on
    // every block would otherwise design a pair on every block, and all but
    // the last of those would be replaced unheard. The fade's end designs it.
    if (fading)
    {
        pendingHz = frequencyHz;
        retunePending = true;
        return;
    }

    fadeTo (frequencyHz);
}

void LinearPhaseCrossover::fadeTo (float frequencyHz) noexcept
{
    designedHz = frequencyHz;
    previousTaps = currentTaps;
    currentTaps = designLowPass (frequencyHz, sampleRate);

    // The new pair takes the other slot of the frequency-domain part, which
    // works out its share of the outputs already under way, so the fade
    // starts at once.
    currentSlot = 1 - currentSlot;
    tail.setTaps (currentSlot, currentTaps.data());
    tail.refresh (currentSlot);

    fading = true;
    fadePosition = 0;
}

void LinearPhaseCrossover::clearHistory() noexcept
{
    for (auto& channel : history)
        std::fill (channel.begin(), channel.end(), 0.0f);

    writePosition = historySamples;
    tail.reset();
}

void LinearPhaseCrossover::takeIn (const float* left, const float* right, int length) noexcept
{
    if (writePosition + length > historySamples + capacity)
    {
        for (auto& channel : history)
            std::memmove (channel.data(), channel.data() + writePosition - historySamples, sizeof (float) * historySamples);

        writePosition = historySamples;
    }

    std::memcpy (history[0].data() + writePosition, left, sizeof (float) * static_cast<size_t> (length));
    std::memcpy (history[1].data() + writePosition, right, sizeof (float) * static_cast<size_t> (length));
}

void LinearPhaseCrossover::moveOn (int length) noexcept
{
    writePosition += length;

    const float* inputEnd[] = {history[0].data() + writePosition, history[1].data() + writePosition};
    const auto previousSlot = 1 - currentSlot;
    tail.advance (inputEnd, length, currentSlot == 0 || (fading && previousSlot == 0), currentSlot == 1 || (fading && previousSlot == 1));

    while (fading && length > 0)
    {
        const auto step = juce::jmin (length, fadeLength - fadePosition);
        fadePosition += step;
        length -= step;

        if (fadePosition < fadeLength)
            return;

        fading = false;

        if (retunePending)
        {
            retunePending = false;
            fadeTo (pendingHz);
        }
    }
}

int LinearPhaseCrossover::pieceLength (int remaining) const noexcept
{
    // A piece ends where an input partition completes, and where a fade ends,
    // so that a waiting retune starts its own fade at the very next sample.
    auto length = juce::jmin (capacity, remaining, tail.samplesToBoundary());

    if (fading)
        length = juce::jmin (length, fadeLength - fadePosition);

    return length;
}

void LinearPhaseCrossover::split (const float* left,
                                  const float* right,
                                  int numSamples,
                                  float* lowLeft,
                                  float* lowRight,
                                  float* highLeft,
                                  float* highRight)
{
    if (numSamples <= 0 || ! prepared)
        return;

    for (int start = 0; start < numSamples;)
    {
        const auto length = pieceLength (numSamples - start);
        float* low[] = {lowLeft + start, lowRight + start};
        float* high[] = {highLeft + start, highRight + start};
        takeIn (left + start, right + start, length);
        filterPiece (length, low, high);
        start += length;
    }
}

void LinearPhaseCrossover::skip (const float* left, const float* right, int numSamples) noexcept
{
    if (numSamples <= 0 || ! prepared)
        return;

    for (int start = 0; start < numSamples;)
    {
        const auto length = pieceLength (numSamples - start);
        takeIn (left + start, right + start, length);
        moveOn (length);
        start += length;
    }

    // Input that is not filtered is not checked either: a bad sample taken
    // here clears the history on the first split that meets it.
}

void LinearPhaseCrossover::filterPiece (int length, float* const* low, float* const* high)
{
    constexpr auto headTaps = PartitionedTail::headTaps;
    const auto previousSlot = 1 - currentSlot;
    bool finite = true;

    for (size_t channel = 0; channel < 2; ++channel)
    {
        const auto* x = history[channel].data() + writePosition;
        const auto ch = static_cast<int> (channel);
        auto* current = lowScratch[channel].data();

        if (fading)
        {
            auto* previous = previousScratch[channel].data();
            DirectFirKernel::filterPair (x, previousTaps.data(), currentTaps.data(), headTaps, previous, current, length);
            tail.addTo (previousSlot, ch, previous, length);
            tail.addTo (currentSlot, ch, current, length);

            // Sample k of the fade (from 1) carries the new filter with weight
            // k / fadeLength, as the framework's linear ramp does.
            const auto scale = 1.0f / static_cast<float> (fadeLength);

            for (int i = 0; i < length; ++i)
            {
                const auto weight = static_cast<float> (fadePosition + i + 1) * scale;
                current[i] = previous[i] + weight * (current[i] - previous[i]);
            }
        }
        else
        {
            DirectFirKernel::filter (x, currentTaps.data(), headTaps, current, length);
            tail.addTo (currentSlot, ch, current, length);
        }

        // The high band is the delayed input minus the low band: the same
        // filter as the complementary high-pass, and low + high is exact.
        finite = BandWriter::writeBands (current, x - latencySamples, low[channel], high[channel], length) && finite;
    }

    moveOn (length);

    // A NaN or infinity in the input would stay in the history, and spoil the
    // bands, for the filter's whole length; the piece that carried it is
    // already lost, so the filter starts afresh from the next one.
    if (! finite)
        clearHistory();
}

float LinearPhaseCrossover::designFrequency (float frequencyHz, double rate)
{
    const auto highest = static_cast<float> (highestDesignFraction * rate);

    // Written so that NaN also lands on the lowest frequency instead of
    // poisoning every tap.
    if (! (frequencyHz >= lowestDesignHz))
        return lowestDesignHz;

    return frequencyHz > highest ? highest : frequencyHz;
}

double LinearPhaseCrossover::kaiserWindow (int n)
{
    jassert (std::abs (n) <= latencySamples);

    const auto x = static_cast<double> (n) / latencySamples;
    const auto y = kaiserBeta * std::sqrt (1.0 - x * x) / 2.0;

    // Power series of the modified Bessel function I0 (2y).
    double sum = 1.0;
    double term = 1.0;

    for (int k = 1; k <= maxSeriesTerms; ++k)
    {
        const auto ratio = y / k;
        term *= ratio * ratio;
        sum += term;

        if (term < seriesTolerance * sum)
            break;
    }

    return sum / windowNormalisation;
}

LinearPhaseCrossover::Coefficients LinearPhaseCrossover::designLowPass (float frequencyHz, double rate)
{
    // The window is the same for every design; a retune, which designs on the
    // audio thread, need not sum its series again for each of the 513 taps.
    // The first design (in prepare, or any earlier call) fills the table.
    static const auto window = []
    {
        std::array<double, numTaps> values {};

        for (int n = -latencySamples; n <= latencySamples; ++n)
            values[static_cast<size_t> (n + latencySamples)] = kaiserWindow (n);

        return values;
    }();

    const auto cutoff = static_cast<double> (designFrequency (frequencyHz, rate)) / rate;
    constexpr auto pi = juce::MathConstants<double>::pi;

    Coefficients low {};

    for (int n = -latencySamples; n <= latencySamples; ++n)
    {
        const auto index = static_cast<size_t> (n + latencySamples);
        const auto ideal = n == 0 ? 2.0 * cutoff
                                  : std::sin (2.0 * pi * cutoff * n) / (pi * n);
        low[index] = static_cast<float> (ideal * window[index]);
    }

    return low;
}
