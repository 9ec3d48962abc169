#include "editor/abslots/ParamSnapshot.h"
#include "engine/processor/ParameterIds.h"
#include "tests/support/EditorFixture.h"
#include "tests/support/PeerMouse.h"

#include <map>

namespace
{
const char* const userParameters[] = {ParameterIds::frequency, ParameterIds::allPassQ, ParameterIds::chnl, ParameterIds::bandSelect, ParameterIds::monoListen, ParameterIds::corrThreshold};

/** Counts every value change of one parameter, whoever makes it. */
struct ChangeCounter : juce::AudioProcessorParameter::Listener
{
    explicit ChangeCounter (juce::AudioProcessorParameter& p)
        : parameter (p)
    {
        parameter.addListener (this);
    }

    ~ChangeCounter() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool) override {}

    juce::AudioProcessorParameter& parameter;
    int changes = 0;
};
} // namespace

/** The header's A/B and undo buttons, clicked through the window's peer so
    that the framework's radio group, enablement and knob gestures take part. */
class ABSlots : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        open();
    }

    void TearDown() override
    {
        close();
        EditorFixture::TearDown();
    }

    void open()
    {
        if (editor == nullptr)
            editor = std::make_unique<Tandro_Beta3AudioProcessorEditor> (processor);

        shown = std::make_unique<GuiTestSupport::ScopedOnDesktop> (*editor);
        mouse = std::make_unique<PeerMouse> (*editor);
    }

    void close()
    {
        mouse.reset();
        shown.reset();
        editor.reset();
    }

    std::map<juce::String, float> userValues()
    {
        std::map<juce::String, float> values;

        for (auto* id : userParameters)
            values[id] = parameterValue (id);

        return values;
    }

    /** Turns a knob as a user does: a drag that starts on its upper rim,
        clear of the value in its middle. */
    void turn (EditableSlider& knob, float pixelsUp)
    {
        mouse->drag (knob, {(float) knob.getWidth() / 2.0f, (float) knob.getHeight() * 0.1f}, {0.0f, -pixelsUp});
    }

    /** What the tree's own timer does a little later. */
    void letTheTreeTakeChangesIn() { juce::ignoreUnused (processor.apvts.copyState()); }

    void expectActive (juce::TextButton& active, juce::TextButton& other)
    {
        EXPECT_TRUE (active.getToggleState()) << active.getButtonText().toStdString() << " highlighted";
        EXPECT_FALSE (other.getToggleState()) << other.getButtonText().toStdString() << " not highlighted";
    }

    std::unique_ptr<GuiTestSupport::ScopedOnDesktop> shown;
    std::unique_ptr<PeerMouse> mouse;
};

TEST_F (ABSlots, SnapshotHoldsTheSixUserParametersAndAnInvalidOneAppliesNothing)
{
    setParameter (ParameterIds::frequency, 0.25f);
    setParameter (ParameterIds::chnl, 1.0f);
    setParameter (ParameterIds::corrThreshold, 0.5f);
    const auto taken = editor->captureParams();
    EXPECT_TRUE (taken.isValid);
    EXPECT_FLOAT_EQ (taken.frequency, parameterValue (ParameterIds::frequency));
    EXPECT_FLOAT_EQ (taken.allPassQ, parameterValue (ParameterIds::allPassQ));
    EXPECT_FLOAT_EQ (taken.chnl, 1.0f);
    EXPECT_FLOAT_EQ (taken.bandSelect, parameterValue (ParameterIds::bandSelect));
    EXPECT_FLOAT_EQ (taken.monoListen, parameterValue (ParameterIds::monoListen));
    EXPECT_FLOAT_EQ (taken.corrThreshold, 0.5f);

    ParamSnapshot notTaken;
    notTaken.frequency = 1.0f;
    editor->applyParams (notTaken);
    EXPECT_FLOAT_EQ (parameterValue (ParameterIds::frequency), taken.frequency);

    setParameter (ParameterIds::chnl, 0.0f);
    setParameter (ParameterIds::corrThreshold, 1.0f);
    editor->applyParams (taken);
    EXPECT_FLOAT_EQ (parameterValue (ParameterIds::chnl), 1.0f);
    EXPECT_FLOAT_EQ (parameterValue (ParameterIds::corrThreshold), 0.5f);
}

TEST_F (ABSlots, OpensOnSlotAAndClickingEitherSlotBeforeAnyChangeChangesNothing)
{
    expectActive (slotAButton(), slotBButton());
    const auto before = userValues();

    mouse->click (slotBButton());
    expectActive (slotBButton(), slotAButton());
    EXPECT_EQ (userValues(), before) << "both slots hold the opening settings";

    // The highlighted slot again: no value and no highlight moves.
    mouse->click (slotBButton());
    expectActive (slotBButton(), slotAButton());
    EXPECT_EQ (userValues(), before);

    mouse->click (slotAButton());
    expectActive (slotAButton(), slotBButton());
    EXPECT_EQ (userValues(), before);
}

TEST_F (ABSlots, SwitchingStoresTheSlotBeingLeftAndAppliesTheOther)
{
    const auto opening = userValues();
    turn (frequencyKnob(), 60.0f);
    const auto turned = userValues();
    ASSERT_NE (turned, opening);

    mouse->click (slotBButton());
    EXPECT_EQ (userValues(), opening) << "slot B still holds the opening settings";

    setParameter (ParameterIds::corrThreshold, 0.25f); // host automation while B is active
    const auto automated = userValues();

    mouse->click (slotAButton());
    EXPECT_EQ (userValues(), turned) << "the turned frequency came back with A";

    mouse->click (slotBButton());
    EXPECT_EQ (userValues(), automated) << "the automated threshold landed in slot B";
}

TEST_F (ABSlots, OneUndoAfterASwitchRestoresTheLeftSlotAndKeepsTheHighlight)
{
    const auto opening = userValues();
    turn (frequencyKnob(), 60.0f);
    const auto turned = userValues();

    // Clicked at once, before the tree's timer has taken the turn in.
    mouse->click (slotBButton());
    ASSERT_EQ (userValues(), opening);

    mouse->click (undoButton());
    EXPECT_EQ (userValues(), turned) << "one undo takes back what the switch applied";
    expectActive (slotBButton(), slotAButton());

    // A click on A now stores the restored values into B: its earlier
    // settings are gone.
    mouse->click (slotAButton());
    EXPECT_EQ (userValues(), turned);
    mouse->click (slotBButton());
    EXPECT_EQ (userValues(), turned);
}

TEST_F (ABSlots, EachKnobGestureIsOneUndoStepAndButtonChangesJoinIt)
{
    const auto opening = userValues();
    turn (frequencyKnob(), 40.0f);
    letTheTreeTakeChangesIn();
    const auto firstTurn = userValues();

    turn (thresholdKnob(), -30.0f);
    mouse->click (channelButton()); // begins no transaction of its own
    const auto secondTurn = userValues();
    ASSERT_NE (secondTurn, firstTurn);

    // Undo right away, before the tree's timer: the last gesture still goes.
    mouse->click (undoButton());
    EXPECT_EQ (userValues(), firstTurn) << "the threshold turn and the channel click went together";

    mouse->click (undoButton());
    EXPECT_EQ (userValues(), opening);

    mouse->click (undoButton()); // nothing left to undo
    EXPECT_EQ (userValues(), opening);

    mouse->click (redoButton());
    mouse->click (redoButton());
    EXPECT_EQ (userValues(), secondTurn);
    mouse->click (redoButton()); // nothing left to redo
    EXPECT_EQ (userValues(), secondTurn);
}

TEST_F (ABSlots, AChangeJustBeforeAKnobGestureStaysInTheStepBefore)
{
    turn (frequencyKnob(), 40.0f);
    mouse->click (channelButton()); // joins the frequency turn
    const auto beforeTurn = userValues();

    // Turned at once, before the tree's timer has taken the click in.
    turn (widthKnob(), 30.0f);
    mouse->click (undoButton());
    EXPECT_EQ (userValues(), beforeTurn) << "one undo takes back the width turn alone";
}

TEST_F (ABSlots, NoSwitchTouchesTheBypassSwitch)
{
    auto& bypass = *processor.apvts.getParameter (ParameterIds::bpassdelay);
    bypass.setValueNotifyingHost (1.0f); // automation, not yet seen by a refresh
    ChangeCounter bypassChanges (bypass);

    turn (widthKnob(), 20.0f);
    mouse->click (slotBButton());
    mouse->click (slotAButton());
    mouse->click (slotAButton());
    mouse->click (undoButton());

    EXPECT_EQ (bypassChanges.changes, 0);
    EXPECT_FLOAT_EQ (bypass.getValue(), 1.0f);
}

TEST_F (ABSlots, WhileBypassedNeitherSlotsNorHistoryCanBeStepped)
{
    turn (frequencyKnob(), 40.0f);
    letTheTreeTakeChangesIn();
    const auto turned = userValues();

    processor.currentBypass = true;
    editor->updateLabels();

    for (auto* button : {&slotAButton(), &slotBButton(), &undoButton(), &redoButton()})
    {
        EXPECT_FALSE (button->isEnabled());
        EXPECT_FLOAT_EQ (button->getAlpha(), 0.4f);
        mouse->click (*button);
    }

    expectActive (slotAButton(), slotBButton());
    EXPECT_EQ (userValues(), turned);

    processor.currentBypass = false;
    editor->updateLabels();

    for (auto* button : {&slotAButton(), &slotBButton(), &undoButton(), &redoButton()})
    {
        EXPECT_TRUE (button->isEnabled());
        EXPECT_FLOAT_EQ (button->getAlpha(), 1.0f);
    }
}

TEST_F (ABSlots, AReopenedWindowStartsAfreshWhileTheHistoryLives)
{
    const auto opening = userValues();
    turn (frequencyKnob(), 40.0f);
    mouse->click (slotBButton());
    setParameter (ParameterIds::corrThreshold, 0.3f);
    mouse->click (slotAButton());
    letTheTreeTakeChangesIn();
    const auto beforeClosing = userValues();

    close();
    open();

    expectActive (slotAButton(), slotBButton());
    mouse->click (slotBButton());
    EXPECT_EQ (userValues(), beforeClosing) << "both slots hold the settings the window opened with";

    // The undo history belongs to the processor: A's values, applied just
    // before closing, go back to slot B's.
    mouse->click (undoButton());
    EXPECT_NE (userValues(), beforeClosing);
    mouse->click (undoButton());
    mouse->click (undoButton());
    mouse->click (undoButton());
    EXPECT_EQ (userValues(), opening);
}

// The band and listening modes travel with the slots like the knobs: clicked
// on in A, they go off with B and come back with A; the buttons follow at the
// first refresh after a block, and a click after a switch toggles the
// applied value.
TEST_F (ABSlots, SwitchingCarriesTheBandAndListeningModes)
{
    processor.prepareToPlay (48000.0, 256);
    const auto refreshAfterABlock = [this]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        buffer.clear();
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
        editor->updateLabels();
    };

    const auto opening = userValues();
    mouse->click (bandButton());
    mouse->click (modeButton());
    const auto monitoring = userValues();
    ASSERT_FLOAT_EQ (monitoring.at (ParameterIds::bandSelect), 1.0f);
    ASSERT_FLOAT_EQ (monitoring.at (ParameterIds::monoListen), 1.0f);

    mouse->click (slotBButton());
    EXPECT_EQ (userValues(), opening);
    refreshAfterABlock();
    EXPECT_TRUE (bandButton().getOn()) << "full band";
    EXPECT_TRUE (modeButton().getOn()) << "stereo";

    mouse->click (slotAButton());
    EXPECT_EQ (userValues(), monitoring);
    refreshAfterABlock();
    EXPECT_FALSE (bandButton().getOn()) << "low band";
    EXPECT_FALSE (modeButton().getOn()) << "mono";

    // Back to full band in A; B still holds its own settings.
    mouse->click (bandButton());
    EXPECT_FLOAT_EQ (parameterValue (ParameterIds::bandSelect), 0.0f);
    mouse->click (slotBButton());
    mouse->click (slotAButton());
    EXPECT_FLOAT_EQ (parameterValue (ParameterIds::bandSelect), 0.0f);
    EXPECT_FLOAT_EQ (parameterValue (ParameterIds::monoListen), 1.0f);

    // One undo takes back the switch to A: B's settings again.
    mouse->click (undoButton());
    EXPECT_EQ (userValues(), opening);
}
