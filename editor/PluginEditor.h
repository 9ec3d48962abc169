#pragma once

#include "editor/AspectRatioConstrainer.h"
#include "editor/EditorBackground.h"
#include "editor/SizeSnap.h"
#include "editor/abslots/ParamSnapshot.h"
#include "editor/display/LirandexDisplay.h"
#include "editor/looks/TandroLookAndFeel.h"
#include "editor/looks/TandroMenuLookAndFeel.h"
#include "editor/tooltips/TooltipBox.h"
#include "editor/widgets/BacklitButton.h"
#include "editor/widgets/EditableSlider.h"
#include "editor/widgets/RoundedPowerButton.h"
#include "editor/windows/AdvancedSettingsWindow.h"
#include "editor/windows/CreditsWindow.h"
#include "engine/processor/PluginProcessor.h"
#include "update/UpdateChecker.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <memory>

struct EditorLayout;

/** The plug-in window.

    Lays its controls out from the 620 x 720 design scaled by the window width,
    keeps the window at a fixed aspect ratio (720/620, or 317/620 with the
    correlation display folded away) between 500 and 1200 pixels wide, paints
    the background picture with its footer strip pinned to the bottom edge and,
    every 33 ms, mirrors the processor's cached states into its buttons and
    dims the controls that do nothing while the fix is bypassed.

    Lives on the message thread, between the host's opening and closing of the
    window; the processor outlives it. */
class Tandro_Beta3AudioProcessorEditor : public juce::AudioProcessorEditor,
                                         public juce::Timer
{
public:
    explicit Tandro_Beta3AudioProcessorEditor (Tandro_Beta3AudioProcessor&);
    ~Tandro_Beta3AudioProcessorEditor() override;

    // The tooltip box follows the pointer over the main controls and the
    // correlation display.
    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    /** A press on one of the header labels: each opens or closes its own
        thing; presses on anything else do nothing. */
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    /** The index of the parameter the component controls (its component ID
        read as a canonical decimal), or -1. */
    int getControlParameterIndex (juce::Component&) override;
    void timerCallback() override;

    /** Mirrors the processor's cached bypass, channel, mode and band states
        into the buttons and enables or dims the controls. */
    void updateLabels();

    /** The index a component ID stands for: the integer whose canonical
        decimal text is exactly the ID, else -1. */
    static int parameterIndexForComponentId (const juce::String& componentId);

    /** The settings an A/B slot holds: the six user parameters' normalised values. */
    using ParamSnapshot = ::ParamSnapshot;

    /** The six user parameters as they stand now. */
    ParamSnapshot captureParams();
    /** Sets the six parameters from a valid snapshot; no gesture, no new transaction. */
    void applyParams (const ParamSnapshot&);

    // The main menu and what it opens (PluginEditorMenu.cpp).
    void toggleMainMenu();
    static juce::PopupMenu createMainMenu();
    void showMenu();
    void mainMenuChosen (int itemId);
    void openCreditsWindow();
    void openSettingsWindow();
    bool isMenuLookInUse();
    void closeMenuAndWindows();
    /** The menu's "Check for Updates": runs the update check over this
        window (PluginEditorUpdates.cpp). */
    void startUpdateCheck();
    friend class EditorMenuTestAccess;

    // Presets (PluginEditorPresets.cpp).
    /** The presets folder; not created. */
    juce::File getPresetsDirectory() const;
    /** Lists the presets and shows the preset menu under the preset label. */
    void showPresetMenu();
    /** Acts on the preset menu's chosen item ID, 0 when it was dismissed. */
    void presetMenuResult (int itemId);
    /** Opens the modal name dialog that saves the current setting. */
    void savePreset();
    /** A modal box with one "OK" button; the box is deleted, then
        onDismissed (if any) is called. */
    void showCustomWarning (const juce::String& title, const juce::String& message, std::function<void()> onDismissed);
    /** The same box asking "Yes" or "No"; onAnswer gets true for "Yes", then
        the box is deleted. */
    void showCustomWarning (const juce::String& title, const juce::String& message, std::function<void (bool)> onAnswer);
    /** The name of the preset last loaded or saved, or "Default Setting". */
    const juce::String& getCurrentPresetName() const { return currentPresetName; }
    bool isPresetMenuOpen() const { return presetMenuOpen; }

    /** Look of the two A/B slot buttons: the active slot is the filled one. */
    class ABButtonLnF : public juce::LookAndFeel_V4
    {
    public:
        ~ABButtonLnF() override;
        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
        void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override;
    };

    /** Look of the undo and redo buttons. */
    class UndoRedoLnF : public juce::LookAndFeel_V4
    {
    public:
        ~UndoRedoLnF() override;
        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
        void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override;
    };

    /** Look of the fold button's arrow: always in its off text colour. */
    class ChevronLnF : public juce::LookAndFeel_V4
    {
    public:
        ~ChevronLnF() override;
        void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override;
    };

private:
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    void setUpLabel (juce::Label&, const juce::String& text, const juce::Font&, juce::Justification);
    void setUpKnob (EditableSlider&,
                    int textBoxWidth,
                    int textBoxHeight,
                    int decimals,
                    const juce::String& suffix,
                    std::unique_ptr<SliderAttachment>&,
                    const juce::String& parameterId,
                    const juce::String& componentId);
    void setUpBacklitButton (BacklitButton&,
                             const juce::String& onText,
                             const juce::String& offText,
                             juce::Colour onColour,
                             juce::Colour offColour,
                             const juce::String& parameterId,
                             const juce::String& componentId);

    void setUpSlotAndUndoButtons();
    void layOutSlotAndUndoButtons (const EditorLayout&);
    void refreshSlotAndUndoButtons (bool enabled, float alpha);
    void detachSlotAndUndoLooks();
    void switchToSlot (int slot);

    void togglePower();
    void toggleParameter (const juce::String& parameterId);
    void toggleFold();

    void setUpTooltips();
    void toggleTooltips();
    void showTooltip (const juce::String& text);
    void hideTooltip();
    bool isInsideDisplaySelector (const juce::Component*) const;

    // Presets (PluginEditorPresets.cpp).
    void presetLabelClicked();
    void savePresetAs (const juce::String& trimmedName);
    void writePreset (const juce::File& target, const juce::String& name);
    void loadPreset (const juce::File&);
    void setPresetName (const juce::String&);

    juce::Image backgroundImage;
    EditorBackground scaledBackground;
    Tandro_Beta3AudioProcessor& audioProcessor;
    bool controlsEnabled = true;
    bool mainMenuOpen = false;
    bool presetMenuOpen = false;
    UpdateChecker updateChecker;

    AspectRatioConstrainer aspectConstrainer;
    std::unique_ptr<juce::ResizableCornerComponent> resizeCorner;
    SizeSnap sizeSnap {*this};

    TandroMenuLookAndFeel menuLookAndFeel;
    TandroLookAndFeel mainLookAndFeel;

    EditableSlider frequencyKnob;
    EditableSlider thresholdKnob;
    EditableSlider widthKnob;

    BacklitButton channelButton;
    BacklitButton modeButton;
    BacklitButton bandButton;

    bool expanded = true;
    juce::TextButton chevronButton;
    RoundedPowerButton powerButton;

    juce::Label tooltipsLabel;
    juce::Label menuLabel;
    juce::Label presetLabel;
    juce::String currentPresetName {"Default Setting"};
    bool tooltipsOn = false;
    // The secondary windows are top-level windows of their own; the editor
    // deletes them when it goes.
    AdvancedSettingsWindow* settingsWindow = nullptr;
    CreditsWindow* creditsWindow = nullptr;
    TooltipBox tooltipBox;
    std::map<juce::Component*, juce::String> tooltipTexts;
    std::unique_ptr<LirandexDisplay> correlationDisplay;

    std::unique_ptr<SliderAttachment> frequencyAttachment;
    std::unique_ptr<SliderAttachment> thresholdAttachment;
    std::unique_ptr<SliderAttachment> widthAttachment;

    // A look is destroyed before the buttons it serves, so the destructor
    // detaches it first.
    juce::TextButton slotAButton {"A"};
    juce::TextButton slotBButton {"B"};
    int activeSlot = 0;
    ParamSnapshot slotA;
    ParamSnapshot slotB;
    juce::TextButton undoButton;
    juce::TextButton redoButton;
    ABButtonLnF abLookAndFeel;
    UndoRedoLnF undoRedoLookAndFeel;

    ChevronLnF chevronLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tandro_Beta3AudioProcessorEditor)
};
