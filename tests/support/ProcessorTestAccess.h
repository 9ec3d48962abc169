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
    bool& prevFixActive() { return processor.prevFixActive; }
    float& holdRemainingSec() { return processor.holdRemainingSec; }
    bool signalPresent() const { return processor.signalPresent; }
    int silentSampleCount() const { return processor.silentSampleCount; }
    bool prevBypass() const { return processor.prevBypass; }
    int prevBand() const { return processor.prevBand; }
    bool prevMono() const { return processor.prevMono; }
    bool prevChannel() const { return processor.prevChannel; }
    bool resumingFromHostBypass() const { return processor.resumingFromHostBypass; }
    juce::AudioBuffer<float>& bypassDelayBuffer() { return processor.bypassDelayBuffer; }
    int bypassWritePos() const { return processor.bypassWritePos; }
    LinearPhaseCrossover& crossover() { return processor.crossover; }
    juce::AudioBuffer<float>& lowBandBuffer() { return processor.lowBandBuffer; }
    juce::AudioBuffer<float>& highBandBuffer() { return processor.highBandBuffer; }
    ModulatedAllPass& allPassLeft() { return processor.allPassLeft; }
    ModulatedAllPass& allPassRight() { return processor.allPassRight; }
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
    Tandro_Beta3AudioProcessor& processor;
};
