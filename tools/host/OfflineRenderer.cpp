/*
 * Drives a prepared plug-in through blocks of audio, either silence at real-time pace to let it
 * settle, or a whole buffer as fast as it will go. Both paths end in processBlock(). The renderer
 * holds a reference to the HostedPlugin and uses it in its destructor, so the plug-in must outlive
 * it.
 */
#include "tools/host/OfflineRenderer.h"

namespace
{
constexpr double settleSeconds = 0.25;
}

OfflineRenderer::OfflineRenderer (HostedPlugin& p)
    : plugin (p)
{
}

OfflineRenderer::~OfflineRenderer()
{
    if (prepared)
        plugin.getInstance().releaseResources();
}

void OfflineRenderer::prepare()
{
    auto& instance = plugin.getInstance();
    const auto& settings = plugin.getSettings();

    // Set before prepareToPlay, so the plug-in can take offline mode into account while preparing.
    instance.setNonRealtime (true);
    instance.setRateAndBufferSizeDetails (settings.sampleRate, settings.blockSize);
    instance.prepareToPlay (settings.sampleRate, settings.blockSize);
    prepared = true;
    settle();
}

void OfflineRenderer::settle()
{
    const auto& settings = plugin.getSettings();
    const auto blockMs = 1000.0 * settings.blockSize / settings.sampleRate;
    // At 48000 Hz and 512 samples, 23.4 rounds up to 24 blocks of about 10.7 ms. A very large
    // block still gives one.
    const auto settleBlocks = juce::jmax (1, (int) std::ceil (settleSeconds * settings.sampleRate / settings.blockSize));
    juce::AudioBuffer<float> silence (2, settings.blockSize);
    auto nextBlockTime = juce::Time::getMillisecondCounterHiRes();

    for (int i = 0; i < settleBlocks; ++i)
    {
        // Processing is in place, so the buffer holds the plug-in's output after each round.
        silence.clear();
        processBlock (silence);
        // Deadlines add up from the start, so a slow block shortens the next wait instead of
        // delaying the rest. Even when late, the message loop gets 1 ms.
        nextBlockTime += blockMs;
        const auto wait = nextBlockTime - juce::Time::getMillisecondCounterHiRes();

        juce::MessageManager::getInstance()->runDispatchLoopUntil (juce::jmax (1, (int) std::ceil (wait)));
    }
}

void OfflineRenderer::processBlock (juce::AudioBuffer<float>& block)
{
    jassert (block.getNumChannels() == 2 && block.getNumSamples() <= plugin.getSettings().blockSize);
    // Drops events the plug-in left in the buffer, which would otherwise be its input next time.
    midi.clear();
    plugin.getInstance().processBlock (block, midi);
}

juce::AudioBuffer<float> OfflineRenderer::render (const juce::AudioBuffer<float>& input)
{
    if (! prepared)
        prepare();

    const auto blockSize = plugin.getSettings().blockSize;
    const auto inputLength = input.getNumSamples();
    // Read after prepare(), when the latency is valid. With 1000 input samples, latency 100 and
    // blocks of 512, the total is 1100, processed as 512, 512 and 76.
    const auto totalLength = inputLength + juce::jmax (0, plugin.getLatencySamples());
    const auto numInputChannels = input.getNumChannels();

    juce::AudioBuffer<float> output (2, totalLength);
    output.clear();

    // The output buffer first serves as the padded input; each block is copied out before its
    // result overwrites the same range. An input without channels leaves silence.
    for (int channel = 0; channel < 2 && numInputChannels > 0; ++channel)
        output.copyFrom (channel, 0, input, juce::jmin (channel, numInputChannels - 1), 0, inputLength);

    juce::AudioBuffer<float> block (2, blockSize);

    for (int start = 0; start < totalLength; start += blockSize)
    {
        const auto length = juce::jmin (blockSize, totalLength - start);
        // Shrinks for the last block without reallocating.
        block.setSize (2, length, false, false, true);

        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, output, channel, start, length);

        processBlock (block);

        for (int channel = 0; channel < 2; ++channel)
            output.copyFrom (channel, start, block, channel, 0, length);
    }

    return output;
}
