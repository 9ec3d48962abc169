#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** The editor's safety net for sizes it does not accept: resized() asks it to
    snap the editor to the accepted size, and it makes sure that snapping ends.

    - A snap made while a parent sizes the editor (a plug-in wrapper answering
      a host, a standalone window answering its window manager) may go unseen
      by that parent. Once the current call chain has returned, a parent still
      of another size is told that the editor's bounds changed, so that it can
      pass the size on to the host.
    - A parent that puts the editor straight back at the size it snapped away
      from will not follow: the editor then keeps that size instead of
      answering every imposed size with a snap of its own, which ran as an
      endless resize loop. The next size from outside starts afresh.

    Message thread only. Lives as long as the component it snaps; a pending
    notice dies with it. */
class SizeSnap : private juce::AsyncUpdater
{
public:
    explicit SizeSnap (juce::Component& componentToSnap);
    ~SizeSnap() override;

    /** Sets the component to the accepted size, keeping its position, unless it
        has that size already or its parent has just refused that snap.
        Returns true when it snapped: the snap's own resize has laid out. */
    bool snapTo (juce::Point<int> acceptedSize);

private:
    void handleAsyncUpdate() override;

    juce::Component& component;
    std::optional<juce::Point<int>> refusedSize;
    juce::Point<int> snappedSize;
    bool snapping = false;

    JUCE_DECLARE_NON_COPYABLE (SizeSnap)
};
