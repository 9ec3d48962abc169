#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <vector>

/** What a saved state holds besides the parameters' current values: the
    parameter tree as it was built or last restored (its children in their
    order, their other attributes, children naming no parameter, the root's
    attributes), kept apart from the live tree.

    The live tree belongs to the message thread: the tree's timer and the
    window write pending values into it through the undo manager, and undo and
    redo change it. A host may save on any thread, so a save built from the
    live tree would either write into the undo history from that thread or
    read the tree while undo changes it. A save built from this template
    reads only its own copy and the parameters' atomic values.

    Not thread-safe itself: the processor serialises save and restore. */
class StateTemplate
{
public:
    /** Keeps a copy of the tree that the parameter tree is about to take (or
        has just built), every parameter holding a child in it, and notes which
        child each parameter's value goes to: the last one naming it, as the
        parameter tree connects them. Allocates. */
    void reset (const juce::ValueTree& tree, juce::AudioProcessorValueTreeState& apvts);

    /** A copy of the template in which each parameter's child holds the
        parameter's current plain value. Like the tree's own flush, a child
        whose value already reads as that number keeps its text. Allocates. */
    juce::ValueTree withCurrentValues() const;

private:
    struct Connection
    {
        int childIndex;
        const std::atomic<float>* plainValue;
    };

    juce::ValueTree shape;
    std::vector<Connection> connections;
};
