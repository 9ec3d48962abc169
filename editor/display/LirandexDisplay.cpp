#include "editor/display/LirandexDisplay.h"

#include "editor/looks/TandroFonts.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float designWidth = 620.0f;
constexpr int initialIntervalMs = 33;

struct GridLevel
{
    float value;
    const char* text;
};

constexpr GridLevel gridLevels[] = {
    {1.0f, "+1"},
    {0.75f, "+0.75"},
    {0.5f, "+0.5"},
    {0.25f, "+0.25"},
    {0.0f, "0"},
    {-0.25f, "-0.25"},
    {-0.5f, "-0.5"},
    {-0.75f, "-0.75"},
    {-1.0f, "-1"},
};

constexpr int textInkMargin = 4;

const juce::Colour panelColour {0xff141414};
const juce::Colour frameColour {0xff333333};
const juce::Colour zeroLineColour {0x80ffffff};
const juce::Colour gridLineColour {0x4c808080};
const juce::Colour barOutlineColour {0x4c000000};
} // namespace

LirandexDisplay::LirandexDisplay (Lirandex& meterToShow)
    : sourceMeter (meterToShow)
{
    // The panel covers every pixel, so its repaints at 30 Hz never need the
    // window's background drawn beneath it.
    setOpaque (true);

    resolutionCombo.setLookAndFeel (&comboLookAndFeel);
    resolutionCombo.addItem ("1/1 oct", 1);
    resolutionCombo.addItem ("1/3 oct", 2);
    resolutionCombo.addItem ("1/6 oct", sixthOctaveId);
    // Every window opens at third octaves; the bars show whatever layout the
    // meter kept from an earlier window until the user chooses one.
    resolutionCombo.setSelectedId (2, juce::dontSendNotification);
    resolutionCombo.addListener (this);
    addAndMakeVisible (resolutionCombo);

    shown = sourceMeter.snapshotForDisplay();
    startTimer (initialIntervalMs);
}

LirandexDisplay::~LirandexDisplay()
{
    resolutionCombo.setLookAndFeel (nullptr);
    resolutionCombo.removeListener (this);
    stopTimer();
}

LirandexDisplay::Geometry LirandexDisplay::geometry (int W, int H) noexcept
{
    Geometry g {};
    g.s = (float) W / designWidth;
    g.titleH = juce::jmin (H, (int) (25.0f * g.s));
    g.leftW = juce::jmin (W, 45);
    g.plotLeft = g.leftW + 5;
    g.plotW = juce::jmax (0, W - g.leftW - 10);
    g.plotRight = g.plotLeft + g.plotW;
    const auto rem = H - g.titleH;
    g.plotH = juce::jmax (0, rem - juce::jmin (rem, 16) - 10);
    g.centreY = g.titleH + 5 + g.plotH / 2;
    g.halfH = (float) g.plotH * 0.5f;
    return g;
}

juce::Colour LirandexDisplay::barColour (float v) noexcept
{
    if (v >= 0.5f)
        return juce::Colour::fromFloatRGBA (0.0f, (v - 0.5f) * 2.0f * 0.3f + 0.7f, 0.0f, 1.0f);

    if (v >= -0.75f)
        return juce::Colour::fromFloatRGBA ((v + 0.75f) / -1.25f * 0.5f + 1.0f, 0.7f, 0.0f, 1.0f);

    return juce::Colour::fromFloatRGBA (1.0f, (v + 1.0f) * 4.0f * 0.7f, 0.0f, 1.0f);
}

int LirandexDisplay::labelStep (int numBands, float s, float bandW) noexcept
{
    if (numBands <= 10)
        return 1;

    // Bands of no width (a display too narrow for a plot) all sit at the
    // plot's left edge: one label says as much as all of them.
    if (! (bandW > 0.0f))
        return numBands;

    return juce::jmax (1, (int) std::ceil (22.0f * s / bandW));
}

juce::String LirandexDisplay::frequencyLabel (float hz)
{
    if (hz >= 10000.0f)
        return juce::String ((int) (hz / 1000.0f)) + "k";

    if (hz >= 1000.0f)
        return juce::String (hz / 1000.0f, 1) + "k";

    return juce::String ((int) hz);
}

void LirandexDisplay::resized()
{
    const auto s = (float) getWidth() / designWidth;
    resolutionCombo.setBounds (getWidth() - (int) (100.0f * s), (int) (4.0f * s), (int) (90.0f * s), (int) (20.0f * s));
}

float LirandexDisplay::displayedValue (const Lirandex::Snapshot& snapshot, int band, bool unfilledReadsCorrelated) noexcept
{
    const auto index = (size_t) band;
    return unfilledReadsCorrelated && ! snapshot.bandFilled[index] ? 1.0f : snapshot.bandCorrelation[index];
}

void LirandexDisplay::timerCallback()
{
    // A snapshot that would draw the same bars leaves the picture as it is:
    // nothing is repainted while the host is stopped.
    const auto& next = sourceMeter.snapshotForDisplay();

    if (differs (shown, next, sourceMeter.treatUnfilledAsCorrelated))
    {
        shown = next;
        repaint();
    }
}

bool LirandexDisplay::differs (const Lirandex::Snapshot& before, const Lirandex::Snapshot& after, bool unfilledReadsCorrelated) noexcept
{
    const auto n = juce::jlimit (0, Lirandex::maxBands, after.numBands);

    if (after.numBands != before.numBands || ! std::equal (after.bandCentreHz.begin(), after.bandCentreHz.begin() + n, before.bandCentreHz.begin()))
        return true;

    for (int i = 0; i < n; ++i)
        if (displayedValue (before, i, unfilledReadsCorrelated) != displayedValue (after, i, unfilledReadsCorrelated))
            return true;

    return false;
}

void LirandexDisplay::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &resolutionCombo)
        return;

    const auto k = resolutionCombo.getSelectedId() - 1;

    if (k >= 0 && k <= 2)
    {
        sourceMeter.requestResolution (k);
        // Sixth octaves cost the most to draw and repaint at half the rate.
        startTimerHz (k == 2 ? 15 : 30);
    }

    // The new layout shows at once, with empty bars, until the first snapshot
    // analysed in it arrives.
    sourceMeter.applyPendingResolutionOnUIThread();
    shown = sourceMeter.snapshotForDisplay();
    repaint();
}

void LirandexDisplay::paint (juce::Graphics& g)
{
    const auto W = getWidth();
    const auto H = getHeight();

    paintPanel (g, W, H);
    paintBands (g, W, H, shown, sourceMeter.treatUnfilledAsCorrelated);
}

void LirandexDisplay::paintPanel (juce::Graphics& g, int W, int H)
{
    const auto geo = geometry (W, H);

    g.fillAll (panelColour);
    // The frame lies on whole pixels, where the integer rectangle gives the
    // same pixels as a floating-point one, without building an edge table of
    // the whole panel.
    g.setColour (frameColour);
    g.drawRect (juce::Rectangle<int> (0, 0, W, H), 1);

    // Repaints of the bars alone leave most texts outside the clip: they are
    // not laid out at all then. A text's ink may reach a little beyond its
    // box, so a box counts as outside only with a margin around it.
    const juce::Rectangle<int> titleArea (0, 0, W, geo.titleH);

    if (g.clipRegionIntersects (titleArea.expanded (textInkMargin)))
    {
        g.setColour (juce::Colours::white);
        g.setFont (TandroFonts::plain (14.0f * geo.s));
        g.drawText ("CORRELATION METER", titleArea, juce::Justification::centred, true);
    }

    g.setFont (TandroFonts::plain (12.0f));

    for (const auto& level : gridLevels)
    {
        const auto y = (float) geo.centreY - level.value * geo.halfH;

        if (level.value == 0.0f)
        {
            g.setColour (zeroLineColour);
            g.drawLine ((float) geo.plotLeft, y, (float) geo.plotRight, y, 2.0f);
        }
        else
        {
            g.setColour (gridLineColour);
            g.drawLine ((float) geo.plotLeft, y, (float) geo.plotRight, y, 1.0f);
        }

        const juce::Rectangle<int> labelArea (0, (int) y - 7, geo.leftW - 2, 14);

        if (g.clipRegionIntersects (labelArea.expanded (textInkMargin)))
        {
            g.setColour (juce::Colours::lightgrey);
            g.drawText (level.text, labelArea, juce::Justification::centredRight, true);
        }
    }
}

void LirandexDisplay::paintBands (juce::Graphics& g, int W, int H, const Lirandex::Snapshot& snapshot, bool unfilledReadsCorrelated)
{
    const auto geo = geometry (W, H);
    const auto n = juce::jmin (snapshot.numBands, Lirandex::maxBands);

    if (n <= 0)
        return;

    const auto bandW = (float) geo.plotW / (float) n;
    // A plot narrower than two pixels a band leaves the bars without area.
    const auto barW = juce::jmax (0.0f, bandW - 2.0f);

    for (int i = 0; i < n; ++i)
    {
        const auto v = displayedValue (snapshot, i, unfilledReadsCorrelated);
        const auto len = std::abs (v) * geo.halfH;
        const auto x = (float) geo.plotLeft + (float) i * bandW + 1.0f;
        const auto bar = v > 0.0f ? juce::Rectangle<float> (x, (float) geo.centreY - len, barW, len)
                                  : juce::Rectangle<float> (x, (float) geo.centreY, barW, len);

        g.setColour (barColour (v));
        g.fillRect (bar);
        g.setColour (barOutlineColour);
        g.drawRect (bar, 1.0f);
    }

    g.setColour (juce::Colours::lightgrey);
    const auto font = TandroFonts::plain (12.0f * geo.s);
    g.setFont (font);
    const auto step = labelStep (n, geo.s, bandW);
    const auto labelW = (int) (30.0f * geo.s);
    const auto labelH = (int) (12.0f * geo.s);
    const auto labelY = geo.titleH + geo.plotH + 7;

    for (int i = 0; i < n; i += step)
    {
        const auto text = frequencyLabel (snapshot.bandCentreHz[(size_t) i]);
        auto x = (int) ((float) geo.plotLeft + (float) i * bandW + 0.5f * bandW - (float) (labelW / 2));

        // Centred under its band, the last label can run past the panel's
        // edge on a wide display ("20k" loses its k at 1200 wide): it moves
        // left just far enough to stay inside the frame.
        const auto textW = juce::jmin ((float) labelW, TandroFonts::stringWidth (font, text));
        const auto overrun = (float) x + 0.5f * ((float) labelW + textW) - (float) (W - 1);

        if (overrun > 0.0f)
            x -= (int) std::ceil (overrun);

        const juce::Rectangle<int> labelArea (x, labelY, labelW, labelH);

        if (g.clipRegionIntersects (labelArea.expanded (textInkMargin)))
            g.drawText (text, labelArea, juce::Justification::centred, true);
    }
}
