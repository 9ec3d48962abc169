#include "editor/EditorLayout.h"
#include "tests/support/EditorFixture.h"

namespace juce
{
inline void PrintTo (const Point<int>& p, std::ostream* out)
{
    *out << p.x << " x " << p.y;
}
} // namespace juce

namespace
{
juce::Point<int> sizeOf (const juce::Component& c)
{
    return {c.getWidth(), c.getHeight()};
}

bool isAccepted (juce::Point<int> size, bool expanded)
{
    return EditorLayout::enforcedSize (size.x, expanded) == size;
}

/** Runs a fixed number of message-loop passes. */
void pump (int passes)
{
    for (int i = 0; i < passes; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
}

/** Counts the editor's resizes, each of which runs its resized(). */
struct ResizeCounter : juce::ComponentListener
{
    explicit ResizeCounter (juce::Component& c)
        : component (c)
    {
        component.addComponentListener (this);
    }

    ~ResizeCounter() override { component.removeComponentListener (this); }

    void componentMovedOrResized (juce::Component&, bool, bool wasResized) override { count += wasResized ? 1 : 0; }

    juce::Component& component;
    int count = 0;
};

/** A standalone window whose window manager holds it at one size: the window
    grows or shrinks to contain the editor whenever the editor's size changes,
    the manager puts it back at its own size a moment later, and the window
    then sizes the editor from its bounds, through the editor's constrainer
    or directly. */
class ImposedWindow : public juce::Component, private juce::ComponentListener, private juce::AsyncUpdater
{
public:
    ImposedWindow (juce::AudioProcessorEditor& e, juce::Point<int> imposedSize, bool throughConstrainer)
        : editor (e)
        , imposed (imposedSize)
        , constrained (throughConstrainer)
    {
        addAndMakeVisible (editor);
        editor.addComponentListener (this);
        setSize (imposed.x, imposed.y);
    }

    ~ImposedWindow() override
    {
        editor.removeComponentListener (this);
        removeChildComponent (&editor);
    }

    void resized() override
    {
        if (constrained)
            editor.setBoundsConstrained (getLocalBounds());
        else
            editor.setBounds (getLocalBounds());

        if (sizeOf (*this) != imposed)
            triggerAsyncUpdate();
    }

private:
    void componentMovedOrResized (juce::Component&, bool, bool wasResized) override
    {
        if (wasResized)
            setSize (editor.getWidth(), editor.getHeight());
    }

    // The manager gives up after a while, so that a loop shows as a count
    // rather than as a test that never ends.
    void handleAsyncUpdate() override
    {
        if (++restores <= 50)
            setSize (imposed.x, imposed.y);
    }

    int restores = 0;

    juce::AudioProcessorEditor& editor;
    juce::Point<int> imposed;
    bool constrained;
};

/** A plug-in wrapper as the framework's VST3 one behaves: it sizes the editor
    to its own bounds and ignores the editor's bounds changing meanwhile; any
    other change of the editor's bounds it passes to its host, which follows. */
class Wrapper : public juce::Component
{
public:
    explicit Wrapper (juce::Component& e)
        : editor (e)
    {
        addAndMakeVisible (editor);
    }

    ~Wrapper() override { removeChildComponent (&editor); }

    void resized() override
    {
        const juce::ScopedValueSetter<bool> sizingChild (resizingChild, true);
        editor.setBounds (getLocalBounds());
    }

    void childBoundsChanged (juce::Component*) override
    {
        if (! resizingChild)
            setSize (editor.getWidth(), editor.getHeight());
    }

private:
    juce::Component& editor;
    bool resizingChild = false;
};
} // namespace

using EditorSizeRule = EditorFixture;

TEST_F (EditorSizeRule, TheEditorsOwnConstrainerCarriesTheLimitsAndTheCurrentRatio)
{
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_TRUE (editor->isResizable());

    struct Case
    {
        bool expanded;
        int minH, maxH;
        double ratio;
    };

    for (const auto& c : {Case {false, 256, 614, 620.0 / 317.0}, Case {true, 581, 1394, 620.0 / 720.0}})
    {
        chevronButton().onClick();
        SCOPED_TRACE (c.expanded ? "unfolded" : "folded");
        EXPECT_EQ (constrainer->getMinimumWidth(), 500);
        EXPECT_EQ (constrainer->getMaximumWidth(), 1200);
        EXPECT_EQ (constrainer->getMinimumHeight(), c.minH);
        EXPECT_EQ (constrainer->getMaximumHeight(), c.maxH);
        EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), c.ratio);
    }
}

/** A window manager that imposes a size once drove the snap in resized()
    into an endless loop; now the editor settles after a few resizes. */
TEST_F (EditorSizeRule, AnEditorInAWindowThatImposesItsSizeSettles)
{
    struct Case
    {
        juce::Point<int> imposed;
        bool throughConstrainer;
    };
    const Case cases[] = {
        {{1920, 1560}, true},
        {{800, 600}, true},
        {{400, 300}, true},
        {{1920, 1560}, false},
        {{800, 600}, false},
        {{400, 300}, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.imposed.toString() + (c.throughConstrainer ? " through the constrainer" : " directly"));
        editor = std::make_unique<Tandro_Beta3AudioProcessorEditor> (processor);
        {
            ResizeCounter resizes (*editor);
            ImposedWindow window (*editor, c.imposed, c.throughConstrainer);
            pump (100);
            const auto settledAfter = resizes.count;
            pump (100);

            EXPECT_LE (settledAfter, 4);
            EXPECT_EQ (resizes.count, settledAfter) << "no resize goes on";

            // Through the constrainer the editor keeps a size it accepts; set
            // directly, it lays out at the size it is given.
            if (c.throughConstrainer)
                EXPECT_TRUE (isAccepted (sizeOf (*editor), true)) << sizeOf (*editor).toString();
            else
                EXPECT_EQ (sizeOf (*editor), c.imposed);

            EXPECT_EQ (resizeCorner().getBounds(), juce::Rectangle<int> (editor->getWidth() - 14, editor->getHeight() - 14, 14, 14));
        }
        editor.reset();
    }
}

/** A host that sets a size one pixel off the rule, through a wrapper that
    misses the snap made while it sizes the editor, learns the snapped size
    and ends with the editor whole. */
TEST_F (EditorSizeRule, AWrapperThatMissedTheSnapIsToldAndFollows)
{
    Wrapper wrapper (*editor);

    for (const auto& offRule : {juce::Point<int> (501, 581), juce::Point<int> (700, 700), juce::Point<int> (1300, 1300), juce::Point<int> (501, 581)})
    {
        SCOPED_TRACE (offRule.toString());
        wrapper.setSize (offRule.x, offRule.y);
        ASSERT_TRUE (isAccepted (sizeOf (*editor), true));
        pump (10);
        EXPECT_EQ (sizeOf (wrapper), sizeOf (*editor));
    }
}
