/*
 * Drives the correlation display without a message loop or host: noise goes into a meter,
 * timerCallback is called by hand so that the display takes the meter's snapshot, and the
 * component is painted into an image. Bars are then counted by colour along one row, with the row
 * and the plot's edges taken from the display's own geometry function. Other tests call the static
 * colour, label and comparison helpers directly, or open a whole editor to reach the layout
 * selector.
 */
#include "editor/display/LirandexDisplay.h"
#include "tests/support/EditorFixture.h"

#include <gtest/gtest.h>

namespace
{
struct ColourCase
{
    float v;
    juce::uint8 red, green, blue;
};

struct LabelCase
{
    float hz;
    const char* text;
};

/** The same noise on both channels, the right one scaled by rightGain: with
    the default every band that carries signal reads +1, with -1 every band
    reads -1. */
void feedIdenticalNoise (Lirandex& meter, int blocks = 4, float rightGain = 1.0f)
{
    juce::AudioBuffer<float> buffer (2, 512);
    // The fixed seed gives each call the same noise, so results repeat from run to run.
    juce::Random random (3);

    for (int b = 0; b < blocks; ++b)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto x = random.nextFloat() - 0.5f;
            buffer.setSample (0, i, x);
            buffer.setSample (1, i, rightGain * x);
        }

        meter.process (buffer);
    }
}

juce::Image paintDisplay (LirandexDisplay& display)
{
    juce::Image image (juce::Image::ARGB, display.getWidth(), display.getHeight(), true);
    juce::Graphics g (image);
    display.paintEntireComponent (g, false);
    return image;
}

// Accepts bars from +1 down to 0.5, which is drawn as (0, 178, 0); just below 0.5 red jumps to 128
// and the bar no longer counts.
bool isBarGreen (juce::Colour c) { return c.getGreen() > 150 && c.getRed() < 100 && c.getBlue() < 100; }

// Accepts only bars close to -1: at -0.875 green is 89, already over the limit of 60.
bool isBarRed (juce::Colour c) { return c.getRed() > 200 && c.getGreen() < 60 && c.getBlue() < 60; }

/** The bars of a colour that cross one row of the plot. */
int barsOnRow (const juce::Image& image, int y, bool (*hasBarColour) (juce::Colour))
{
    const auto geo = LirandexDisplay::geometry (image.getWidth(), image.getHeight());
    int bars = 0;
    bool inBar = false;

    // Counts the steps from another colour into the bar colour, so a bar counts once however wide
    // it is: no, yes, yes, no, yes gives 2. Neighbouring bars need a gap of at least one pixel to
    // count apart.
    for (int x = geo.plotLeft; x < geo.plotRight; ++x)
    {
        const auto inColour = hasBarColour (image.getPixelAt (x, y));
        bars += inColour && ! inBar ? 1 : 0;
        inBar = inColour;
    }

    return bars;
}

/** The green bars that cross the row just above the centre line. */
int greenBarsAboveCentre (const juce::Image& image)
{
    return barsOnRow (image, LirandexDisplay::geometry (image.getWidth(), image.getHeight()).centreY - 3, isBarGreen);
}

/** Counts the repaints a component asks for, without a window to paint in. */
struct RepaintCounter : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    // JUCE asks the cached image before passing a repaint on; returning false ends the request
    // here, once it has been counted.
    bool invalidateAll() override
    {
        ++repaints;
        return false;
    }
    bool invalidate (const juce::Rectangle<int>&) override
    {
        ++repaints;
        return false;
    }
    void releaseResources() override {}

    int repaints = 0;
};

// Searches the editor's direct children only and throws if none matches, so the test fails there
// instead of going on with a null reference.
LirandexDisplay& displayOf (juce::Component& editor)
{
    for (auto* c : editor.getChildren())
        if (auto* d = dynamic_cast<LirandexDisplay*> (c))
            return *d;

    throw std::runtime_error ("no correlation display");
}

juce::ComboBox& selectorOf (LirandexDisplay& display)
{
    return *dynamic_cast<juce::ComboBox*> (display.getChildComponent (0));
}
} // namespace

TEST (LirandexDisplay, BarColoursRunFromGreenThroughOliveAndOrangeToRed)
{
    // 0.5 itself is still pure green, while the next float below it has red 128. From -0.75 to -1
    // red is 255 and green drops from 178 through 89 to 0.
    const ColourCase cases[] = {
        {1.0f, 0, 255, 0},
        {0.75f, 0, 217, 0},
        {0.5f, 0, 178, 0},
        {std::nextafter (0.5f, 0.0f), 128, 178, 0},
        {0.0f, 178, 178, 0},
        {-0.75f, 255, 178, 0},
        {-0.875f, 255, 89, 0},
        {-1.0f, 255, 0, 0},
    };

    for (const auto& c : cases)
    {
        const auto colour = LirandexDisplay::barColour (c.v);
        EXPECT_EQ (colour, juce::Colour (c.red, c.green, c.blue)) << c.v << " gives " << colour.toDisplayString (true);
    }
}

TEST (LirandexDisplay, FrequencyLabelsAndTheirStepAtTheDesignWidth)
{
    // Digits are cut, not rounded: 12500 reads 12k and 31.5 reads 31. 6300 keeps one decimal,
    // 10000 has none.
    const LabelCase labels[] = {
        {20000.0f, "20k"},
        {12500.0f, "12k"},
        {10000.0f, "10k"},
        {6300.0f, "6.3k"},
        {1000.0f, "1.0k"},
        {891.0f, "891"},
        {31.5f, "31"},
        {20.0f, "20"},
    };

    for (const auto& l : labels)
        EXPECT_EQ (LirandexDisplay::frequencyLabel (l.hz), l.text) << l.hz;

    // The editor at 620 gives a display 600 wide.
    const auto geo = LirandexDisplay::geometry (600, 399);
    ASSERT_EQ (geo.plotW, 545);

    // Narrow bands cannot each carry a label. 545 / 61 is 8.9 pixels a band, so every third is
    // labelled; 545 / 31 is 17.6, so every second; at 54.5 pixels each band has its own.
    for (const auto& [bands, step] : {std::pair {31, 2}, std::pair {61, 3}, std::pair {10, 1}})
        EXPECT_EQ (LirandexDisplay::labelStep (bands, geo.s, (float) geo.plotW / (float) bands), step) << bands << " bands";
}

TEST (LirandexDisplay, TheLastLabelStaysInsideTheFrameOnAWideDisplay)
{
    // The editor at 1200 gives a display 1160 wide; sixth octaves label 20k.
    Lirandex meter (false);
    meter.requestResolution (2);
    meter.prepare (48000.0, 512);
    LirandexDisplay display (meter);
    display.setSize (1160, 770);
    display.timerCallback();
    const auto image = paintDisplay (display);
    const auto geo = LirandexDisplay::geometry (1160, 770);

    // Column 1159 is the frame's right edge; a last label running too far would paint over it in
    // these rows below the plot.
    for (int y = geo.titleH + geo.plotH + 7; y < 770 - 1; ++y)
        ASSERT_EQ (image.getPixelAt (1159, y), juce::Colour (0xff333333)) << "row " << y;
}

TEST (LirandexDisplay, NarrowAndLowDisplaysLoseThePlotButKeepTheFrame)
{
    // Margins take 55 of the width and titleH + 26 of the height, so at 600 wide a height of 50 is
    // the largest that leaves no plot.
    EXPECT_EQ (LirandexDisplay::geometry (55, 300).plotW, 0);
    EXPECT_EQ (LirandexDisplay::geometry (56, 300).plotW, 1);

    // titleH is trunc(25 s): 24 at a width of 600.
    const auto low = LirandexDisplay::geometry (600, 24 + 26);
    EXPECT_EQ (low.plotH, 0);
    EXPECT_EQ (low.centreY, 24 + 5);
    EXPECT_EQ (LirandexDisplay::geometry (600, 24 + 27).plotH, 1);

    Lirandex meter (false);
    feedIdenticalNoise (meter);
    LirandexDisplay display (meter);

    for (const auto& size : {juce::Point<int> (55, 300), juce::Point<int> (20, 300), juce::Point<int> (600, 50), juce::Point<int> (3, 3)})
    {
        display.setSize (size.x, size.y);
        display.timerCallback();
        const auto image = paintDisplay (display);
        EXPECT_EQ (image.getPixelAt (0, size.y / 2), juce::Colour (0xff333333)) << size.toString();
        EXPECT_EQ (greenBarsAboveCentre (image), 0) << size.toString();
    }
}

TEST (LirandexDisplay, AWindowOpenedOnSixthOctavesShowsThemUnderTheThirdOctaveChoice)
{
    Tandro_Beta3AudioProcessor processor;
    processor.outputMeter.requestResolution (2);
    processor.outputMeter.prepare (48000.0, 512);
    feedIdenticalNoise (processor.outputMeter);

    // No tick is called in this test: the bars must come from what the display holds as soon as
    // the editor is built. The selector and the 33 ms interval stay at the default choice although
    // the meter has 61 bands.
    Tandro_Beta3AudioProcessorEditor editor (processor);
    auto& display = displayOf (editor);
    EXPECT_EQ (selectorOf (display).getText(), "1/3 oct");
    EXPECT_EQ (display.getTimerInterval(), 33);
    EXPECT_EQ (greenBarsAboveCentre (paintDisplay (display)), 61);
}

TEST (LirandexDisplay, ChoosingALayoutShowsItsEmptyBarsAtOnceUntilItIsAnalysed)
{
    Tandro_Beta3AudioProcessor processor;
    processor.outputMeter.prepare (48000.0, 512);
    feedIdenticalNoise (processor.outputMeter);

    Tandro_Beta3AudioProcessorEditor editor (processor);
    auto& display = displayOf (editor);
    display.timerCallback();
    ASSERT_EQ (greenBarsAboveCentre (paintDisplay (display)), 31);

    // The host is stopped: nothing analyses the request.
    selectorOf (display).setSelectedId (LirandexDisplay::sixthOctaveId, juce::sendNotificationSync);
    // The synchronous notification has already run, so its effects can be checked at once. The old
    // 31 bars must not linger, and a tick without a new block must not bring them back.
    EXPECT_EQ (display.getTimerInterval(), 66);
    EXPECT_EQ (greenBarsAboveCentre (paintDisplay (display)), 0);
    display.timerCallback();
    EXPECT_EQ (greenBarsAboveCentre (paintDisplay (display)), 0);

    // The first analysed block brings the bars of the new layout.
    feedIdenticalNoise (processor.outputMeter, 1);
    display.timerCallback();
    EXPECT_EQ (greenBarsAboveCentre (paintDisplay (display)), 61);

    selectorOf (display).setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (display.getTimerInterval(), 33);
    feedIdenticalNoise (processor.outputMeter, 1);
    display.timerCallback();
    EXPECT_EQ (greenBarsAboveCentre (paintDisplay (display)), 10);
}

/** A tick repaints only when its snapshot draws differently. */
TEST (LirandexDisplay, OnlyASnapshotThatDrawsDifferentlyCountsAsAChange)
{
    const auto snapshotOf = [] (int layout)
    {
        Lirandex::Snapshot s;
        const auto l = Lirandex::layout (layout);
        s.numBands = l.numBands;
        std::copy (l.centres, l.centres + l.numBands, s.bandCentreHz.begin());
        return s;
    };

    // Layout 1 has 31 bands, so index 30 below is the last one drawn and 40 lies beyond.
    const auto third = snapshotOf (1);
    EXPECT_FALSE (LirandexDisplay::differs (third, third, false));
    EXPECT_TRUE (LirandexDisplay::differs (third, snapshotOf (2), false)) << "another layout";

    auto moved = third;
    moved.bandCorrelation[30] = 0.001f;
    EXPECT_TRUE (LirandexDisplay::differs (third, moved, false));

    // Entries beyond the band count draw nothing.
    auto beyond = third;
    beyond.bandCorrelation[40] = 1.0f;
    EXPECT_FALSE (LirandexDisplay::differs (third, beyond, false));

    // A band filling its window changes its bar only where unfilled bands read +1.
    auto filled = third;
    filled.bandFilled[3] = true;
    EXPECT_FALSE (LirandexDisplay::differs (third, filled, false));
    EXPECT_TRUE (LirandexDisplay::differs (third, filled, true));
}

// Anti-phase noise: every band reads -1, and its bar grows down from the
// centre line to the bottom of the plot in pure red, with nothing above.
TEST (LirandexDisplay, NegativeCorrelationGrowsRedBarsDownward)
{
    Lirandex meter (false);
    meter.prepare (48000.0, 512);
    feedIdenticalNoise (meter, 4, -1.0f);
    LirandexDisplay display (meter);
    display.setSize (600, 300);
    display.timerCallback();

    const auto image = paintDisplay (display);
    const auto geo = LirandexDisplay::geometry (600, 300);
    // The rows lie 3 below the centre line and 3 above the plot's lower end, so bars red in both
    // reach full length.
    EXPECT_EQ (barsOnRow (image, geo.centreY + 3, isBarRed), 31);
    EXPECT_EQ (barsOnRow (image, geo.centreY + (int) geo.halfH - 3, isBarRed), 31);
    EXPECT_EQ (barsOnRow (image, geo.centreY - 3, isBarRed), 0);
    EXPECT_EQ (greenBarsAboveCentre (image), 0);
}

// A tick that finds a new snapshot repaints the display; one that finds the
// same bars does not.
TEST (LirandexDisplay, ATickWithANewSnapshotRepaints)
{
    Lirandex meter (false);
    meter.prepare (48000.0, 512);
    LirandexDisplay display (meter);
    display.setSize (600, 300);
    // JUCE passes repaint requests on only for a visible component; without this the counter would
    // stay at 0.
    display.setVisible (true);
    // The display takes ownership of the counter. Installing it causes a repaint of its own, hence
    // the reset to 0 before the ticks.
    auto* counter = new RepaintCounter();
    display.setCachedComponentImage (counter);
    counter->repaints = 0;

    feedIdenticalNoise (meter);
    display.timerCallback();
    EXPECT_EQ (counter->repaints, 1);

    display.timerCallback();
    EXPECT_EQ (counter->repaints, 1) << "the same snapshot again";

    // One anti-phase block after the in-phase ones pulls the bands away from +1, so this tick
    // finds different bars and repaints once more.
    feedIdenticalNoise (meter, 1, -1.0f);
    display.timerCallback();
    EXPECT_EQ (counter->repaints, 2);
}
