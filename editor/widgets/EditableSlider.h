#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The window's rotary knob: a slider whose double-click inside the knob opens
    the value box's text editor instead of returning to a default value.

    The value box sits over the knob's middle but never takes the mouse itself:
    presses, drags and the wheel there turn the knob, and only the text field
    that a double-click opens inside the box takes clicks. Message thread only. */
class EditableSlider : public juce::Slider
{
public:
    EditableSlider();
    ~EditableSlider() override;

    /** Called as a drag, a wheel turn or a typed value begins to change the
        value, before any listener hears of it. */
    std::function<void()> onGestureStart;

    void mouseDoubleClick (const juce::MouseEvent&) override;
    void startedDragging() override;
    /** The slider makes a new value box whenever its look or text-box style
        changes; each new box lets the mouse through again. */
    void lookAndFeelChanged() override;

    /** The value box the slider made for its text, or null when it has none. */
    juce::Label* getValueBox() const;

private:
    void letMouseThroughValueBox();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditableSlider)
};
