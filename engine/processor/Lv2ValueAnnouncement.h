#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Tells an LV2 host the current value of every parameter of processor.

    The framework's LV2 wrapper exposes the parameters as patch properties,
    answers no patch:Get and sends a patch:Set, at its next run, only for a
    parameter that the processor's listeners were told had changed; a host
    that never saw a change shows its own guess (Ardour shows 0). Called once
    the processor is prepared and after each restore, this reports every
    value to the listeners as it stands, so the wrapper sends them all.

    Does nothing in any other wrapper: there the report would reach the host
    as an edit (a VST3 host records automation from it). Not for the audio
    thread: parameter listeners may allocate. */
void announceParameterValuesToLv2Host (juce::AudioProcessor& processor);
