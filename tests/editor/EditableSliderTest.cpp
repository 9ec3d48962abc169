#include "editor/widgets/EditableSlider.h"
#include "tests/support/GuiTestSupport.h"
#include "editor/looks/TandroLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
/** A knob 80 wide and 96 high with a 16-high text box: centre (40, 40) and
    a double-click radius of exactly 0.85 x 40 = 34. */
struct KnobRig
{
    TandroLookAndFeel lookAndFeel;
    EditableSlider knob;

    KnobRig()
    {
        knob.setLookAndFeel (&lookAndFeel);
        knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 44, 16);
        knob.setRange (0.0, 1.0, 0.01);
        knob.setDoubleClickReturnValue (true, 0.5);
        knob.setComponentID ("5");
        knob.setBounds (0, 0, 80, 96);
        knob.setValue (0.25);
    }

    ~KnobRig() { knob.setLookAndFeel (nullptr); }

    bool doubleClickOpensEditor (juce::Point<float> at)
    {
        knob.mouseDoubleClick (GuiTestSupport::mouseEventAt (knob, at, juce::ModifierKeys(), 2));
        const auto opened = knob.getValueBox()->isBeingEdited();
        knob.getValueBox()->hideEditor (true);
        return opened;
    }
};
} // namespace

TEST (EditableSlider, DoubleClickOpensEditorOnlyWithinTheKnobCircle)
{
    KnobRig rig;
    GuiTestSupport::ScopedOnDesktop shown (rig.knob); // the text editor takes the keyboard focus
    ASSERT_NE (rig.knob.getValueBox(), nullptr);

    struct Case
    {
        juce::Point<float> at;
        bool opens;
    };
    const Case cases[] = {
        {{40.0f, 40.0f}, true},  // centre
        {{74.0f, 40.0f}, true},  // exactly on the 0.85 circle
        {{40.0f, 6.0f}, true},   // on the circle, straight up
        {{74.5f, 40.0f}, false}, // just outside
        {{2.0f, 2.0f}, false},   // a corner of the slider's box
        {{40.0f, 90.0f}, false}, // the text-box strip below the knob
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.at.toString());
        EXPECT_EQ (rig.doubleClickOpensEditor (c.at), c.opens);
        EXPECT_DOUBLE_EQ (rig.knob.getValue(), 0.25) << "a double-click never returns to the default";
    }
}
