// The processor's editor hook lives with the editor, so that the engine
// library includes no window code.
#include "editor/PluginEditor.h"

juce::AudioProcessorEditor* Tandro_Beta3AudioProcessor::createEditor()
{
    return new Tandro_Beta3AudioProcessorEditor (*this);
}
