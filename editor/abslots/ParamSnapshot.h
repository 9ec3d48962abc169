#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** One A/B slot: the normalised values (as the parameter objects report them)
    of the six user parameters. The bypass switch has no field: comparing two
    settings never turns the effect on or off. A record that capture() has not
    filled is invalid and its values are never read. */
struct ParamSnapshot
{
    float frequency = 0.0f;
    float allPassQ = 0.0f;
    float chnl = 0.0f;
    float bandSelect = 0.0f;
    float monoListen = 0.0f;
    float corrThreshold = 0.0f;
    bool isValid = false;
};

/** Taking and restoring slots through the parameter tree. Message thread
    only; new values reach the audio thread through the parameters' own
    atomics. */
namespace ParamSnapshots
{
/** The six parameters' current normalised values, marked valid. */
ParamSnapshot capture (juce::AudioProcessorValueTreeState&);

/** Sets each stored value with setValueNotifyingHost, in the order frequency,
    allPassQ, chnl, bandSelect, monoListen, corrThreshold; an ID the tree does
    not know is skipped and an invalid snapshot changes nothing. No gesture
    and no undo transaction of its own. */
void apply (juce::AudioProcessorValueTreeState&, const ParamSnapshot&);

/** Writes every parameter change the tree has not yet taken in into the
    tree, through its undo manager, so that it closes the transaction it
    belongs to. The tree otherwise takes changes in on its own timer, up to
    half a second later, and a transaction begun in between would swallow
    them. */
void flushPendingChanges (juce::AudioProcessorValueTreeState&);
} // namespace ParamSnapshots
