// Block processing of Tandro_Beta3AudioProcessor: preparation, the steps
// around the processed path, both bypasses, monitoring and metering.

#include "engine/processor/PluginProcessor.h"

#include "engine/processor/Crossfade.h"
#include "engine/processor/DryDelayLine.h"
#include "engine/processor/Lv2ValueAnnouncement.h"
#include "engine/processor/MonoListening.h"

namespace
{
constexpr float lowestCrossoverHz = 40.0f;
constexpr float highestCrossoverHz = 700.0f;
constexpr float crossoverRetuneHz = 0.5f;
constexpr float monitorRedesignHz = 0.01f;
constexpr float quietPeak = 0.0001f;
constexpr int silenceSamples = 88200;
constexpr double correlatorWindowDivisor = 2500.0;

bool isOn (const std::atomic<float>* raw) { return raw->load (std::memory_order_relaxed) > 0.5f; }
} // namespace

void Tandro_Beta3AudioProcessor::prepareToPlay (double requestedSampleRate, int requestedBlockSize)
{
    // No host should announce a rate that is not finite and positive, or a
    // block size below 1, but one that did would make every output sample NaN
    // or size the buffers for gigabytes. Such a value stands for the one of
    // the last valid preparation (before any, the processor's defaults).
    if (std::isfinite (requestedSampleRate) && requestedSampleRate > 0.0)
        validSampleRate = requestedSampleRate;

    if (requestedBlockSize >= 1)
        validBlockSize = requestedBlockSize;

    const auto newSampleRate = validSampleRate;
    const auto maximumBlockSize = validBlockSize;

    sampleRate.store (newSampleRate, std::memory_order_relaxed);
    crossover.prepare (newSampleRate, maximumBlockSize);

    for (auto* band : {&lowBandBuffer, &highBandBuffer, &unfilteredLowBand})
        if (band->getNumChannels() != 2 || band->getNumSamples() != maximumBlockSize)
        {
            band->setSize (2, maximumBlockSize);
            band->clear();
        }

    sizeBlockCopy (maximumBlockSize);
    setLatencySamples (latencySamples);

    DryDelayLine::reset (bypassDelayBuffer, bypassWritePos, maximumBlockSize);

    outputMeter.prepare (newSampleRate, maximumBlockSize);
    inputMeter.prepare (newSampleRate, maximumBlockSize);
    phaseTurnProbe.prepare (newSampleRate);
    updateCorrelatorWindow();

    holdRemainingSec = 0.0f;
    fixActive = false;

    lastAllPassFreq = -1.0f;
    lastAllPassQ = -1.0f;
    lastMonitorCutoff = -1.0f;
    updateAllPassFilters();
    updateMonitorFilter();

    // Every filter's state starts at zero. The reset comes after the designs
    // because the framework sizes a filter's state to its order on reset (or
    // else on its first run), which keeps that allocation off the audio thread.
    for (auto& chain : monitorLowPass)
        chain.reset();
    allPassLeft.reset();
    allPassRight.reset();

    announceParameterValuesToLv2Host (*this);
}

void Tandro_Beta3AudioProcessor::releaseResources()
{
    for (auto* buffer : {&lowBandBuffer, &highBandBuffer, &bypassDelayBuffer, &unfilteredLowBand, &blockCopy})
        buffer->setSize (0, 0);
}

void Tandro_Beta3AudioProcessor::updateCorrelatorWindow()
{
    const auto rate = sampleRate.load (std::memory_order_relaxed);
    const auto ms = static_cast<double> (corrAvgTimeMs.load (std::memory_order_relaxed));
    const auto window = static_cast<int> (juce::jlimit (1.0, static_cast<double> (std::numeric_limits<int>::max()), std::trunc (ms * rate / correlatorWindowDivisor)));
    outputMeter.pendingWindowSamples.exchange (window);
    inputMeter.pendingWindowSamples.exchange (window);
    phaseTurnProbe.pendingWindowSamples.exchange (window);
}

void Tandro_Beta3AudioProcessor::updateMonitorFilter()
{
    const auto cutoff = monitorCutoffHz.load (std::memory_order_relaxed);

    if (std::abs (cutoff - lastMonitorCutoff) < monitorRedesignHz)
        return;

    lastMonitorCutoff = cutoff;

    // The framework's own low-pass design, normalised into the object that all
    // four biquads share: the same numbers its makeLowPass would give, in
    // storage that already holds them, so nothing is allocated.
    *monitorCoefficients = juce::dsp::IIR::ArrayCoefficients<float>::makeLowPass (sampleRate.load (std::memory_order_relaxed), cutoff);
}

void Tandro_Beta3AudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());

    const auto states = readCachedStates();
    retuneCrossover();
    updateAllPassFilters();
    updateMonitorFilter();

    // Every later step works on channels 0 and 1; a narrower block cannot come
    // from an accepted layout and is silenced rather than half processed.
    if (buffer.getNumChannels() < 2)
    {
        buffer.clear();
        return;
    }

    // Every input block that is not quiet feeds the input meter, whatever its
    // length: its band filters then see one continuous signal and the
    // averaging window counts real time, so the readings (and the fix decided
    // from them) do not depend on the host's block size. The output meter
    // goes by the output's own quietness (meterOutput).
    if (! isQuiet (buffer))
    {
        inputMeter.process (buffer);
        feedPhaseTurnProbe (buffer);
    }

    const auto numSamples = buffer.getNumSamples();
    DryDelayLine::ensureCapacity (bypassDelayBuffer, bypassWritePos, numSamples);

    // While the power button bypasses, the fix is off with no hold.
    if (states.bypass)
    {
        fixActive = false;
        holdRemainingSec = 0.0f;
    }

    headForBypass (states.bypass, numSamples);
    monitorFade.head (states.band == 1, numSamples);
    monoFade.head (states.mono, numSamples);

    runBypassPaths (buffer);
    applyBandMonitor (buffer);
    MonoListening::apply (buffer, monoFade);
    advanceFades (numSamples);
    meterOutput (buffer);
}

void Tandro_Beta3AudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (getLatencySamples() != latencySamples)
        setLatencySamples (latencySamples);

    const auto numSamples = buffer.getNumSamples();
    DryDelayLine::ensureCapacity (bypassDelayBuffer, bypassWritePos, numSamples);

    if (buffer.getNumChannels() < 2)
    {
        buffer.clear();
    }
    else
    {
        headForBypass (true, numSamples);
        runBypassPaths (buffer);
    }

    advanceFades (numSamples);
}

void Tandro_Beta3AudioProcessor::headForBypass (bool bypassed, int numSamples)
{
    const auto wasRestingOnDry = bypassFade.restsOnSecond();
    bypassFade.head (bypassed, numSamples);

    // Unless the fix stayed active, the all-pass last ran before the bypass;
    // from rest its response to the present low band settles within a few
    // milliseconds, while the fade still weighs the processed signal lightly,
    // instead of replaying audio from before the bypass.
    if (wasRestingOnDry && ! bypassed && ! fixActive)
    {
        allPassLeft.reset();
        allPassRight.reset();
    }
}

void Tandro_Beta3AudioProcessor::advanceFades (int numSamples)
{
    for (auto* fade : {&bypassFade, &monitorFade, &monoFade})
        fade->advance (numSamples);
}

void Tandro_Beta3AudioProcessor::runBypassPaths (juce::AudioBuffer<float>& buffer)
{
    if (bypassFade.restsOnSecond())
        runDelayedDryPath (buffer);
    else if (bypassFade.restsOnFirst())
        runProcessedPath (buffer);
    else
        fadeBetweenProcessedAndDry (buffer);
}

void Tandro_Beta3AudioProcessor::runProcessedPath (juce::AudioBuffer<float>& buffer)
{
    // The dry history goes on, for the next bypass to fade into.
    DryDelayLine::write (bypassDelayBuffer, bypassWritePos, buffer);
    processAudio (buffer);
}

void Tandro_Beta3AudioProcessor::runDelayedDryPath (juce::AudioBuffer<float>& buffer)
{
    followInputUnheard (buffer);
    DryDelayLine::delay (bypassDelayBuffer, bypassWritePos, buffer);
}

void Tandro_Beta3AudioProcessor::followInputUnheard (const juce::AudioBuffer<float>& buffer)
{
    // The processed path keeps up with the input, so that the block which
    // ends the bypass fades to the present signal rather than to what the
    // filters held when the bypass began. While the fix is active (only the
    // host's bypass keeps it so) the whole path runs, the all-pass included;
    // otherwise the crossover's history is all there is to keep, and the
    // fix's fades, which nobody hears, rest where the fix is: off.
    if (fixActive)
    {
        processAudio (copyOfBlock (buffer));
        return;
    }

    crossover.skip (buffer.getReadPointer (0), buffer.getReadPointer (1), buffer.getNumSamples());

    for (auto& fade : lowBandFades)
        fade.restOn (false);
}

void Tandro_Beta3AudioProcessor::fadeBetweenProcessedAndDry (juce::AudioBuffer<float>& buffer)
{
    auto& delayedDry = copyOfBlock (buffer);
    DryDelayLine::delay (bypassDelayBuffer, bypassWritePos, delayedDry);
    processAudio (buffer);
    bypassFade.mixStereo (buffer, buffer, delayedDry, buffer.getNumSamples());
}

Tandro_Beta3AudioProcessor::BlockStates Tandro_Beta3AudioProcessor::readCachedStates()
{
    BlockStates states {};
    states.bypass = isOn (bpassdelayParam);
    // A non-finite raw value (a host can send a NaN) keeps the previous
    // block's band rather than reaching an integer conversion.
    const auto band = bandSelectParam->load (std::memory_order_relaxed);
    states.band = std::isfinite (band) ? static_cast<int> (juce::jlimit (0.0f, 1.0f, band)) : currentBand.load (std::memory_order_relaxed);
    states.mono = isOn (monoListenParam);
    states.channel = isOn (chnlParam);

    currentBypass.store (states.bypass, std::memory_order_relaxed);
    currentBand.store (states.band, std::memory_order_relaxed);
    currentMono.store (states.mono, std::memory_order_relaxed);
    currentChannel.store (states.channel, std::memory_order_relaxed);
    return states;
}

void Tandro_Beta3AudioProcessor::retuneCrossover()
{
    const auto frequency = frequencyParam->load (std::memory_order_relaxed);

    // A non-finite frequency moves nothing (it would retune every block).
    if (! std::isfinite (frequency))
        return;

    const auto target = juce::jlimit (lowestCrossoverHz, highestCrossoverHz, 2.0f * frequency);

    if (std::abs (target - crossover.crossoverHz) < crossoverRetuneHz)
        return;

    crossover.crossoverHz = target;

    if (crossover.prepared)
        crossover.loadIR (target);
}

bool Tandro_Beta3AudioProcessor::isQuiet (const juce::AudioBuffer<float>& buffer)
{
    return buffer.getMagnitude (0, buffer.getNumSamples()) < quietPeak;
}

void Tandro_Beta3AudioProcessor::sizeBlockCopy (int numSamples)
{
    blockCopy.setSize (2, numSamples, false, false, true);
}

juce::AudioBuffer<float>& Tandro_Beta3AudioProcessor::copyOfBlock (const juce::AudioBuffer<float>& block)
{
    const auto numSamples = block.getNumSamples();
    sizeBlockCopy (numSamples);

    for (int channel = 0; channel < 2; ++channel)
        blockCopy.copyFrom (channel, 0, block, channel, 0, numSamples);

    return blockCopy;
}

void Tandro_Beta3AudioProcessor::runMonitorChains (juce::AudioBuffer<float>& buffer)
{
    if (buffer.getNumSamples() == 0)
        return;

    juce::dsp::AudioBlock<float> block (buffer);

    for (size_t channel = 0; channel < 2; ++channel)
    {
        auto channelBlock = block.getSingleChannelBlock (channel);
        monitorLowPass[channel].process (juce::dsp::ProcessContextReplacing<float> (channelBlock));
    }
}

void Tandro_Beta3AudioProcessor::applyBandMonitor (juce::AudioBuffer<float>& buffer)
{
    if (monitorFade.restsOnFirst())
        return;

    if (monitorFade.restsOnSecond())
    {
        runMonitorChains (buffer);
        return;
    }

    auto& lowPassed = copyOfBlock (buffer);
    runMonitorChains (lowPassed);
    monitorFade.mixStereo (buffer, buffer, lowPassed, buffer.getNumSamples());
}

void Tandro_Beta3AudioProcessor::meterOutput (const juce::AudioBuffer<float>& output)
{
    // Counted towards silence, fed and decayed by the block it meters: the
    // output follows the input by 256 samples, so the input's quietness would
    // cut the end of every burst off the output meter at short blocks and
    // feed it the start of the gap after at long ones. The quiet blocks of a
    // gap are fed too, until the output is silent: the band filters' ringing
    // after a burst then always reaches the sums whole, rather than as far as
    // the host's block happens to reach, and the gap adds next to nothing.
    const auto numSamples = output.getNumSamples();

    if (! isQuiet (output))
    {
        silentSampleCount = 0;
        signalPresent = true;
    }
    else
    {
        // The count stops at the limit, which is all anything reads of it.
        if (silentSampleCount < silenceSamples)
            silentSampleCount += juce::jmin (numSamples, silenceSamples);

        if (silentSampleCount >= silenceSamples)
            signalPresent = false;
    }

    if (signalPresent)
    {
        outputMeter.process (output);
        return;
    }

    const auto perSample = std::exp (-1.0f / static_cast<float> (sampleRate.load (std::memory_order_relaxed)));
    outputMeter.decayBands (std::pow (perSample, static_cast<float> (numSamples)));
}
