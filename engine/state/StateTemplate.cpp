/*
 * Builds the state to save from a private copy of the parameter tree and the parameters' atomic
 * values. One pass links each parameter to a child index; a save then copies the tree again and
 * writes the values through those links. The links hold only while the copy keeps its child order,
 * so both are replaced together.
 */
#include "engine/state/StateTemplate.h"

#include <algorithm>

namespace
{
const juce::Identifier idProperty ("id"), valueProperty ("value");
} // namespace

void StateTemplate::reset (const juce::ValueTree& tree, juce::AudioProcessorValueTreeState& apvts)
{
    shape = tree.createCopy();
    connections.clear();

    // Every child whose id names a parameter connects to it, whatever its
    // type, and a later child takes the parameter over from an earlier one.
    for (int i = 0; i < shape.getNumChildren(); ++i)
    {
        const auto id = shape.getChild (i)[idProperty].toString();

        if (apvts.getParameter (id) == nullptr)
            continue;

        const auto* plainValue = apvts.getRawParameterValue (id);
        // The atomic's address stands for the parameter, so each parameter has at most one entry.
        const auto earlier = std::find_if (connections.begin(), connections.end(), [plainValue] (const Connection& c)
                                           { return c.plainValue == plainValue; });

        if (earlier != connections.end())
            earlier->childIndex = i;
        else
            connections.push_back ({i, plainValue});
    }
}

juce::ValueTree StateTemplate::withCurrentValues() const
{
    auto state = shape.createCopy();

    for (const auto& connection : connections)
    {
        auto child = state.getChild (connection.childIndex);
        const auto value = connection.plainValue->load();
        const auto* stored = child.getPropertyPointer (valueProperty);

        // A stored text such as "0.50" stays when the value is 0.5; a missing property is added.
        if (stored == nullptr || static_cast<float> (*stored) != value)
            child.setProperty (valueProperty, value, nullptr);
    }

    return state;
}
