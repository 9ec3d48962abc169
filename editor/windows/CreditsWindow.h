#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

/** The credits: a small fixed-size window of its own, centred on the plug-in
    window, with the version and the names of the people behind Tandro.

    Its close button hides it, calls onClose and deletes it; whoever deletes
    it otherwise (the editor, when it closes) gets no onClose. Message thread
    only. */
class CreditsWindow : public juce::DocumentWindow
{
public:
    /** Opens the window on the desktop, centred on the given screen area. */
    explicit CreditsWindow (juce::Rectangle<int> centreOnScreenArea);
    ~CreditsWindow() override;

    void closeButtonPressed() override;
    int getDesktopWindowStyleFlags() const override;

    std::function<void()> onClose;

    /** Three centred white lines on black: version, concept, design. */
    class CreditsComponent : public juce::Component
    {
    public:
        ~CreditsComponent() override;

        void paint (juce::Graphics&) override;
        void resized() override;

        void setLines (const juce::String& version, const juce::String& concept, const juce::String& design);
        void setTextSize (float);

        const juce::String& getVersionLine() const noexcept { return versionLine; }
        const juce::String& getConceptLine() const noexcept { return conceptLine; }
        const juce::String& getDesignLine() const noexcept { return designLine; }
        float getTextSize() const noexcept { return textSize; }

        /** The three lines' rows in a component of the given size: a sixth of
            the height stays free above them and 20 pixels below. */
        static std::array<juce::Rectangle<int>, 3> lineAreas (int width, int height);

    private:
        juce::String versionLine, conceptLine, designLine;
        float textSize = 20.0f;
    };

    CreditsComponent* getCreditsComponent() const;

    static constexpr int width = 420;
    static constexpr int height = 195;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CreditsWindow)
};
