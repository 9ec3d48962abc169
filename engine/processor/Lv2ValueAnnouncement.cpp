#include "engine/processor/Lv2ValueAnnouncement.h"

void announceParameterValuesToLv2Host (juce::AudioProcessor& processor)
{
    if (processor.wrapperType != juce::AudioProcessor::wrapperType_LV2)
        return;

    // The parameter tree's own listener ignores a report of the value it
    // already holds, so nothing is written into the tree or its undo history.
    for (auto* parameter : processor.getParameters())
        parameter->sendValueChangedMessageToListeners (parameter->getValue());
}
