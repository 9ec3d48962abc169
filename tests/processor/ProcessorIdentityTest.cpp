/*
 * Pins what a host can query from a processor that has been constructed but never prepared: its
 * name, program and MIDI answers, buses, parameter list, accepted layouts and starting settings.
 * Each test builds its own processor, so no state passes between them, and no audio is run. Two of
 * the tests walk a local table of expected rows, with the row's id or name in most failure
 * messages.
 */
#include "engine/processor/ParameterIds.h"
#include "engine/processor/PluginProcessor.h"

#include <gtest/gtest.h>

TEST (ProcessorIdentity, NameProgramsMidiTailAndEditor)
{
    Tandro_Beta3AudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Tandro");
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getBusCount (true), 1);
    EXPECT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);

    // The saved state is taken before and after the program calls, so a program change or rename
    // that leaked into it would show as a byte difference, even where the getters still answer
    // correctly.
    juce::MemoryBlock before;
    processor.getStateInformation (before);
    // With a single program, index 3 is out of range: the current program has to stay 0, and the
    // rename below must not stick either.
    processor.setCurrentProgram (3);
    processor.changeProgramName (0, "renamed");
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    EXPECT_EQ (processor.getProgramName (7), "");
    juce::MemoryBlock after;
    processor.getStateInformation (after);
    EXPECT_EQ (before, after);
}

TEST (ProcessorIdentity, SevenParametersInCreationOrder)
{
    const struct
    {
        const char* id;
        const char* name;
        bool isFloat;
        // All in real units, not normalised. The switches use 0 to 1 in steps of 1 with no skew.
        float start, end, interval, skew, defaultValue;
    } expected[] = {
        {ParameterIds::frequency, "FREQ", true, 20.0f, 500.0f, 0.1f, 0.3f, 80.0f},
        {ParameterIds::allPassQ, "FOCUS", true, 0.3f, 10.0f, 0.01f, 0.5f, 0.71f},
        {ParameterIds::chnl, "CHNL", false, 0, 1, 1, 1, 0},
        {ParameterIds::bandSelect, "BAND", false, 0, 1, 1, 1, 0},
        {ParameterIds::monoListen, "MODE", false, 0, 1, 1, 1, 0},
        {ParameterIds::corrThreshold, "THR", true, 0.0f, 1.0f, 0.01f, 1.0f, 1.0f},
        {ParameterIds::bpassdelay, "Bypass", false, 0, 1, 1, 1, 0},
    };

    Tandro_Beta3AudioProcessor processor;
    const auto& parameters = processor.getParameters();
    // Fatal on a mismatch, because the loop below indexes both the table and the parameter list up
    // to 6.
    ASSERT_EQ (parameters.size(), 7);

    for (int index = 0; index < 7; ++index)
    {
        const auto& e = expected[index];
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[index]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getParameterIndex(), index);
        EXPECT_EQ (parameter->paramID, e.id);
        EXPECT_EQ (parameter->getName (100), e.name);
        EXPECT_EQ (parameter->getVersionHint(), 0);
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_FALSE (parameter->isMetaParameter());
        EXPECT_EQ (parameter->getLabel(), "");
        // The type is checked from both sides: a parameter that is neither float nor bool passes
        // this line when isFloat is false, but fails the next.
        EXPECT_EQ (dynamic_cast<juce::AudioParameterFloat*> (parameter) != nullptr, e.isFloat) << e.id;
        EXPECT_EQ (dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr, ! e.isFloat) << e.id;

        const auto& range = parameter->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, e.start) << e.id;
        EXPECT_FLOAT_EQ (range.end, e.end) << e.id;
        EXPECT_FLOAT_EQ (range.interval, e.interval) << e.id;
        EXPECT_FLOAT_EQ (range.skew, e.skew) << e.id;
        EXPECT_FALSE (range.symmetricSkew);
        // The default is stored normalised, so it makes a round trip through the skew. For FREQ,
        // 80 Hz is (60 / 480)^0.3, about 0.536, and converts back to 80. Neighbouring floats near
        // 80 lie about 7.6e-6 apart, so the tolerance there admits only the exact value.
        EXPECT_NEAR (parameter->convertFrom0to1 (parameter->getDefaultValue()), e.defaultValue, 1e-6f) << e.id;
        // The raw value the tree hands out is already in real units, hence no conversion here.
        EXPECT_NEAR (processor.apvts.getRawParameterValue (e.id)->load(), e.defaultValue, 1e-6f) << e.id;
    }
}

TEST (ProcessorIdentity, OnlyStereoInToStereoOutIsAccepted)
{
    using Set = juce::AudioChannelSet;
    const struct
    {
        const char* name;
        // An empty array means no bus at all in that direction, unlike a bus with its channels
        // disabled.
        juce::Array<Set> inputs, outputs;
        bool accepted;
    } cases[] = {
        {"stereo to stereo", {Set::stereo()}, {Set::stereo()}, true},
        {"mono to stereo", {Set::mono()}, {Set::stereo()}, false},
        {"stereo to mono", {Set::stereo()}, {Set::mono()}, false},
        {"mono to mono", {Set::mono()}, {Set::mono()}, false},
        {"surround", {Set::create5point1()}, {Set::create5point1()}, false},
        {"no input bus", {}, {Set::stereo()}, false},
        {"no output bus", {Set::stereo()}, {}, false},
    };

    Tandro_Beta3AudioProcessor processor;

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses = c.inputs;
        layout.outputBuses = c.outputs;
        // This only asks about the layout without applying it, so one processor serves every row.
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.accepted) << c.name;
    }
}

TEST (ProcessorIdentity, AdvancedSettingsStartAtTheirDefaults)
{
    Tandro_Beta3AudioProcessor processor;
    EXPECT_EQ (processor.holdTimeMs.load(), 1000.0f);
    EXPECT_EQ (processor.monitorCutoffHz.load(), 200.0f);
    EXPECT_EQ (processor.corrAvgTimeMs.load(), 650.0f);
    EXPECT_EQ (processor.sampleRate.load(), 44100.0);
    EXPECT_FALSE (processor.currentBypass.load());
    // The latency is already reported before any preparation.
    EXPECT_EQ (processor.getLatencySamples(), 256);
}
