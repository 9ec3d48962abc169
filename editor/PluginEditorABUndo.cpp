// The A/B slots and the undo and redo buttons of the window's header.
#include "editor/PluginEditor.h"

#include "editor/EditorLayout.h"

namespace
{
constexpr int slotRadioGroup = 1;

// U+21BA and U+21BB: anticlockwise and clockwise open circle arrows.
const char* const undoArrow = "\xe2\x86\xba";
const char* const redoArrow = "\xe2\x86\xbb";
} // namespace

Tandro_Beta3AudioProcessorEditor::ParamSnapshot Tandro_Beta3AudioProcessorEditor::captureParams()
{
    return ParamSnapshots::capture (audioProcessor.apvts);
}

void Tandro_Beta3AudioProcessorEditor::applyParams (const ParamSnapshot& snapshot)
{
    ParamSnapshots::apply (audioProcessor.apvts, snapshot);
}

void Tandro_Beta3AudioProcessorEditor::setUpSlotAndUndoButtons()
{
    // The two slots are one radio group: switching one on switches the other
    // off and reports a click for it first, so the slot being left stores the
    // settings before the other slot's are applied.
    for (auto* button : {&slotAButton, &slotBButton})
    {
        addAndMakeVisible (*button);
        button->setTooltip (button == &slotAButton ? "Slot A" : "Slot B");
        button->setClickingTogglesState (true);
        button->setRadioGroupId (slotRadioGroup);

        if (button == &slotAButton)
            button->setToggleState (true, juce::dontSendNotification);

        button->setLookAndFeel (&abLookAndFeel);
        button->onClick = [this, slot = button == &slotAButton ? 0 : 1]
        { switchToSlot (slot); };
    }

    // Each knob gesture begins an undo transaction of its own (the slider
    // attachments see to that); changes made before it belong to the one
    // before and are written there first.
    for (auto* knob : {&frequencyKnob, &thresholdKnob, &widthKnob})
        knob->onGestureStart = [this]
        { ParamSnapshots::flushPendingChanges (audioProcessor.apvts); };

    auto& undoManager = audioProcessor.undoManager;

    for (auto* button : {&undoButton, &redoButton})
    {
        const bool isUndo = button == &undoButton;
        addAndMakeVisible (*button);
        button->setTooltip (isUndo ? "Undo" : "Redo");
        button->setButtonText (juce::String::fromUTF8 (isUndo ? undoArrow : redoArrow));
        button->setLookAndFeel (&undoRedoLookAndFeel);
        button->onClick = [this, &undoManager, isUndo]
        {
            // A change the tree has not taken in yet is the last change: it
            // becomes undoable first, so that undo takes it back.
            ParamSnapshots::flushPendingChanges (audioProcessor.apvts);
            juce::ignoreUnused (isUndo ? undoManager.undo() : undoManager.redo());
        };
    }
}

void Tandro_Beta3AudioProcessorEditor::switchToSlot (int slot)
{
    // The settings go into the slot that is active now: when the other button
    // is clicked, that is the slot being left.
    (activeSlot == 1 ? slotB : slotA) = captureParams();
    activeSlot = slot;

    // Changes made before the switch close their own transaction, so one undo
    // takes back exactly the values the switch applies.
    ParamSnapshots::flushPendingChanges (audioProcessor.apvts);
    audioProcessor.undoManager.beginNewTransaction();
    applyParams (slot == 1 ? slotB : slotA);
}

void Tandro_Beta3AudioProcessorEditor::layOutSlotAndUndoButtons (const EditorLayout& l)
{
    slotAButton.setBounds (l.slotAButton);
    slotBButton.setBounds (l.slotBButton);
    undoButton.setBounds (l.undoButton);
    redoButton.setBounds (l.redoButton);
}

void Tandro_Beta3AudioProcessorEditor::refreshSlotAndUndoButtons (bool enabled, float alpha)
{
    // While bypassed neither the slots nor the history can be stepped.
    for (auto* button : {&slotAButton, &slotBButton, &undoButton, &redoButton})
    {
        button->setAlpha (alpha);
        button->setEnabled (enabled);
    }
}

void Tandro_Beta3AudioProcessorEditor::detachSlotAndUndoLooks()
{
    for (auto* button : {&slotAButton, &slotBButton, &undoButton, &redoButton})
        button->setLookAndFeel (nullptr);
}
