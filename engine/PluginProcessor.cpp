/*
 * Offers one stereo input and one stereo output, and returns each block as it came.
 */
#include "engine/PluginProcessor.h"

Tandro_Beta3AudioProcessor::Tandro_Beta3AudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

void Tandro_Beta3AudioProcessor::prepareToPlay (double, int)
{
}

// The same buffer carries input in and output out, so leaving it untouched passes the audio
// through.
void Tandro_Beta3AudioProcessor::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&)
{
}

juce::AudioProcessorEditor* Tandro_Beta3AudioProcessor::createEditor()
{
    // The caller takes ownership of the editor and deletes it.
    return new juce::GenericAudioProcessorEditor (*this);
}

bool Tandro_Beta3AudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannelSet() == juce::AudioChannelSet::stereo()
        && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}
