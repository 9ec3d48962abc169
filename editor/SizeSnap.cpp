#include "editor/SizeSnap.h"

namespace
{
juce::Point<int> sizeOf (const juce::Component& c)
{
    return {c.getWidth(), c.getHeight()};
}
} // namespace

SizeSnap::SizeSnap (juce::Component& componentToSnap)
    : component (componentToSnap)
{
}

SizeSnap::~SizeSnap() = default;

bool SizeSnap::snapTo (juce::Point<int> acceptedSize)
{
    const auto size = sizeOf (component);

    if (size == acceptedSize)
    {
        // The snap's own resize keeps the memory of the size it refused.
        if (! snapping)
            refusedSize.reset();

        return false;
    }

    auto* parent = component.getParentComponent();

    // A parent that the component fills and that has put it straight back at
    // the size it refused imposes that size.
    if (parent != nullptr && refusedSize == size && sizeOf (*parent) == size)
        return false;

    refusedSize = size;
    snappedSize = acceptedSize;

    {
        const juce::ScopedValueSetter<bool> ownResize (snapping, true);
        component.setBounds (component.getX(), component.getY(), acceptedSize.x, acceptedSize.y);
    }

    if (parent != nullptr)
        triggerAsyncUpdate();

    return true;
}

void SizeSnap::handleAsyncUpdate()
{
    auto* parent = component.getParentComponent();

    if (parent == nullptr)
        return;

    // A plug-in wrapper ignores a child's bounds changing while it sizes the
    // child itself; this is the notice it missed.
    if (sizeOf (component) == snappedSize && sizeOf (*parent) != snappedSize)
        parent->childBoundsChanged (&component);

    // A parent that now fits the component has taken the snap, or imposed
    // its own size: either way the next size starts afresh.
    if (sizeOf (*parent) == sizeOf (component))
        refusedSize.reset();
}
