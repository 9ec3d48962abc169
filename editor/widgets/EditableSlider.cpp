#include "editor/widgets/EditableSlider.h"

EditableSlider::EditableSlider()
{
    letMouseThroughValueBox();
}

EditableSlider::~EditableSlider() = default;

void EditableSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    // Only a double-click on the knob itself opens the editor: the corners of
    // the slider's box, outside 0.85 of the knob's radius, do nothing.
    const auto halfWidth = (float) getWidth() / 2.0f;
    const auto halfKnobHeight = (float) (getHeight() - getTextBoxHeight()) / 2.0f;
    const auto radius = 0.85f * juce::jmin (halfWidth, halfKnobHeight);
    const auto dx = e.position.x - halfWidth;
    const auto dy = e.position.y - halfKnobHeight;

    if (dx * dx + dy * dy <= radius * radius)
        if (auto* box = getValueBox())
            box->showEditor();
}

juce::Label* EditableSlider::getValueBox() const
{
    // The framework keeps the box private; it is the slider's one Label child.
    for (auto* child : getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;

    return nullptr;
}

void EditableSlider::lookAndFeelChanged()
{
    juce::Slider::lookAndFeelChanged();
    letMouseThroughValueBox();
}

void EditableSlider::letMouseThroughValueBox()
{
    // Not the box, but its children: the text field shown while a value is
    // typed still takes clicks to place the caret.
    if (auto* box = getValueBox())
        box->setInterceptsMouseClicks (false, true);
}

void EditableSlider::startedDragging()
{
    if (onGestureStart != nullptr)
        onGestureStart();
}
