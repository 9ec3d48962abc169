#include "editor/widgets/EditableSlider.h"
#include "editor/looks/TandroLookAndFeel.h"
#include "tests/support/EditorFixture.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/PeerMouse.h"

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

/** The window's three knobs, driven through the window's peer at the knob's
    middle, where the value box lies. */
class KnobMiddle : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        shown = std::make_unique<GuiTestSupport::ScopedOnDesktop> (*editor);
        mouse = std::make_unique<PeerMouse> (*editor);
    }

    void TearDown() override
    {
        mouse.reset();
        shown.reset();
        EditorFixture::TearDown();
    }

    static juce::Point<float> middle (EditableSlider& knob)
    {
        return {(float) knob.getWidth() / 2.0f, (float) (knob.getHeight() - knob.getTextBoxHeight()) / 2.0f};
    }

    std::unique_ptr<GuiTestSupport::ScopedOnDesktop> shown;
    std::unique_ptr<PeerMouse> mouse;
};

TEST_F (KnobMiddle, DragAndWheelTurnTheKnobAndOnlyADoubleClickOpensTheEntry)
{
    for (auto* knob : {&frequencyKnob(), &thresholdKnob(), &widthKnob()})
    {
        SCOPED_TRACE (knob->getComponentID().toStdString());
        auto& box = *knob->getValueBox();
        const auto at = middle (*knob);
        ASSERT_TRUE (box.getBoundsInParent().toFloat().contains (at)) << "the value box covers the middle";

        // Down first: the threshold starts at the top of its range.
        auto before = knob->getValue();
        mouse->drag (*knob, at, {0.0f, 30.0f});
        EXPECT_LT (knob->getValue(), before) << "a drag from the middle turns the knob";

        before = knob->getValue();
        mouse->wheel (*knob, at);
        EXPECT_GT (knob->getValue(), before) << "a wheel notch over the middle turns the knob";

        before = knob->getValue();
        mouse->click (*knob, at);
        EXPECT_FALSE (box.isBeingEdited()) << "a single click opens no entry";
        EXPECT_DOUBLE_EQ (knob->getValue(), before);

        mouse->doubleClick (*knob, at);
        EXPECT_TRUE (box.isBeingEdited()) << "a double-click opens the entry";
        EXPECT_DOUBLE_EQ (knob->getValue(), before) << "and returns to no default";
        box.hideEditor (true);
    }
}
