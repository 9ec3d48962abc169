/*
 * Checks the editor's looks by calling their static helpers directly and by painting real JUCE
 * components into images whose pixels are then compared. The knob tests go through a small holder
 * that installs the look, styles the slider and clears the look again. Where a look is installed
 * on a component, it is declared before that component and so outlives it.
 */
#include "editor/looks/TandroLookAndFeel.h"
#include "tests/support/GuiTestSupport.h"
#include "editor/PluginEditor.h"
#include "editor/looks/TandroFonts.h"
#include "editor/looks/TandroMenuLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
/** A rotary knob as the editor makes them, with a look installed. */
struct Knob
{
    juce::Slider slider;

    Knob (juce::LookAndFeel& lookAndFeel, const juce::String& id, int width, int height, int textBoxHeight)
    {
        slider.setLookAndFeel (&lookAndFeel);
        slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 44, textBoxHeight);
        // JUCE measures rotary angles clockwise from the top, so 2 pi is straight up and 2.617994
        // is 150 degrees to either side. The 300 degree sweep leaves a 60 degree gap around
        // straight down, where the geometry test samples its pixels.
        slider.setRotaryParameters (juce::MathConstants<float>::twoPi - 2.617994f, juce::MathConstants<float>::twoPi + 2.617994f, true);
        slider.setComponentID (id);
        slider.setBounds (0, 0, width, height);
    }

    ~Knob() { slider.setLookAndFeel (nullptr); }

    // The slider makes its value box itself, as a child label, so it is found by type; null if
    // there is none, which callers assert on first.
    juce::Label* valueBox() const
    {
        for (auto* child : slider.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;
        return nullptr;
    }
};

float distance (juce::Colour a, juce::Colour b)
{
    return (float) (std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
                    + std::abs (a.getBlue() - b.getBlue()));
}
} // namespace

TEST (TandroLookAndFeel, KnobGeometryAt64By80)
{
    TandroLookAndFeel lookAndFeel;
    Knob knob (lookAndFeel, "0", 64, 80, 16);
    knob.slider.setRange (0.0, 1.0);

    // Centre (32, 32): cap 21.12, so the value is painted in (10, 24, 42, 14) at 0.62 x 21.12.
    EXPECT_EQ (TandroLookAndFeel::getKnobValueArea (0.0f, 0.0f, 64.0f, 80.0f, 16.0f), juce::Rectangle<int> (10, 24, 42, 14));
    EXPECT_NEAR (TandroLookAndFeel::getKnobValueFontHeight (64.0f), 13.09f, 0.005f);

    const auto layout = lookAndFeel.getSliderLayout (knob.slider);
    EXPECT_EQ (layout.sliderBounds, juce::Rectangle<int> (0, 0, 64, 80));
    EXPECT_EQ (layout.textBoxBounds, juce::Rectangle<int> (10, 24, 42, 14));
    ASSERT_NE (knob.valueBox(), nullptr);
    EXPECT_EQ (knob.valueBox()->getBounds(), juce::Rectangle<int> (10, 24, 42, 14));

    // Straight down from the centre lies outside the rotary range: only the
    // rim (radius 30.72) and the body (26.24) are there.
    knob.slider.setValue (0.0);
    const auto image = GuiTestSupport::paintToImage (knob.slider);
    // Offsets of 29, 32 and 24 below the centre fall between the two radii, beyond the rim and
    // inside the body. The body is only checked for differing from the rim's colour, not for an
    // exact shade.
    EXPECT_EQ (image.getPixelAt (32, 32 + 29), juce::Colour (0xff0b0b0b)) << "rim between body and rim edge";
    EXPECT_EQ (image.getPixelAt (32, 32 + 32).getAlpha(), 0) << "outside the rim";
    EXPECT_GT (distance (image.getPixelAt (32, 32 + 24), juce::Colour (0xff0b0b0b)), 0.0f) << "body inside 26.24";
}

TEST (TandroLookAndFeel, OtherSlidersKeepTheFrameworkLayout)
{
    TandroLookAndFeel lookAndFeel;
    // Same size and box as in the geometry test, but the ID 2 gets the framework's layout where 0
    // does not. The qualified call below bypasses the override to obtain the expected rectangle.
    Knob knob (lookAndFeel, "2", 64, 80, 16);
    EXPECT_EQ (lookAndFeel.getSliderLayout (knob.slider).textBoxBounds,
               lookAndFeel.juce::LookAndFeel_V2::getSliderLayout (knob.slider).textBoxBounds);
}

TEST (TandroLookAndFeel, ValueFontShrinksPastSide90)
{
    // Side 89 gives 89 x 0.33 x 0.62 = 18.21. At 90 the last factor is 0.42, so the height drops
    // at once to 12.47. Side 30 would come to 6.14 and is raised to the minimum of 8.
    EXPECT_NEAR (TandroLookAndFeel::getKnobValueFontHeight (89.0f), 18.21f, 0.01f);
    EXPECT_NEAR (TandroLookAndFeel::getKnobValueFontHeight (90.0f), 12.47f, 0.01f);
    EXPECT_FLOAT_EQ (TandroLookAndFeel::getKnobValueFontHeight (30.0f), 8.0f);
}

TEST (TandroLookAndFeel, ValueTexts)
{
    juce::Slider hertz;
    hertz.setRange (0.0, 20000.0);
    hertz.setTextValueSuffix (" Hz");

    // Values are cut, not rounded: 79.9 reads 79, 999.9 stays below the switch to kHz at 1000, and
    // 1999 still reads 1 kHz.
    const std::pair<double, const char*> cases[] = {
        {79.9, "79 Hz"},
        {500.0, "500 Hz"},
        {999.9, "999 Hz"},
        {1000.0, "1 kHz"},
        {1999.0, "1 kHz"},
    };

    for (const auto& [value, text] : cases)
    {
        hertz.setValue (value, juce::dontSendNotification);
        EXPECT_EQ (TandroLookAndFeel::getKnobValueText (hertz), text) << value;
    }

    juce::Slider plain;
    plain.setRange (0.0, 10.0);
    plain.setNumDecimalPlacesToDisplay (2);
    plain.setValue (0.71, juce::dontSendNotification);
    EXPECT_EQ (TandroLookAndFeel::getKnobValueText (plain), "0.71");
}

TEST (TandroLookAndFeel, ValueBoxIsInvisibleUntilEditingStarts)
{
    TandroLookAndFeel lookAndFeel;
    Knob knob (lookAndFeel, "1", 64, 80, 16);
    auto* box = knob.valueBox();
    ASSERT_NE (box, nullptr);

    const auto idle = GuiTestSupport::paintToImage (*box);
    for (int y = 0; y < idle.getHeight(); ++y)
        for (int x = 0; x < idle.getWidth(); ++x)
            ASSERT_EQ (idle.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;

    // Opening the label's editor grabs the keyboard focus, which JUCE expects of a component that
    // is showing. Declared after the knob, this holder is gone before the knob is.
    GuiTestSupport::ScopedOnDesktop shown (knob.slider);
    box->showEditor();
    ASSERT_TRUE (box->isBeingEdited());
    // Without text and caret only the field's own background and outline remain.
    auto* field = box->getCurrentTextEditor();
    field->setText ({}, false);
    field->setCaretVisible (false);
    const auto editing = GuiTestSupport::paintToImage (*box);
    EXPECT_EQ (editing.getPixelAt (box->getWidth() / 2, box->getHeight() / 2), juce::Colour (0xee111111)) << "the entry field's dark background";
    EXPECT_GT (editing.getPixelAt (1, box->getHeight() / 2).getRed(), 0x80) << "its amber outline";
    // True discards the entry, so the text emptied above does not reach the slider.
    box->hideEditor (true);
}

TEST (TandroLookAndFeel, MenuLabelsAreDrawnPlainInsideATwoPixelInset)
{
    TandroLookAndFeel lookAndFeel;
    juce::Label label;
    label.setLookAndFeel (&lookAndFeel);
    label.setComponentID ("menuLabel");
    label.setFont (TandroFonts::bold (11.0f));
    label.setColour (juce::Label::backgroundColourId, juce::Colour (0xff203040));
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setText ("Menu", juce::dontSendNotification);

    // A width of 3 less 2 at each side leaves no room for text, so a single white glyph pixel over
    // the background would fail the test.
    label.setBounds (0, 0, 3, 16);
    auto narrow = GuiTestSupport::paintToImage (label);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ (narrow.getPixelAt (x, y), juce::Colour (0xff203040)) << "no text in a zero-width area";

    label.setLookAndFeel (nullptr);
}

TEST (TandroMenuLookAndFeel, ItemSizeAndFontFollowTheWindowWidth)
{
    struct Case
    {
        int windowWidth, itemWidth, itemHeight;
        float fontHeight;
    };
    // Each row is the 620 row times windowWidth / 620, with item sizes cut to whole pixels: at
    // 1200 the scale is 1.935, so 160 becomes 309.7 and then 309. The font height stays
    // fractional.
    const Case cases[] = {{500, 129, 19, 14.52f}, {620, 160, 24, 18.0f}, {1200, 309, 46, 34.84f}};

    TandroMenuLookAndFeel lookAndFeel;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.windowWidth);
        lookAndFeel.scale = (float) c.windowWidth / 620.0f;

        // The long text, the separator flag and the suggested height of 17 must not affect the
        // size.
        for (const bool separator : {false, true})
        {
            int w = 0, h = 0;
            lookAndFeel.getIdealPopupMenuItemSize ("A rather long preset name", separator, 17, w, h);
            EXPECT_EQ (w, c.itemWidth);
            EXPECT_EQ (h, c.itemHeight);
        }

        EXPECT_NEAR (lookAndFeel.getPopupMenuFont().getHeight(), c.fontHeight, 0.005f);
    }
}

TEST (EditorButtonLooks, SlotButtonsFillTheActiveSlot)
{
    Tandro_Beta3AudioProcessorEditor::ABButtonLnF lookAndFeel;

    for (const bool toggled : {true, false})
    {
        juce::TextButton button ("A");
        button.setLookAndFeel (&lookAndFeel);
        button.setClickingTogglesState (true);
        button.setToggleState (toggled, juce::dontSendNotification);
        button.setBounds (0, 0, 40, 20);

        const auto image = GuiTestSupport::paintToImage (button);
        // x = 5 is clear of the outline and the centred letter, so it shows the fill alone. Column
        // 1 is half outline, half fill: the cyan fill is bluer than red by itself, but over black
        // the outline must supply the difference.
        EXPECT_EQ (image.getPixelAt (5, 10), toggled ? juce::Colour (0xffb2ffff) : juce::Colour (0xff000000));
        // The 1-wide outline is centred on the inset edge, x = 1.
        EXPECT_GT (image.getPixelAt (1, 10).getBlue(), image.getPixelAt (1, 10).getRed() + (toggled ? 0 : 0x20)) << "pale cyan outline";
        button.setLookAndFeel (nullptr);
    }
}
