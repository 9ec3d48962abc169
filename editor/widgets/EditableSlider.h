#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The window's rotary knob: a slider whose double-click inside the knob opens
    the value box's text editor instead of returning to a default value.
    Message thread only. */
class EditableSlider : public juce::Slider
{
public:
    EditableSlider();
    ~EditableSlider() override;

    void mouseDoubleClick (const juce::MouseEvent&) override;

    /** The value box the slider made for its text, or null when it has none. */
    juce::Label* getValueBox() const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditableSlider)
};
