/*
 * Opens a small window whose text is put together from the CreditsNames constants and painted as
 * three rows. The constructor builds and sizes the content, hands it to the window, and only then
 * positions and shows the result. Closing hides the window, tells the owner and deletes the
 * object, so it has to be created with new.
 */
#include "editor/windows/CreditsWindow.h"

#include "editor/looks/TandroFonts.h"
#include "editor/windows/CreditsNames.h"

namespace
{
// The plain String constructor is meant for ASCII text; this one decodes names with accented
// letters correctly.
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}
} // namespace

CreditsWindow::CreditsWindow (juce::Rectangle<int> centreOnScreenArea)
    : DocumentWindow ("Credits", juce::Colours::antiquewhite, DocumentWindow::closeButton, true)
{
    auto* credits = new CreditsComponent();
    credits->setLines ("Version " + utf8 (CreditsNames::productVersion),
                       "Concept by " + utf8 (CreditsNames::conceptFirst) + " & " + utf8 (CreditsNames::conceptSecond),
                       "Design & Engineering by " + utf8 (CreditsNames::design));
    credits->setTextSize (20.0f);
    // Sized before it is handed over: the window takes its size from it.
    credits->setSize (width, height);
    // From here the window owns the component and deletes it, so it must not be deleted elsewhere.
    setContentOwned (credits, true);

    setSize (width, height);
    setUsingNativeTitleBar (true);

    const auto e = centreOnScreenArea;
    setTopLeftPosition (e.getX() + e.getWidth() / 2 - getWidth() / 2, e.getY() + e.getHeight() / 2 - getHeight() / 2);

    setResizable (false, false);
    // The 420 by 195 set above lies inside these limits, so they leave it unchanged.
    setResizeLimits (250, 150, 600, 400);

    // While the base constructor runs, a virtual call cannot reach this class's style flags; here
    // it does.
    addToDesktop (getDesktopWindowStyleFlags());

    setVisible (true);
    toFront (true);
    setAlwaysOnTop (true);
}

CreditsWindow::~CreditsWindow() = default;

int CreditsWindow::getDesktopWindowStyleFlags() const
{
    // The desktop's own title bar with its close button, no taskbar entry
    // and no drop shadow. The temporary-window style is left out: on X11 it
    // makes an override-redirect window, which the window manager never
    // decorates, so the window could not be closed.
    auto style = DocumentWindow::getDesktopWindowStyleFlags();
    style &= ~(juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasDropShadow);
    return style | juce::ComponentPeer::windowHasCloseButton | juce::ComponentPeer::windowHasTitleBar;
}

void CreditsWindow::closeButtonPressed()
{
    setVisible (false);

    if (onClose)
        onClose();

    // Last on purpose: onClose above still finds a live, already hidden window.
    delete this;
}

CreditsWindow::CreditsComponent* CreditsWindow::getCreditsComponent() const
{
    // Gives null when there is no content or it is of another type.
    return dynamic_cast<CreditsComponent*> (getContentComponent());
}

CreditsWindow::CreditsComponent::~CreditsComponent() = default;

void CreditsWindow::CreditsComponent::setLines (const juce::String& version, const juce::String& concept, const juce::String& design)
{
    versionLine = version;
    conceptLine = concept;
    designLine = design;
    repaint();
}

void CreditsWindow::CreditsComponent::setTextSize (float newSize)
{
    textSize = newSize;
    repaint();
}

std::array<juce::Rectangle<int>, 3> CreditsWindow::CreditsComponent::lineAreas (int w, int h)
{
    // For 420 by 195: top is 32, rest 143, and the rows are 47, 48 and 48 high, starting at 32, 79
    // and 127 and ending at 175. The last row takes what integer division leaves over.
    const auto top = juce::jmin (h / 6, h);
    const auto rest = h - top - 20;
    const auto r1 = juce::jmin (rest / 3, rest);
    const auto r2 = juce::jmin ((rest - r1) / 2, rest - r1);
    const auto r3 = rest - r1 - r2;

    return {juce::Rectangle<int> (0, top, w, r1),
            juce::Rectangle<int> (0, top + r1, w, r2),
            juce::Rectangle<int> (0, top + r1 + r2, w, r3)};
}

void CreditsWindow::CreditsComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    g.setColour (juce::Colours::white);
    g.setFont (TandroFonts::plain (textSize));

    const auto areas = lineAreas (getWidth(), getHeight());
    // Same order as the rows from lineAreas(), since both are indexed together.
    const juce::String* lines[] = {&versionLine, &conceptLine, &designLine};

    for (size_t i = 0; i < areas.size(); ++i)
        g.drawText (*lines[i], areas[i], juce::Justification::centred, true);
}

void CreditsWindow::CreditsComponent::resized()
{
    // The rows are worked out in paint() from the current size, so a new size needs only a
    // repaint.
    repaint();
}
