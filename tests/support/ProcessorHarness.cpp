/*
 * Drives the processor as a host would, and builds the signals and references its output is
 * compared with. A test prepares the harness first, sets parameters or publishes meter readings,
 * then passes buffers that are processed in place. StereoSource and DelayedReference keep state
 * between calls, so their blocks join into one continuous stream and must be requested in order.
 */
#include "tests/support/ProcessorHarness.h"

ProcessorHarness::ProcessorHarness() = default;

void ProcessorHarness::prepare (double newSampleRate, int maximumBlockSize)
{
    sampleRate = newSampleRate;
    // The rate and block size are stored first, so that prepareToPlay already finds the new values
    // if it asks the processor for them.
    processor.setRateAndBufferSizeDetails (newSampleRate, maximumBlockSize);
    processor.prepareToPlay (newSampleRate, maximumBlockSize);
}

void ProcessorHarness::setParameter (const char* id, float plainValue)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

void ProcessorHarness::setRawParameter (const char* id, float plainValue)
{
    // Writes the stored value directly: no range or step is applied, no listener is told, and the
    // parameter object keeps its old value.
    processor.apvts.getRawParameterValue (id)->store (plainValue);
}

void ProcessorHarness::process (juce::AudioBuffer<float>& buffer) { processor.processBlock (buffer, midi); }

void ProcessorHarness::processBypassed (juce::AudioBuffer<float>& buffer) { processor.processBlockBypassed (buffer, midi); }

void ProcessorHarness::prepareSettled (double newSampleRate, int blockSize)
{
    juce::AudioBuffer<float> empty (2, 0);
    process (empty);
    prepare (newSampleRate, blockSize);

    // The crossover runs the prepared pair from the first block; a stretch of
    // silence settles everything else the first blocks store.
    juce::AudioBuffer<float> silence (2, blockSize);

    // Runs at least 0.2 s in whole blocks: at 48 kHz with 512 samples that is 19 blocks for 9600
    // samples.
    for (int done = 0; done < static_cast<int> (sampleRate * 0.2); done += blockSize)
    {
        // Processing writes into the same buffer, so it is cleared before each block.
        silence.clear();
        process (silence);
    }
}

void ProcessorHarness::publishInputCorrelation (float correlation)
{
    auto& meter = processor.inputMeter;

    for (int i = 0; i < meter.numBands; ++i)
    {
        auto& band = meter.bands[static_cast<size_t> (i)];

        if (band.centreHz >= 20.0f && band.centreHz <= 500.0f)
        {
            band.correlation = correlation;
            band.hasSignal = true;
            band.filled = true;
        }
    }

    meter.publishSnapshot();
    // Resets the turn gain as well, so a test that wants another gain must call publishTurnGain
    // after this.
    publishTurnGain (1.0f);
}

void ProcessorHarness::publishTurnGain (float gain)
{
    // The probe is fed with the input meter; quiet input feeds neither, so
    // the reading stays as published.
    auto& reading = access.phaseTurnReading();
    // With the plain mean at zero, each turned mean exceeds it by exactly the gain, the same for
    // both sides.
    reading.plainMean = 0.0f;
    reading.leftTurnedMean = gain;
    reading.rightTurnedMean = gain;
}

StereoSource::StereoSource (double sampleRate, float level, Image stereoImage)
    : rate (sampleRate)
    , amplitude (level)
    , image (stereoImage)
{
}

void StereoSource::fill (juce::AudioBuffer<float>& buffer)
{
    // The position carries on across calls, so the tones do not jump between blocks.
    for (int i = 0; i < buffer.getNumSamples(); ++i, ++position)
    {
        const auto t = static_cast<double> (position) / rate;
        const auto low = static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * 100.0 * t));
        const auto high = static_cast<float> (0.5 * std::sin (juce::MathConstants<double>::twoPi * 3000.0 * t));
        const auto lateHigh = static_cast<float> (0.5 * std::cos (juce::MathConstants<double>::twoPi * 3000.0 * t));
        buffer.setSample (0, i, amplitude * (low + high));
        // Flipping the 100 Hz tone makes it cancel in a mono sum. Swapping sine for cosine puts
        // the 3 kHz tone a quarter cycle apart, which brings its correlation near zero. Peaks can
        // reach 1.5 times the amplitude.
        buffer.setSample (1, i, amplitude * ((image == Image::antiPhaseLow ? -low : low) + (image == Image::wideHigh ? lateHigh : high)));
    }
}

juce::AudioBuffer<float> StereoSource::next (int numSamples)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    fill (buffer);
    return buffer;
}

juce::AudioBuffer<float> DelayedReference::push (const juce::AudioBuffer<float>& input)
{
    const auto n = input.getNumSamples();
    juce::AudioBuffer<float> delayed (2, n);

    for (int channel = 0; channel < 2; ++channel)
    {
        auto& h = history[channel];

        // The first call starts with 256 zeros, which become the delay: input sample 0 comes out
        // as sample 256.
        if (h.empty())
            h.assign (256, 0.0f);

        for (int i = 0; i < n; ++i)
            h.push_back (input.getSample (channel, i));

        // The history holds 256 samples between calls, so after adding n this is 0 and the oldest
        // n are read. The erase below removes those n and restores the 256, whatever the block
        // size.
        const auto offset = h.size() - static_cast<size_t> (n) - 256;

        for (int i = 0; i < n; ++i)
            delayed.setSample (channel, i, h[offset + static_cast<size_t> (i)]);

        h.erase (h.begin(), h.begin() + static_cast<std::ptrdiff_t> (offset + static_cast<size_t> (n)));
    }

    return delayed;
}

// The length comes from a, so b needs at least as many samples, and both need two channels.
float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float largest = 0.0f;

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            largest = juce::jmax (largest, std::abs (a.getSample (channel, i) - b.getSample (channel, i)));

    return largest;
}

juce::AudioBuffer<float> faded (const juce::AudioBuffer<float>& from, const juce::AudioBuffer<float>& to)
{
    juce::AudioBuffer<float> out (2, from.getNumSamples());

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < from.getNumSamples(); ++i)
        {
            // The weight starts at 0 and stops one step short of 1: four samples get 0, 0.25, 0.5
            // and 0.75, so the block after the fade is the first with the full new signal.
            const auto w = static_cast<float> (i) / static_cast<float> (from.getNumSamples());
            out.setSample (c, i, (1.0f - w) * from.getSample (c, i) + w * to.getSample (c, i));
        }

    return out;
}
