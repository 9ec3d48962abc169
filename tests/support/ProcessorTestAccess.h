/*
 * Gives tests direct access to a processor's internal state. Only a reference to the processor is
 * held, so each call reads the live member: accessors returning a non-const reference also let a
 * test overwrite state between blocks, while the const and by-value ones only observe it.
 */
#pragma once

#include "engine/processor/PluginProcessor.h"

/** Reaches the processor's private engine state for tests. */
class ProcessorTestAccess
{
public:
    explicit ProcessorTestAccess (Tandro_Beta3AudioProcessor& p)
        : processor (p)
    {
    }

    bool& fixActive() { return processor.fixActive; }
    float& holdRemainingSec() { return processor.holdRemainingSec; }
    bool signalPresent() const { return processor.signalPresent; }
    int silentSampleCount() const { return processor.silentSampleCount; }
    /** Each fade's side is the position its switch had in the last block. */
    const Crossfade& bypassFade() const { return processor.bypassFade; }
    const Crossfade& monitorFade() const { return processor.monitorFade; }
    const Crossfade& monoFade() const { return processor.monoFade; }
    juce::AudioBuffer<float>& bypassDelayBuffer() { return processor.bypassDelayBuffer; }
    int bypassWritePos() const { return processor.bypassWritePos; }
    LinearPhaseCrossover& crossover() { return processor.crossover; }
    juce::AudioBuffer<float>& lowBandBuffer() { return processor.lowBandBuffer; }
    juce::AudioBuffer<float>& highBandBuffer() { return processor.highBandBuffer; }
    ModulatedAllPass& allPassLeft() { return processor.allPassLeft; }
    ModulatedAllPass& allPassRight() { return processor.allPassRight; }
    /* The chain's get takes its index as a template argument, so the run-time stage is turned into
       one by a branch: 0 gives the first filter, any other value the second. The channel indexes
       monitorLowPass directly and must be within its range. */
    juce::dsp::IIR::Filter<float>& monitorStage (int channel, int stage)
    {
        auto& chain = processor.monitorLowPass[channel];
        return stage == 0 ? chain.get<0>() : chain.get<1>();
    }
    PhaseTurnProbe& phaseTurnProbe() { return processor.phaseTurnProbe; }
    PhaseTurnProbe::Reading& phaseTurnReading() { return processor.phaseTurnProbe.reading; }
    float lastAllPassFreq() const { return processor.lastAllPassFreq; }
    float lastMonitorCutoff() const { return processor.lastMonitorCutoff; }

private:
    /* The processor must outlive this object; ProcessorHarness declares it before its access
       member for that order. */
    Tandro_Beta3AudioProcessor& processor;
};
