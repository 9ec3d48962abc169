#pragma once

#include "editor/presets/PresetFile.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** Moves preset values between a file's numbers and the parameter tree.

    Every value goes to the host through setValueNotifyingHost, one parameter
    after the other in file order, and joins the undo transaction that is
    current: a load begins none. The power switch is never touched. Message
    thread. */
class PresetParameters
{
public:
    /** The plain values the parameter tree holds now, in file order. */
    static PresetFile::Values capture (juce::AudioProcessorValueTreeState&);

    /** Sets each parameter from a plain value, which the parameter's own
        conversion clamps to its range and snaps to its step. */
    static void apply (juce::AudioProcessorValueTreeState&, const PresetFile::Values&);

    /** Sets the six preset parameters to their defaults. */
    static void restoreDefaults (juce::AudioProcessorValueTreeState&);
};
