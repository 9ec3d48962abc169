#include "editor/EditorBackground.h"
#include "tests/support/EditorFixture.h"

#include <BinaryData.h>

namespace
{
/** The editor, counting the paints of its own background. */
class CountingEditor : public Tandro_Beta3AudioProcessorEditor
{
public:
    using Tandro_Beta3AudioProcessorEditor::Tandro_Beta3AudioProcessorEditor;

    void paint (juce::Graphics& g) override
    {
        ++paints;
        Tandro_Beta3AudioProcessorEditor::paint (g);
    }

    int paints = 0;
};

bool pumpUntil (const std::function<bool()>& condition)
{
    for (int i = 0; i < 300 && ! condition(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    return condition();
}

void feedNoise (Lirandex& meter)
{
    juce::AudioBuffer<float> buffer (2, 512);
    juce::Random random;

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, random.nextFloat() - 0.5f);

    meter.process (buffer);
}
} // namespace

using EditorRepaint = EditorFixture;

/** The background copied from the kept copy is the background drawn afresh,
    pixel for pixel, at every size and after every change of size. */
TEST_F (EditorRepaint, TheKeptBackgroundIsTheDrawnOne)
{
    const auto picture = juce::ImageFileFormat::loadFrom (BinaryData::background_png, (size_t) BinaryData::background_pngSize);
    const auto fold = [this]
    { chevronButton().onClick(); };

    const std::pair<int, bool> sizes[] = {{620, true}, {700, true}, {1200, true}, {1200, false}, {620, false}, {537, false}, {500, true}};

    for (const auto& [width, unfolded] : sizes)
    {
        if ((editor->getHeight() > editor->getWidth()) != unfolded)
            fold();

        editor->setSize (width, 1);
        const auto W = editor->getWidth();
        const auto H = editor->getHeight();

        juce::Image drawn (juce::Image::ARGB, W, H, true);
        {
            juce::Graphics g (drawn);
            EditorBackground::draw (g, picture, W, H);
        }

        for (int pass = 0; pass < 2; ++pass)
        {
            juce::Image kept (juce::Image::ARGB, W, H, true);
            {
                juce::Graphics g (kept);
                editor->paint (g);
            }

            int differing = 0;

            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    differing += kept.getPixelAt (x, y) != drawn.getPixelAt (x, y) ? 1 : 0;

            EXPECT_EQ (differing, 0) << W << " x " << H << ", pass " << pass;
        }
    }
}

/** On screen: a refresh that finds nothing changed repaints nothing, and the
    display's own repaints never redraw the window behind it. */
TEST (EditorRepaintOnScreenAlone, OnlyWhatChangedIsRepainted)
{
    Tandro_Beta3AudioProcessor processor;
    processor.outputMeter.prepare (48000.0, 512);
    CountingEditor editor (processor);
    GuiTestSupport::ScopedInHostWindow onDesktop (editor);
    ASSERT_TRUE (pumpUntil ([&]
                            { return editor.paints > 0; }));

    // Let the first paints settle (the window manager maps and exposes the
    // window when it gets to it), then count afresh.
    for (int spell = 0; spell < 25; ++spell)
    {
        editor.paints = 0;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);

        if (editor.paints == 0)
            break;
    }

    for (int tick = 0; tick < 10; ++tick)
    {
        editor.updateLabels();
        feedNoise (processor.outputMeter);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (40);
    }

    EXPECT_EQ (editor.paints, 0);

    // A change of look repaints: the dimmed knobs show the window through them.
    processor.currentBypass = true;
    editor.updateLabels();
    EXPECT_TRUE (pumpUntil ([&]
                            { return editor.paints > 0; }));
}
