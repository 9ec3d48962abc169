#include "tests/editor/presets/PresetEditorFixture.h"

using PresetUndo = PresetEditorFixture;

// A preset load begins no transaction of its own: it joins the current one,
// so one undo after a step boundary takes back all six values the load set,
// redo brings them back, and neither changes the preset's name.
TEST_F (PresetUndo, OneUndoTakesBackAWholeLoadAndRedoBringsItBack)
{
    home.addPreset ("Warm.xml", "<TandroPreset frequency=\"222\" allPassQ=\"4.2\" chnl=\"1\" bandSelect=\"1\" monoListen=\"1\" corrThreshold=\"0.3\"/>");

    setPlain (ParameterIds::frequency, 150.0f);
    setPlain (ParameterIds::corrThreshold, 0.6f);
    juce::ignoreUnused (processor.apvts.copyState()); // the tree's timer
    const auto beforeLoad = plainValues();

    // A knob gesture or a slot switch ends the step here.
    processor.undoManager.beginNewTransaction();
    editor->presetMenuResult (PresetMenu::firstPresetId);
    const auto loaded = plainValues();
    ASSERT_EQ (editor->getCurrentPresetName(), "Warm");
    ASSERT_NE (loaded, beforeLoad);

    // Undo at once, before the tree's timer has taken the load in.
    undoButton().onClick();
    EXPECT_EQ (plainValues(), beforeLoad);
    EXPECT_EQ (editor->getCurrentPresetName(), "Warm");
    EXPECT_EQ (label().getText(), "Warm");

    redoButton().onClick();
    EXPECT_EQ (plainValues(), loaded);

    // The step before the load is still there beneath it.
    undoButton().onClick();
    undoButton().onClick();
    EXPECT_FLOAT_EQ (plainValues()[0], 80.0f);
    EXPECT_FLOAT_EQ (plainValues()[5], 1.0f);
}
