/*
 * Checks two directions between the editor and the processor: updateLabels() turns the processor's
 * cached states into the looks of the controls, and clicks write parameters. The tests set cached
 * fields such as currentBypass directly, refresh, and read the looks back. A click on the channel,
 * mode or band button moves the parameter alone, and its look follows once a processed block has
 * updated the cached state. The power button differs: its click changes the parameter, the cached
 * state and the light together. The second fixture processes blocks to run the path from parameter
 * to look.
 */
#include "tests/support/EditorFixture.h"

namespace
{
struct Look
{
    bool enabled;
    float alpha;
};

void expectLook (const juce::Component& c, Look look, const char* name)
{
    EXPECT_EQ (c.isEnabled(), look.enabled) << name;
    EXPECT_FLOAT_EQ (c.getAlpha(), look.alpha) << name;
}

bool takesClicks (const juce::Component& c)
{
    // Both flags start at the opposite of a harmless default: if the call left children unwritten,
    // the check below would fail instead of passing by luck.
    bool self = false, children = true;
    c.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (children) << "never for children";
    return self;
}
} // namespace

class EditorRefresh : public EditorFixture
{
protected:
    /** The components the bypass dims and those it must leave alone. */
    void expectBypassedLook (bool bypassed)
    {
        // One helper serves both directions: bypassed gives {false, 0.4f}, not bypassed gives
        // {true, 1.0f}, which is the same as untouched.
        const Look dimmed {! bypassed, bypassed ? 0.4f : 1.0f};
        const Look untouched {true, 1.0f};

        expectLook (frequencyKnob(), dimmed, "frequency knob");
        expectLook (thresholdKnob(), dimmed, "threshold knob");
        expectLook (widthKnob(), dimmed, "width knob");
        expectLook (channelButton(), dimmed, "channel button");
        expectLook (slotAButton(), dimmed, "slot A button");
        expectLook (slotBButton(), dimmed, "slot B button");
        expectLook (undoButton(), dimmed, "undo button");
        expectLook (redoButton(), dimmed, "redo button");

        // The labels fade with the knobs but are not disabled; what stops their clicks during
        // bypass is the mouse interception flag, so it is checked separately.
        for (auto* l : {&tooltipsLabel(), &menuLabel(), &presetLabel()})
        {
            expectLook (*l, {true, dimmed.alpha}, "label stays enabled");
            EXPECT_EQ (takesClicks (*l), ! bypassed) << l->getText();
        }

        // These must stay usable during bypass; a disabled power button, for one, could not be
        // clicked to end it.
        expectLook (modeButton(), untouched, "mode button");
        expectLook (bandButton(), untouched, "band button");
        expectLook (powerButton(), untouched, "power button");
        expectLook (chevronButton(), untouched, "fold button");
        expectLook (resizeCorner(), untouched, "corner resizer");
        // The light's on state means bypassed, not processing.
        EXPECT_EQ (powerButton().getOn(), bypassed);
    }
};

TEST_F (EditorRefresh, BypassDimsExactlyTheFixControlsAndClearingRestoresThem)
{
    expectBypassedLook (false);

    processor.currentBypass = true;
    editor->updateLabels();
    expectBypassedLook (true);

    processor.currentBypass = false;
    editor->updateLabels();
    // Repeating the first check catches a control left at 0.4 alpha or disabled after the bypass
    // ends.
    expectBypassedLook (false);
}

TEST_F (EditorRefresh, ButtonsMirrorTheCachedStates)
{
    processor.currentChannel = true;
    processor.currentMono = true;
    processor.currentBand = 1;
    editor->updateLabels();
    EXPECT_EQ (channelButton().getShownText(), "Left");
    EXPECT_EQ (modeButton().getShownText(), "Mono");
    EXPECT_EQ (bandButton().getShownText(), "Low");

    // Going back from the set states shows that the refresh also clears a look, which a check from
    // a new editor could not tell from the initial texts.
    processor.currentChannel = false;
    processor.currentMono = false;
    processor.currentBand = 0;
    editor->updateLabels();
    EXPECT_EQ (channelButton().getShownText(), "Right");
    EXPECT_EQ (modeButton().getShownText(), "Stereo");
    EXPECT_EQ (bandButton().getShownText(), "Full");
}

TEST_F (EditorRefresh, PowerLightFollowsABypassSetWithoutAClick)
{
    // As host automation or a restored state would: only the cached state changes.
    processor.currentBypass = true;

    // Waits up to 200 passes of 10 ms, about two seconds, and stops as soon as the light is on.
    // updateLabels() is not called here, since that would hide a timer that does not run.
    for (int i = 0; i < 200 && ! powerButton().getOn(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    EXPECT_TRUE (powerButton().getOn()) << "the timer's refresh lights the LED";
    EXPECT_FALSE (frequencyKnob().isEnabled());

    // A window opened while bypassed shows it from the start.
    Tandro_Beta3AudioProcessorEditor second (processor);
    // Neither the message loop nor updateLabels() runs between construction and this read, so the
    // light has to be set while the editor is being constructed.
    EXPECT_TRUE (dynamic_cast<RoundedPowerButton*> (second.findChildWithID ("6"))->getOn());
}

TEST_F (EditorRefresh, PowerClickSetsTheOppositeOfTheCachedState)
{
    struct Case
    {
        bool cached;
        float parameter;
    };
    // Parameter and cached state disagree in the first two cases.
    const Case cases[] = {{false, 1.0f}, {true, 0.0f}, {false, 0.0f}, {true, 1.0f}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("cached ") + (c.cached ? "on" : "off") + ", parameter " + juce::String (c.parameter));
        setParameter ("bpassdelay", c.parameter);
        processor.currentBypass = c.cached;
        // Brings the light in line with the cached state before the click, so the check on the
        // light afterwards sees a real change.
        editor->updateLabels();

        click (powerButton());
        EXPECT_EQ (processor.currentBypass.load(), ! c.cached);
        EXPECT_FLOAT_EQ (parameterValue ("bpassdelay"), c.cached ? 0.0f : 1.0f);
        EXPECT_EQ (powerButton().getOn(), ! c.cached) << "the light changes at once";

        editor->updateLabels();
        // The click has inverted the bypass, so the knob is enabled exactly when the state before
        // the click was bypassed.
        EXPECT_EQ (frequencyKnob().isEnabled(), c.cached) << "the next refresh already dims or restores";
    }
}

TEST_F (EditorRefresh, ChannelModeAndBandClicksToggleTheirParameters)
{
    const std::pair<BacklitButton*, const char*> buttons[] = {
        {&channelButton(), "chnl"},
        {&modeButton(), "monoListen"},
        {&bandButton(), "bandSelect"}};

    for (const auto& [button, id] : buttons)
    {
        SCOPED_TRACE (id);
        const auto lookBefore = button->getOn();
        click (*button);
        EXPECT_FLOAT_EQ (parameterValue (id), 1.0f);
        EXPECT_EQ (button->getOn(), lookBefore) << "the look waits for the processed state";
        // No block has run, so the cached state is still the old one. Returning to 0 shows that
        // these buttons toggle the parameter itself; a toggle of the cached state would write 1
        // again.
        click (*button);
        EXPECT_FLOAT_EQ (parameterValue (id), 0.0f);
    }
}

TEST_F (EditorRefresh, WhileBypassedTheChannelButtonIgnoresClicksButListeningControlsWork)
{
    processor.currentBypass = true;
    editor->updateLabels();

    click (channelButton());
    EXPECT_FLOAT_EQ (parameterValue ("chnl"), 0.0f);
    // An ignored click must not leave the button drawn as held down.
    EXPECT_FALSE (channelButton().getPressed());

    click (modeButton());
    EXPECT_FLOAT_EQ (parameterValue ("monoListen"), 1.0f);
    click (bandButton());
    EXPECT_FLOAT_EQ (parameterValue ("bandSelect"), 1.0f);
}

/** The audio thread's side: a block processed with new parameter values
    updates the cached states, which the next refresh shows. */
class EditorRefreshWithAudio : public EditorRefresh
{
protected:
    void processOneBlock()
    {
        // Prepares on the first call only, so a test can process several blocks in a row without
        // resetting the processor between them.
        if (! prepared)
        {
            processor.prepareToPlay (48000.0, 512);
            prepared = true;
        }

        // Two channels of 512 samples match the block size given to prepareToPlay(). Silence is
        // enough, because only the cached states are of interest.
        juce::AudioBuffer<float> buffer (2, 512);
        buffer.clear();
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    void TearDown() override
    {
        // The processor is still used after this call, so the base TearDown() must leave it alive.
        EditorRefresh::TearDown();

        if (prepared)
            processor.releaseResources();
    }

    // Pairs prepareToPlay() with releaseResources(): a test that never processes a block releases
    // nothing.
    bool prepared = false;
};

TEST_F (EditorRefreshWithAudio, ButtonLooksFollowTheFirstProcessedBlock)
{
    click (channelButton());
    click (modeButton());
    click (bandButton());
    editor->updateLabels();
    EXPECT_EQ (channelButton().getShownText(), "Right") << "not before a block";

    processOneBlock();
    editor->updateLabels();
    EXPECT_EQ (channelButton().getShownText(), "Left");
    EXPECT_EQ (modeButton().getShownText(), "Mono");
    EXPECT_EQ (bandButton().getShownText(), "Low");
}

TEST_F (EditorRefreshWithAudio, PowerLightFollowsHostAutomation)
{
    // Set without a click, so nothing but the processed block can carry the value into the cached
    // state.
    setParameter ("bpassdelay", 1.0f);
    processOneBlock();
    editor->updateLabels();
    EXPECT_TRUE (powerButton().getOn());
    EXPECT_FALSE (thresholdKnob().isEnabled());

    setParameter ("bpassdelay", 0.0f);
    processOneBlock();
    editor->updateLabels();
    EXPECT_FALSE (powerButton().getOn());
    EXPECT_TRUE (thresholdKnob().isEnabled());
}
