#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of the window's popup menus, whose font and items grow with the
    window. Message thread only. */
class TandroMenuLookAndFeel : public juce::LookAndFeel_V4
{
public:
    TandroMenuLookAndFeel();
    ~TandroMenuLookAndFeel() override;

    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth, int& idealHeight) override;

    /** The window's width over its design width of 620; the editor sets it
        just before it shows a menu. */
    float scale = 1.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TandroMenuLookAndFeel)
};
