#include "engine/processor/ParameterIds.h"
#include "engine/processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace
{
/** Listens as the framework's wrappers do: every report of a parameter value
    that reaches it, a wrapper passes on to its host. */
struct HostSide : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        ++reports;
        lastValues[index] = value;
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    int reports = 0;
    std::map<int, float> lastValues;
};

std::unique_ptr<Tandro_Beta3AudioProcessor> makeProcessorFor (juce::AudioProcessor::WrapperType wrapper)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (wrapper);
    auto processor = std::make_unique<Tandro_Beta3AudioProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

juce::MemoryBlock stateWithFrequency (float frequency)
{
    auto source = makeProcessorFor (juce::AudioProcessor::wrapperType_Undefined);
    auto* parameter = source->apvts.getParameter (ParameterIds::frequency);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (frequency));
    juce::MemoryBlock block;
    source->getStateInformation (block);
    return block;
}

struct WrapperCase
{
    const char* name;
    juce::AudioProcessor::WrapperType wrapper;
    bool announces;
};

void PrintTo (const WrapperCase& wrapperCase, std::ostream* out) { *out << wrapperCase.name; }

class Lv2ValueAnnouncement : public testing::TestWithParam<WrapperCase>
{
};
} // namespace

// The LV2 wrapper tells its host a value only when the processor reports it;
// other wrappers would pass such a report on as an edit (a VST3 host records
// automation from it), so only LV2 gets one.
TEST_P (Lv2ValueAnnouncement, ReportsEveryValueOnceWhenPreparedOnlyInLv2)
{
    const auto processor = makeProcessorFor (GetParam().wrapper);
    auto* frequency = processor->apvts.getParameter (ParameterIds::frequency);
    frequency->setValueNotifyingHost (frequency->convertTo0to1 (150.0f));

    HostSide host;
    processor->addListener (&host);
    processor->prepareToPlay (48000.0, 512);
    processor->removeListener (&host);

    if (! GetParam().announces)
    {
        EXPECT_EQ (host.reports, 0);
        return;
    }

    const auto& parameters = processor->getParameters();
    ASSERT_EQ (host.reports, parameters.size());

    for (auto* parameter : parameters)
        EXPECT_EQ (host.lastValues[parameter->getParameterIndex()], parameter->getValue()) << parameter->getName (20);

    EXPECT_FLOAT_EQ (host.lastValues[frequency->getParameterIndex()], frequency->convertTo0to1 (150.0f));
}

// A restore reports what changed in every wrapper (the framework does that);
// in LV2 the processor then reports every value, the ones the restore left
// alone included, since a host may have forgotten them with its old state.
TEST_P (Lv2ValueAnnouncement, ReportsEveryValueAfterARestoreOnlyInLv2)
{
    const auto processor = makeProcessorFor (GetParam().wrapper);
    processor->prepareToPlay (48000.0, 512);
    const auto state = stateWithFrequency (123.4f);

    HostSide host;
    processor->addListener (&host);
    processor->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    processor->removeListener (&host);

    auto* frequency = processor->apvts.getParameter (ParameterIds::frequency);
    EXPECT_FLOAT_EQ (host.lastValues[frequency->getParameterIndex()], frequency->convertTo0to1 (123.4f));
    EXPECT_EQ (host.reports, GetParam().announces ? 1 + processor->getParameters().size() : 1);
}

// Reporting a value that the parameter tree already holds writes nothing into
// the tree: no undo step appears and the saved state stays the same.
TEST_P (Lv2ValueAnnouncement, LeavesTheUndoHistoryAndTheStateAlone)
{
    const auto processor = makeProcessorFor (GetParam().wrapper);
    juce::MemoryBlock before;
    processor->getStateInformation (before);
    processor->undoManager.clearUndoHistory();

    processor->prepareToPlay (48000.0, 512);
    processor->setStateInformation (before.getData(), static_cast<int> (before.getSize()));
    processor->prepareToPlay (48000.0, 512);

    juce::MemoryBlock after;
    processor->getStateInformation (after);
    EXPECT_FALSE (processor->undoManager.canUndo());
    EXPECT_EQ (after, before);
}

INSTANTIATE_TEST_SUITE_P (Wrappers,
                          Lv2ValueAnnouncement,
                          testing::Values (WrapperCase {"LV2", juce::AudioProcessor::wrapperType_LV2, true},
                                           WrapperCase {"VST3", juce::AudioProcessor::wrapperType_VST3, false},
                                           WrapperCase {"Standalone", juce::AudioProcessor::wrapperType_Standalone, false},
                                           WrapperCase {"Undefined", juce::AudioProcessor::wrapperType_Undefined, false}),
                          [] (const testing::TestParamInfo<WrapperCase>& paramInfo)
                          { return std::string (paramInfo.param.name); });
