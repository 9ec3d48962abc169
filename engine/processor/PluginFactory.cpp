#include "engine/processor/PluginProcessor.h"

// The plug-in wrappers create every instance through this factory.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Tandro_Beta3AudioProcessor();
}
