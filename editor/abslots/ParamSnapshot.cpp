/*
 * Moves a fixed set of parameter values between the processor's state and a snapshot, with one
 * table driving both directions.
 */
#include "editor/abslots/ParamSnapshot.h"

#include "engine/processor/ParameterIds.h"

namespace
{
struct Field
{
    const char* parameterId;
    // Pointer to the snapshot member, so one loop can read or write whichever member a row names.
    float ParamSnapshot::*value;
};

// The order in which a slot is taken and applied.
constexpr Field fields[] = {
    {ParameterIds::frequency, &ParamSnapshot::frequency},
    {ParameterIds::allPassQ, &ParamSnapshot::allPassQ},
    {ParameterIds::chnl, &ParamSnapshot::chnl},
    {ParameterIds::bandSelect, &ParamSnapshot::bandSelect},
    {ParameterIds::monoListen, &ParamSnapshot::monoListen},
    {ParameterIds::corrThreshold, &ParamSnapshot::corrThreshold},
};
} // namespace

ParamSnapshot ParamSnapshots::capture (juce::AudioProcessorValueTreeState& apvts)
{
    ParamSnapshot snapshot;

    // Values are normalised, 0 to 1, as setValueNotifyingHost() expects them back; an id without a
    // parameter is skipped.
    for (const auto& field : fields)
        if (auto* parameter = apvts.getParameter (field.parameterId))
            snapshot.*field.value = parameter->getValue();

    snapshot.isValid = true;
    return snapshot;
}

void ParamSnapshots::apply (juce::AudioProcessorValueTreeState& apvts, const ParamSnapshot& snapshot)
{
    // A snapshot not marked valid changes nothing, so switching to such a slot keeps the current
    // settings.
    if (! snapshot.isValid)
        return;

    for (const auto& field : fields)
        if (auto* parameter = apvts.getParameter (field.parameterId))
            parameter->setValueNotifyingHost (snapshot.*field.value);
}

// The copy is discarded; callers need only the flush, before a transaction begins or is undone.
void ParamSnapshots::flushPendingChanges (juce::AudioProcessorValueTreeState& apvts)
{
    // Copying the state is the tree's public way to take pending values in.
    juce::ignoreUnused (apvts.copyState());
}
