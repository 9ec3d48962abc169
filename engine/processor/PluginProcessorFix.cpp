// The processed path of Tandro_Beta3AudioProcessor: the fix decision, the band
// split, the all-pass on one channel's low band and the band sum.

#include "engine/processor/PluginProcessor.h"

#include "engine/processor/Crossfade.h"
#include "engine/processor/FixDecision.h"
#include "engine/processor/MonoListening.h"

namespace
{
constexpr float allPassRedesignHz = 0.01f;
constexpr float allPassRedesignQ = 0.001f;
} // namespace

void Tandro_Beta3AudioProcessor::processAudio (juce::AudioBuffer<float>& buffer)
{
    const auto numSamples = buffer.getNumSamples();
    decideFix (numSamples);
    ensureWorkBuffers (numSamples);

    crossover.split (buffer.getReadPointer (0),
                     buffer.getReadPointer (1),
                     numSamples,
                     lowBandBuffer.getWritePointer (0),
                     lowBandBuffer.getWritePointer (1),
                     highBandBuffer.getWritePointer (0),
                     highBandBuffer.getWritePointer (1));

    treatLowBand (numSamples, currentChannel.load (std::memory_order_relaxed));

    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::add (buffer.getWritePointer (channel),
                                          lowBandBuffer.getReadPointer (channel),
                                          highBandBuffer.getReadPointer (channel),
                                          numSamples);

    MonoListening::apply (buffer, monoFade);
}

void Tandro_Beta3AudioProcessor::updateAllPassFilters()
{
    const auto frequency = frequencyParam->load (std::memory_order_relaxed);
    const auto quality = allPassQParam->load (std::memory_order_relaxed);

    // A non-finite raw value (a host can send a NaN) moves nothing: the last
    // design stays, and no NaN reaches the filter.
    if (! std::isfinite (frequency) || ! std::isfinite (quality))
        return;

    if (std::abs (frequency - lastAllPassFreq) < allPassRedesignHz && std::abs (quality - lastAllPassQ) < allPassRedesignQ)
        return;

    lastAllPassFreq = frequency;
    lastAllPassQ = quality;
    // One design for both channels, computed in place: nothing is allocated.
    const auto design = ModulatedAllPass::makeDesign (sampleRate.load (std::memory_order_relaxed), frequency, quality);
    allPassLeft.setDesign (design);
    allPassRight.setDesign (design);
}

void Tandro_Beta3AudioProcessor::decideFix (int numSamples)
{
    const auto mean = FixDecision::lowBandMean (inputMeter.latestSnapshot(), inputMeter.treatUnfilledAsCorrelated);
    const auto turnGain = phaseTurnProbe.latestReading().turnGain (currentChannel.load (std::memory_order_relaxed));
    const auto blockSec = static_cast<float> (numSamples) / static_cast<float> (sampleRate.load (std::memory_order_relaxed));

    FixDecision::update (fixActive,
                         holdRemainingSec,
                         mean,
                         turnGain,
                         corrThresholdParam->load (std::memory_order_relaxed),
                         holdTimeMs.load (std::memory_order_relaxed) / 1000.0f,
                         blockSec);
}

void Tandro_Beta3AudioProcessor::feedPhaseTurnProbe (const juce::AudioBuffer<float>& buffer)
{
    // The probe follows the crossover and the all-pass as this block has them
    // (both are retuned and redesigned at its start), so it measures the
    // turn the fix would apply now. It follows the crossover's designed
    // frequency, not the knob's target: that moves once per glide, so an
    // automated knob does not make the probe design its taps on every block.
    phaseTurnProbe.follow (crossover.designedFrequency(), allPassLeft.getDesign());
    phaseTurnProbe.process (buffer.getReadPointer (0), buffer.getReadPointer (1), buffer.getNumSamples());
}

void Tandro_Beta3AudioProcessor::ensureWorkBuffers (int numSamples)
{
    if (lowBandBuffer.getNumChannels() >= 2 && lowBandBuffer.getNumSamples() >= numSamples)
        return;

    for (auto* buffer : {&lowBandBuffer, &highBandBuffer, &unfilteredLowBand})
    {
        buffer->setSize (2, numSamples, false, true, true);
        buffer->clear();
    }
}

void Tandro_Beta3AudioProcessor::runAllPass (juce::AudioBuffer<float>& band, bool leftChannel, int numSamples)
{
    if (numSamples <= 0)
        return;

    // The filter ends by snapping state of magnitude 1e-8 or less to zero, so
    // a quiet low band never leaves denormals behind.
    auto& filter = leftChannel ? allPassLeft : allPassRight;
    filter.process (band.getWritePointer (leftChannel ? 0 : 1), numSamples);
}

void Tandro_Beta3AudioProcessor::treatLowBand (int numSamples, bool channel)
{
    // Each channel's low band fades on its own between itself and its
    // all-passed self: the fix switching fades one channel, a change of
    // channel fades one out and the other in.
    for (int c = 0; c < 2; ++c)
    {
        const auto leftChannel = c == 0;
        auto& fade = lowBandFades[c];
        fade.head (fixActive && channel == leftChannel, numSamples);

        if (fade.restsOnSecond())
        {
            runAllPass (lowBandBuffer, leftChannel, numSamples);
        }
        else if (! fade.restsOnFirst())
        {
            unfilteredLowBand.copyFrom (c, 0, lowBandBuffer, c, 0, numSamples);
            runAllPass (lowBandBuffer, leftChannel, numSamples);
            auto* low = lowBandBuffer.getWritePointer (c);
            fade.mix (low, unfilteredLowBand.getReadPointer (c), low, numSamples);
        }

        fade.advance (numSamples);
    }
}
