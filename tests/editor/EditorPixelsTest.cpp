#include "tests/support/EditorFixture.h"
#include "editor/EditorLayout.h"

#include <BinaryData.h>

namespace
{
juce::Image backgroundPicture()
{
    return juce::ImageFileFormat::loadFrom (BinaryData::background_png, (size_t) BinaryData::background_pngSize);
}

int channelDistance (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
}

/** The mean colour of a rectangle of an image. */
juce::Colour meanColour (const juce::Image& image, juce::Rectangle<int> area)
{
    double r = 0, g = 0, b = 0;
    int n = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x, ++n)
        {
            const auto c = image.getPixelAt (x, y);
            r += c.getRed();
            g += c.getGreen();
            b += c.getBlue();
        }

    return juce::Colour ((juce::uint8) (r / n), (juce::uint8) (g / n), (juce::uint8) (b / n));
}

/** The middle of the power glyph's stem, where the LED colour is drawn opaque. */
juce::Point<int> powerStem (juce::Rectangle<int> button)
{
    const auto d = 0.62f * (float) juce::jmin (button.getWidth(), button.getHeight());
    return {button.getCentreX(), button.getY() + (int) (0.55f * (float) button.getHeight() - 0.25f * d)};
}

bool isRed (juce::Colour c) { return c.getRed() > 200 && c.getGreen() < 140 && c.getBlue() < 120; }
bool isGreen (juce::Colour c) { return c.getGreen() > 150 && c.getRed() < 100; }
} // namespace

using EditorPixels = EditorFixture;

TEST_F (EditorPixels, BackgroundFooterAndLayersAtTheDesignSize)
{
    const auto picture = backgroundPicture();
    ASSERT_EQ (picture.getWidth(), 620);
    ASSERT_EQ (picture.getHeight(), 720);

    auto image = GuiTestSupport::paintToImage (*editor);

    // At scale 1 the picture is drawn pixel for pixel where no control lies.
    for (const auto& p : {juce::Point<int> (5, 5), juce::Point<int> (300, 700), juce::Point<int> (100, 719), juce::Point<int> (615, 260)})
        EXPECT_EQ (image.getPixelAt (p.x, p.y), picture.getPixelAt (p.x, p.y)) << p.toString();

    EXPECT_TRUE (isGreen (image.getPixelAt (powerStem (powerButton().getBounds()).x, powerStem (powerButton().getBounds()).y)));

    // Frequency knob (250, 76, 120 x 140): centre (310, 136), arc radius 54.
    // At 80 Hz the value arc runs from -150 degrees to about +16, so it covers
    // nine o'clock and not three o'clock.
    EXPECT_TRUE (isRed (image.getPixelAt (310 - 54, 136))) << image.getPixelAt (256, 136).toDisplayString (true);
    EXPECT_LT (image.getPixelAt (310 + 54, 136).getRed(), 90);

    processor.currentBypass = true;
    editor->updateLabels();
    image = GuiTestSupport::paintToImage (*editor);
    EXPECT_TRUE (isRed (image.getPixelAt (powerStem (powerButton().getBounds()).x, powerStem (powerButton().getBounds()).y)));
}

TEST_F (EditorPixels, FooterStripIsPinnedToTheBottomEdge)
{
    const auto picture = backgroundPicture();
    const juce::Rectangle<int> pictureFooter (0, 677, 620, 43);

    // Folded at 620 the footer strip follows the top 274 rows directly.
    chevronButton().onClick();
    ASSERT_EQ (editor->getHeight(), 317);
    auto image = GuiTestSupport::paintToImage (*editor);

    for (const auto& p : {juce::Point<int> (3, 0), juce::Point<int> (300, 30), juce::Point<int> (40, 42), juce::Point<int> (600, 20)})
        EXPECT_EQ (image.getPixelAt (p.x, 274 + p.y), picture.getPixelAt (p.x, 677 + p.y)) << p.toString();

    // At the largest size the strip is 83 rows high and still ends at the bottom.
    chevronButton().onClick();
    editor->setSize (1200, 1);
    ASSERT_EQ (editor->getHeight(), 1394);
    image = GuiTestSupport::paintToImage (*editor);
    EXPECT_LT (channelDistance (meanColour (image, {0, 1394 - 83, 1200, 83}), meanColour (picture, pictureFooter)), 12);
    EXPECT_GT (channelDistance (meanColour (image, {0, 1394 - 83, 1200, 83}), meanColour (image, {20, 1394 - 200, 1160, 100})), 0);

    const auto power = EditorLayout::compute (1200, 1394).powerButton;
    EXPECT_EQ (powerButton().getBounds(), power);
    EXPECT_TRUE (isGreen (image.getPixelAt (powerStem (power).x, powerStem (power).y)));
}

/** Writes screenshots for a person to look at when TANDRO_SCREENSHOT_DIR is set. */
TEST_F (EditorPixels, Screenshots)
{
    const auto dir = juce::SystemStats::getEnvironmentVariable ("TANDRO_SCREENSHOT_DIR", {});

    if (dir.isEmpty())
        GTEST_SKIP() << "set TANDRO_SCREENSHOT_DIR to write them";

    const auto write = [&] (const juce::String& name)
    {
        const auto file = juce::File (dir).getChildFile (name + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (GuiTestSupport::paintToImage (*editor), out);
    };

    processor.currentChannel = true;
    editor->updateLabels();
    write ("editor-620");
    processor.currentBypass = true;
    editor->updateLabels();
    write ("editor-620-bypassed");
    processor.currentBypass = false;
    editor->updateLabels();
    chevronButton().onClick();
    write ("editor-620-folded");
    chevronButton().onClick();
    editor->setSize (1200, 1);
    write ("editor-1200");
    processor.currentBypass = true;
    processor.currentMono = true;
    processor.currentBand = 1;
    editor->updateLabels();
    write ("editor-1200-bypassed");
    editor->setSize (500, 1);
    write ("editor-500-bypassed");
}
