#pragma once

#include "engine/processor/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

/** The advanced settings: a small window of its own, centred on the plug-in
    window, with one slider each for the processor's hold time, low-band
    monitoring cutoff and correlation averaging time, and a help line that
    explains the row under the mouse.

    Opening it changes nothing; each slider stores its setting, limited to its
    range, into the processor, whose audio thread picks it up at its next
    block. The window has no timer: it shows the settings as they were when it
    opened and then what the user sets. Its close button calls onClose and
    deletes it. Message thread only. */
class AdvancedSettingsWindow : public juce::DocumentWindow
{
public:
    AdvancedSettingsWindow (juce::AudioProcessorValueTreeState&,
                            Tandro_Beta3AudioProcessor&,
                            bool tooltipsOn,
                            juce::Rectangle<int> centreOnScreenArea);
    ~AdvancedSettingsWindow() override;

    void closeButtonPressed() override;

    std::function<void()> onClose;

    class ContentComponent : public juce::Component
    {
    public:
        /** The parameter tree and the tooltip flag change nothing: the help
            line works whether the editor's tooltips are on or off. */
        ContentComponent (juce::AudioProcessorValueTreeState&, Tandro_Beta3AudioProcessor&, bool tooltipsOn);
        ~ContentComponent() override;

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        void resized() override;

        juce::Label holdLabel, cutoffLabel, avgTimeLabel;
        juce::Slider holdSlider, cutoffSlider, avgTimeSlider;
        juce::Label infoLabel;

        static constexpr int width = 360;
        static constexpr int height = 255;

    private:
        void setUpTitle (juce::Label&, const juce::String& title);
        void setUpSlider (juce::Slider&, double minimum, double maximum, float value);

        void holdChanged();
        void cutoffChanged();
        void avgTimeChanged();

        Tandro_Beta3AudioProcessor& audioProcessor;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContentComponent)
    };

    ContentComponent& getContent() noexcept { return content; }

private:
    ContentComponent content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AdvancedSettingsWindow)
};
