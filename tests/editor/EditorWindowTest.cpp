/*
 * Pins the editor's geometry, control setup, size rule and component IDs to literal values, so a
 * change of layout has to be repeated here. The fixture's editor opens unfolded at 620 x 720. From
 * there the tests fold it with the chevron button or call setSize(), after which the width is held
 * between 500 and 1200 and the height follows from the width: 720/620 of it unfolded, 317/620
 * folded. The last test opens its editors through the processor instead.
 */
#include "tests/support/EditorFixture.h"

using R = juce::Rectangle<int>;

namespace
{
// Built with fromUTF8() because juce::String's plain char constructor is meant for ASCII and would
// not join these bytes into one character.
const auto unfoldedArrow = juce::String::fromUTF8 ("\xe2\x96\xb2");
const auto foldedArrow = juce::String::fromUTF8 ("\xe2\x96\xbc");
} // namespace

using EditorWindow = EditorFixture;

TEST_F (EditorWindow, OpensAtTheDesignSizeWithEveryControlInPlace)
{
    EXPECT_EQ (editor->getWidth(), 620);
    EXPECT_EQ (editor->getHeight(), 720);

    // The corner is 14 pixels square and flush with the bottom right: 620 - 14 = 606 and 720 - 14
    // = 706.
    EXPECT_EQ (resizeCorner().getBounds(), R (606, 706, 14, 14));
    EXPECT_EQ (tooltipsLabel().getBounds(), R (30, 48, 120, 16));
    EXPECT_EQ (menuLabel().getBounds(), R (420, 48, 50, 16));
    EXPECT_EQ (presetLabel().getBounds(), R (480, 48, 130, 16));
    EXPECT_EQ (powerButton().getBounds(), R (270, 226, 80, 27));
    EXPECT_EQ (channelButton().getBounds(), R (30, 145, 78, 42));
    EXPECT_EQ (thresholdKnob().getBounds(), R (150, 142, 64, 80));
    EXPECT_EQ (frequencyKnob().getBounds(), R (250, 76, 120, 140));
    EXPECT_EQ (widthKnob().getBounds(), R (398, 142, 64, 80));
    EXPECT_EQ (modeButton().getBounds(), R (512, 108, 78, 38));
    EXPECT_EQ (bandButton().getBounds(), R (512, 183, 78, 38));
    EXPECT_EQ (chevronButton().getBounds(), R (10, 244, 20, 20));

    // The layout replaces the construction fonts: 16 Bold, 16 plain, 13 Bold.
    EXPECT_FLOAT_EQ (menuLabel().getFont().getHeight(), 16.0f);
    EXPECT_TRUE (menuLabel().getFont().isBold());
    EXPECT_FALSE (presetLabel().getFont().isBold());
    EXPECT_FLOAT_EQ (channelButton().getFont().getHeight(), 16.0f);
    EXPECT_FLOAT_EQ (modeButton().getFont().getHeight(), 13.0f);
    EXPECT_TRUE (bandButton().getFont().isBold());

    EXPECT_EQ (chevronButton().getButtonText(), unfoldedArrow);
    // Two labels share one ID and the third has none, so an ID lookup cannot tell the labels
    // apart.
    EXPECT_EQ (tooltipsLabel().getComponentID(), "menuLabel");
    EXPECT_EQ (menuLabel().getComponentID(), "menuLabel");
    EXPECT_TRUE (presetLabel().getComponentID().isEmpty());
}

TEST_F (EditorWindow, ButtonsAndKnobsAreSetUpFromTheirParameters)
{
    EXPECT_EQ (channelButton().getShownText(), "Right");
    EXPECT_EQ (modeButton().getShownText(), "Stereo");
    EXPECT_EQ (bandButton().getShownText(), "Full");
    EXPECT_EQ (channelButton().getShownColour(), juce::Colour (0xffff4500));

    EXPECT_DOUBLE_EQ (frequencyKnob().getValue(), 80.0);
    EXPECT_EQ (frequencyKnob().getTextValueSuffix(), " Hz");
    EXPECT_EQ (frequencyKnob().getTextBoxWidth(), 60);
    EXPECT_EQ (frequencyKnob().getTextBoxHeight(), 20);
    EXPECT_EQ (thresholdKnob().getTextBoxHeight(), 16);
    EXPECT_NEAR (widthKnob().getValue(), 0.71, 1e-6) << "the declared 0.707 snaps to the step";
    EXPECT_EQ (widthKnob().getTextFromValue (widthKnob().getValue()), "0.71");

    // Turning a knob moves its parameter.
    frequencyKnob().setValue (120.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("frequency")->load(), 120.0f);
}

TEST_F (EditorWindow, FoldingHidesTheDisplayAndKeepsTheRatio)
{
    chevronButton().onClick();
    EXPECT_EQ (editor->getWidth(), 620);
    EXPECT_EQ (editor->getHeight(), 317);
    EXPECT_EQ (chevronButton().getButtonText(), foldedArrow);
    EXPECT_EQ (resizeCorner().getBounds(), R (606, 303, 14, 14));

    chevronButton().onClick();
    EXPECT_EQ (editor->getHeight(), 720);
    EXPECT_EQ (chevronButton().getButtonText(), unfoldedArrow);

    // At 700 the fold asks for the truncated height; the layout rounds it.
    editor->setSize (700, 700);
    // The height passed in is overruled: 700 * 720 / 620 is 812.9, which rounds to 813.
    ASSERT_EQ (editor->getHeight(), 813);
    chevronButton().onClick();
    // 700 * 317 / 620 is 357.9, so truncating gives 357 and rounding 358; the result shows that
    // the rounded height wins.
    EXPECT_EQ (editor->getHeight(), 358);
    chevronButton().onClick();
    EXPECT_EQ (editor->getHeight(), 813);
}

TEST_F (EditorWindow, EverySizeSnapsToTheWidthAndRatio)
{
    struct Case
    {
        int w, h;
        bool folded;
        int expectedW, expectedH;
    };
    // In the first case 499 is raised to 500, and 500 * 720 / 620 = 580.6 gives 581. In the
    // second, 1300 drops to 1200, and 1200 * 317 / 620 = 613.5 gives 614. The heights passed in
    // have no effect.
    const Case cases[] = {
        {499, 300, false, 500, 581},
        {1300, 200, true, 1200, 614},
        {1200, 100, false, 1200, 1394},
        {700, 700, false, 700, 813},
        {620, 2000, false, 620, 720},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        // The cases share one editor, so the fold state carries over and is read from the shape.
        // The limit 500/620, about 0.81, lies between the folded ratio of 0.51 and the unfolded
        // 1.16, and multiplying out keeps the test in integers.
        const bool isFolded = editor->getHeight() * 620 < editor->getWidth() * 500;

        if (isFolded != c.folded)
            chevronButton().onClick();

        editor->setSize (c.w, c.h);
        EXPECT_EQ (editor->getWidth(), c.expectedW);
        EXPECT_EQ (editor->getHeight(), c.expectedH);
        EXPECT_EQ (resizeCorner().getBounds(), R (c.expectedW - 14, c.expectedH - 14, 14, 14));
    }
}

TEST_F (EditorWindow, ParameterIndexIsTheCanonicalComponentId)
{
    EXPECT_EQ (editor->getControlParameterIndex (powerButton()), 6);
    EXPECT_EQ (editor->getControlParameterIndex (frequencyKnob()), 0);
    EXPECT_EQ (editor->getControlParameterIndex (widthKnob()), 1);
    EXPECT_EQ (editor->getControlParameterIndex (channelButton()), 2);
    EXPECT_EQ (editor->getControlParameterIndex (bandButton()), 3);
    EXPECT_EQ (editor->getControlParameterIndex (modeButton()), 4);
    EXPECT_EQ (editor->getControlParameterIndex (thresholdKnob()), 5);
    // A label's ID is not a number, so the label has no parameter and yields -1.
    EXPECT_EQ (editor->getControlParameterIndex (tooltipsLabel()), -1);
    EXPECT_EQ (editor->getControlParameterIndex (presetLabel()), -1) << "no ID";
    EXPECT_EQ (editor->getControlParameterIndex (*editor), -1);

    // Only text written exactly as the number would print counts: a leading zero, plus sign, space
    // or trailing letter gives -1, as does a value too large for an int. A minus sign is accepted,
    // so "-3" gives -3, while "-1" cannot be told from the result for no parameter.
    const std::pair<const char*, int> ids[] = {
        {"06", -1},
        {"+6", -1},
        {" 6", -1},
        {"6a", -1},
        {"", -1},
        {"-1", -1},
        {"-3", -3},
        {"12", 12},
        {"99999999999", -1},
    };

    for (const auto& [id, index] : ids)
        EXPECT_EQ (Tandro_Beta3AudioProcessorEditor::parameterIndexForComponentId (id), index) << '"' << id << '"';
}

TEST_F (EditorWindow, CanBeOpenedAndClosedRepeatedlyThroughTheProcessor)
{
    // Closes the fixture's editor first, so that the processor has one editor open at a time.
    editor.reset();

    for (int i = 0; i < 5; ++i)
    {
        // The caller owns what createEditor() returns; the unique_ptr closes each editor at the
        // end of its pass, before the next one opens.
        std::unique_ptr<juce::AudioProcessorEditor> opened (processor.createEditor());
        ASSERT_NE (dynamic_cast<Tandro_Beta3AudioProcessorEditor*> (opened.get()), nullptr);
        opened->setSize (800 + 50 * i, 10);
        // The factor is 720/620. The first pass asks for 800 x 10 and gets a height of 929, from
        // 929.03.
        EXPECT_EQ (opened->getHeight(), juce::roundToInt ((float) opened->getWidth() * 1.1612903f));
    }
}
