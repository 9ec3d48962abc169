#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Drives popup menus and top-level windows under a real desktop. */
namespace MenuTestSupport
{
/** Runs the message loop until the condition holds, for up to 5 s. */
inline bool pumpUntil (const std::function<bool()>& condition)
{
    for (int i = 0; i < 500 && ! condition(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    return condition();
}

inline void pump (int ms = 50)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

/** The top-level popup menu windows on the desktop now. */
inline juce::Array<juce::Component*> openMenus()
{
    juce::Array<juce::Component*> menus;
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isVisible())
            menus.add (c);

    return menus;
}

/** The top-level windows of one class on the desktop now. */
template <typename WindowType>
int countWindows()
{
    int count = 0;
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (dynamic_cast<WindowType*> (desktop.getComponent (i)) != nullptr)
            ++count;

    return count;
}

/** Picks the n-th selectable item (from 1) of an open menu with the keys. */
inline void pickWithKeys (juce::Component& menu, int n)
{
    for (int i = 0; i < n; ++i)
        menu.keyPressed (juce::KeyPress (juce::KeyPress::downKey));

    menu.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
}
} // namespace MenuTestSupport
