/*
 * Opens a fresh processor and editor for each test and gives typed access to the controls inside.
 * The lookups search the editor's direct children and throw when nothing fits, so a failed lookup
 * ends the test with a message instead of a null reference. Tests then drive the controls with
 * click or setParameter and read the outcome from the processor's parameters.
 */
#pragma once

#include "editor/PluginEditor.h"
#include "editor/widgets/BacklitButton.h"
#include "editor/widgets/EditableSlider.h"
#include "editor/widgets/RoundedPowerButton.h"
#include "tests/support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>

/** A processor with an open editor, and the editor's children found the way
    a host sees them: by component ID, type and text. */
class EditorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        editor = std::make_unique<Tandro_Beta3AudioProcessorEditor> (processor);
    }

    /* Closes the editor while the processor it refers to is still alive. */
    void TearDown() override { editor.reset(); }

    template <typename Type>
    Type& child (const juce::String& componentId)
    {
        /* The cast gives null both for an unknown ID and for a child of another type, so both end
           in the exception below. */
        if (auto* c = dynamic_cast<Type*> (editor->findChildWithID (componentId)))
            return *c;

        throw std::runtime_error ("no child with ID " + componentId.toStdString());
    }

    EditableSlider& frequencyKnob() { return child<EditableSlider> ("0"); }
    EditableSlider& widthKnob() { return child<EditableSlider> ("1"); }
    BacklitButton& channelButton() { return child<BacklitButton> ("2"); }
    BacklitButton& bandButton() { return child<BacklitButton> ("3"); }
    BacklitButton& modeButton() { return child<BacklitButton> ("4"); }
    EditableSlider& thresholdKnob() { return child<EditableSlider> ("5"); }
    RoundedPowerButton& powerButton() { return child<RoundedPowerButton> ("6"); }

    /* The text must match exactly, and the first match in child order wins. */
    juce::Label& label (const juce::String& text)
    {
        for (auto* c : editor->getChildren())
            if (auto* l = dynamic_cast<juce::Label*> (c); l != nullptr && l->getText() == text)
                return *l;

        throw std::runtime_error ("no label " + text.toStdString());
    }

    /* These labels are found by the text they show at the time of the call. A test that makes a
       label change its text should take the reference first and keep it. */
    juce::Label& tooltipsLabel() { return label ("Tooltips Off"); }
    juce::Label& menuLabel() { return label ("Menu"); }
    juce::Label& presetLabel() { return label ("Default Setting"); }

    /** The first text button showing one of the texts. */
    juce::TextButton& textButton (std::initializer_list<juce::String> texts)
    {
        for (auto* c : editor->getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (c))
                for (const auto& text : texts)
                    if (b->getButtonText() == text)
                        return *b;

        throw std::runtime_error ("no button " + texts.begin()->toStdString());
    }

    /* Accepts either of two symbols, so the button is found whichever one it shows. */
    juce::TextButton& chevronButton() { return textButton ({juce::String::fromUTF8 ("\xe2\x96\xb2"), juce::String::fromUTF8 ("\xe2\x96\xbc")}); }
    juce::TextButton& slotAButton() { return textButton ({"A"}); }
    juce::TextButton& slotBButton() { return textButton ({"B"}); }
    juce::TextButton& undoButton() { return textButton ({juce::String::fromUTF8 ("\xe2\x86\xba")}); }
    juce::TextButton& redoButton() { return textButton ({juce::String::fromUTF8 ("\xe2\x86\xbb")}); }

    /** The editor's own corner resizer: its first child. */
    juce::Component& resizeCorner() { return *editor->getChildComponent (0); }

    /* The value is normalised to 0..1, as in setParameter, not in the parameter's own unit. */
    float parameterValue (const juce::String& id) { return processor.apvts.getParameter (id)->getValue(); }

    void setParameter (const juce::String& id, float normalisedValue)
    {
        processor.apvts.getParameter (id)->setValueNotifyingHost (normalisedValue);
    }

    /** A left click released inside the component. */
    static void click (juce::Component& c)
    {
        /* Calls the mouse handlers directly, with no hit test, so no window is needed and a
           covered component still gets the events. Both events use the centre, (20, 10) for a 40
           by 20 component, which keeps the release inside. */
        const juce::Point<float> centre ((float) c.getWidth() / 2.0f, (float) c.getHeight() / 2.0f);
        c.mouseDown (GuiTestSupport::mouseEventAt (c, centre));
        c.mouseUp (GuiTestSupport::mouseEventAt (c, centre));
    }

    /* Declared before the editor, so it is built first and destroyed last. */
    Tandro_Beta3AudioProcessor processor;
    std::unique_ptr<Tandro_Beta3AudioProcessorEditor> editor;
};
