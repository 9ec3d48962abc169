#pragma once

#include "editor/display/LirandexComboLookAndFeel.h"
#include "engine/meter/Lirandex.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The correlation display: the meter's correlation per band as bars that grow
    up from the centre line for positive and down for negative values, over a
    grid from -1 to +1 with the band frequencies below, and a selector at the
    top right that switches the meter between octave, third-octave and
    sixth-octave bands.

    Reads the meter only through its message-thread reader
    (`snapshotForDisplay`) and posts resolutions only through
    `requestResolution`; every bar and label of one paint comes from the same
    snapshot. Takes a snapshot every 33 ms, or every 66 ms once the
    sixth-octave layout is chosen, and repaints when it draws differently
    from the one on screen. Message thread only. */
class LirandexDisplay : public juce::Component,
                        public juce::Timer,
                        public juce::ComboBox::Listener
{
public:
    explicit LirandexDisplay (Lirandex& meterToShow);
    ~LirandexDisplay() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    /** Takes the newest snapshot and repaints when its bars differ. */
    void timerCallback() override;
    void comboBoxChanged (juce::ComboBox*) override;

    /** Where the plot lies in a display of a size; s is the width / 620. */
    struct Geometry
    {
        float s;
        int titleH;
        int leftW;
        int plotLeft;
        int plotW;
        int plotRight;
        int plotH;
        int centreY;
        float halfH;
    };

    static Geometry geometry (int width, int height) noexcept;

    /** The colour of a bar of correlation v: green from +1 to +0.5, olive to
        orange down to -0.75, then to red at -1. */
    static juce::Colour barColour (float v) noexcept;

    /** Every how many bands a frequency label is drawn. */
    static int labelStep (int numBands, float s, float bandW) noexcept;

    /** A band centre as its label reads: "12k", "6.3k", "891". */
    static juce::String frequencyLabel (float hz);

    /** The parts that change only with the size: panel, frame, title, grid
        lines and grid labels. */
    static void paintPanel (juce::Graphics&, int width, int height);

    /** The bars of one snapshot and their frequency labels, over the panel. */
    static void paintBands (juce::Graphics&, int width, int height, const Lirandex::Snapshot&, bool unfilledReadsCorrelated);

    /** The value band `band` is drawn with: +1 for a band whose window has
        not filled when the meter reads those as correlated. */
    static float displayedValue (const Lirandex::Snapshot&, int band, bool unfilledReadsCorrelated) noexcept;

    /** Whether the two snapshots draw different bars or labels. */
    static bool differs (const Lirandex::Snapshot& before, const Lirandex::Snapshot& after, bool unfilledReadsCorrelated) noexcept;

    static constexpr int sixthOctaveId = 3;

private:
    Lirandex& sourceMeter;
    LirandexComboLookAndFeel comboLookAndFeel;
    juce::ComboBox resolutionCombo;
    /** The snapshot on screen, taken at the last tick that changed it (or
        the last choice of layout): every paint draws it, so that a paint of
        part of the display (the selector's, say) never mixes two snapshots. */
    Lirandex::Snapshot shown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LirandexDisplay)
};
