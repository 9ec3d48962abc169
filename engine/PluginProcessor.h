/*
 * Answers the host's queries about tail, MIDI, programs and state inline with fixed values, while
 * bus layout, block processing and editor creation are defined out of line.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The plug-in's processor. For now a stereo pass-through. */
class Tandro_Beta3AudioProcessor : public juce::AudioProcessor
{
public:
    Tandro_Beta3AudioProcessor();
    ~Tandro_Beta3AudioProcessor() override = default;

    const juce::String getName() const override { return "Tandro"; }

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    /* Zero holds because the output stops with the input; processing that rings on would have to
       report its length here. */
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override;
    /* Must stay true as long as createEditor returns an editor. */
    bool hasEditor() const override { return true; }

    /* One rather than zero, since some hosts cope badly with a plug-in that reports no programs. */
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tandro_Beta3AudioProcessor)
};
