#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's own look: the rotary knobs (body, arcs and value text), their
    value boxes in the middle of the knob, the field in which a value is typed
    and the labels with component ID "menuLabel". Installed on the editor, so
    every child without a look of its own uses it. Message thread only. */
class TandroLookAndFeel : public juce::LookAndFeel_V4
{
public:
    TandroLookAndFeel();
    ~TandroLookAndFeel() override;

    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    /** The text a knob shows for its current value: whole hertz, or whole
        kilohertz from 1000 Hz on, for a " Hz" suffix; else the slider's own text. */
    static juce::String getKnobValueText (juce::Slider&);

    /** The height of a knob's value text for a knob of side S. */
    static float getKnobValueFontHeight (float side);

    /** Where a knob of the given size paints its value text. */
    static juce::Rectangle<int> getKnobValueArea (float x, float y, float width, float height, float textBoxHeight);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TandroLookAndFeel)
};
