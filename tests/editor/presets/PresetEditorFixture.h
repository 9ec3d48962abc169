#pragma once

#include "editor/presets/PresetFile.h"
#include "editor/presets/PresetMenu.h"
#include "engine/processor/ParameterIds.h"
#include "tests/editor/presets/PresetTestSupport.h"
#include "tests/support/EditorFixture.h"

#include <array>

/** An open editor whose presets folder is a temporary one, with helpers to
    read the six preset parameters and to leave no dialog or menu behind. */
class PresetEditorFixture : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        presetLabelRef = &presetLabel();
    }

    void TearDown() override
    {
        closeAllDialogs();
        EditorFixture::TearDown();
        closeAllDialogs();
    }

    /** Answers every open dialog with Cancel or No and closes every menu. */
    static void closeAllDialogs()
    {
        juce::PopupMenu::dismissAllActiveMenus();

        for (int i = 0; i < 20; ++i)
        {
            if (auto* alert = DialogDriver::currentAlert())
                alert->exitModalState (0);

            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }
    }

    juce::Label& label() { return *presetLabelRef; }

    /** The plain values of the six preset parameters, in file order. */
    std::array<float, 6> plainValues()
    {
        std::array<float, 6> values {};

        for (size_t i = 0; i < values.size(); ++i)
            values[i] = processor.apvts.getRawParameterValue (PresetFile::fields[i].id)->load();

        return values;
    }

    void setPlain (const juce::String& id, float plain)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }

    /** Moves all six away from both their defaults and the fallbacks. */
    void setDistinctValues()
    {
        setPlain (ParameterIds::frequency, 222.0f);
        setPlain (ParameterIds::allPassQ, 4.2f);
        setPlain (ParameterIds::chnl, 1.0f);
        setPlain (ParameterIds::bandSelect, 1.0f);
        setPlain (ParameterIds::monoListen, 1.0f);
        setPlain (ParameterIds::corrThreshold, 0.3f);
    }

    /** The plain value a parameter takes for a value (clamped, snapped). */
    float snapped (const juce::String& id, float plain)
    {
        auto* parameter = processor.apvts.getParameter (id);
        return parameter->convertFrom0to1 (parameter->convertTo0to1 (plain));
    }

    /** A click on the preset label as the editor, its mouse listener, gets it. */
    void clickPresetLabel()
    {
        editor->mouseDown (GuiTestSupport::mouseEventAt (label(), {10.0f, 8.0f}));
    }

    ScopedPresetHome home;
    juce::Label* presetLabelRef = nullptr;
};
