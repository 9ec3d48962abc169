#include "engine/processor/ParameterIds.h"
#include "tests/support/HostileStateBlocks.h"
#include "tests/support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
juce::MemoryBlock saveState (Tandro_Beta3AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

void restore (Tandro_Beta3AudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}

void setPlain (Tandro_Beta3AudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

float plainValue (Tandro_Beta3AudioProcessor& processor, const char* id) { return processor.apvts.getRawParameterValue (id)->load(); }

const char* const allIds[] = {ParameterIds::frequency, ParameterIds::allPassQ, ParameterIds::chnl, ParameterIds::bandSelect, ParameterIds::monoListen, ParameterIds::corrThreshold, ParameterIds::bpassdelay};

// Every PARAM value of a saved state, read back: finite and within the
// parameter's range.
void expectSavedStateInRange (Tandro_Beta3AudioProcessor& processor, const juce::String& context)
{
    const auto block = saveState (processor);
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, static_cast<int> (block.getSize()) - 9);
    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr) << context;

    for (auto* child : xml->getChildIterator())
    {
        auto* parameter = processor.apvts.getParameter (child->getStringAttribute ("id"));
        ASSERT_NE (parameter, nullptr) << context;
        const auto value = child->getDoubleAttribute ("value");
        const auto& range = processor.apvts.getParameterRange (child->getStringAttribute ("id"));
        EXPECT_TRUE (std::isfinite (value) && value >= range.start && value <= range.end) << context << ": " << text;
    }
}

// A processor whose frequency moved (one entry in the undo history) and
// whose valid neighbour state sets the frequency to 200.
struct HostileRestore : ::testing::Test
{
    void SetUp() override
    {
        setPlain (processor, ParameterIds::frequency, 120.0f);
        takeIntoHistory (processor);
        before = saveState (processor);
        ASSERT_TRUE (processor.undoManager.canUndo());

        Tandro_Beta3AudioProcessor other;
        setPlain (other, ParameterIds::frequency, 200.0f);
        valid = saveState (other);
    }

    // The block is refused: nothing changes and the history survives; the
    // valid state beside it still loads afterwards, in a processor of its own
    // so that the next case starts from the same history.
    void expectRefusedBesideValid (const juce::MemoryBlock& block, const juce::String& name)
    {
        restore (processor, block);
        EXPECT_EQ (saveState (processor), before) << name;
        EXPECT_TRUE (processor.undoManager.canUndo()) << name;

        Tandro_Beta3AudioProcessor fresh;
        restore (fresh, block);
        restore (fresh, valid);
        EXPECT_FLOAT_EQ (plainValue (fresh, ParameterIds::frequency), 200.0f) << name;
    }

    Tandro_Beta3AudioProcessor processor;
    juce::MemoryBlock before, valid;
};
} // namespace

// Entity bombs of one to five levels, nesting from a thousand to a million
// levels (plain, and hidden behind a stray quote), and more names or
// attributes than any state holds: each is a bad block.
TEST_F (HostileRestore, BombsAndDeepNestingAreBadBlocks)
{
    for (int levels = 1; levels <= 5; ++levels)
        expectRefusedBesideValid (HostileStateBlocks::wrap (HostileStateBlocks::entityBomb (levels)), "entity bomb of " + juce::String (levels));

    for (const int levels : {1000, 30000, 100000, 1000000})
    {
        expectRefusedBesideValid (HostileStateBlocks::wrap (HostileStateBlocks::deepNesting (levels)), "nesting " + juce::String (levels));
        expectRefusedBesideValid (HostileStateBlocks::wrap (HostileStateBlocks::quotedNesting (levels)), "quoted nesting " + juce::String (levels));
    }

    expectRefusedBesideValid (HostileStateBlocks::wrap (HostileStateBlocks::manyAttributes (1 << 20)), "many attributes");
    expectRefusedBesideValid (HostileStateBlocks::wrap (HostileStateBlocks::distinctTags (1 << 20)), "distinct tags");
}

// A valid state cut at every length of its text, with a length field that
// matches the cut, and the block itself cut at every byte: every cut that
// loses part of the text is a bad block. Only a block that lacks just its
// final zero byte still holds the whole document.
TEST_F (HostileRestore, EveryCutOfAValidStateIsABadBlock)
{
    const auto text = std::string (static_cast<const char*> (valid.getData()) + 8, valid.getSize() - 9);

    for (size_t length = 0; length < text.size(); ++length)
    {
        restore (processor, HostileStateBlocks::wrap (text.substr (0, length)));
        ASSERT_EQ (saveState (processor), before) << "text cut at " << length;
        ASSERT_TRUE (processor.undoManager.canUndo()) << "text cut at " << length;
    }

    for (size_t size = 0; size + 1 < valid.getSize(); ++size)
    {
        processor.setStateInformation (valid.getData(), static_cast<int> (size));
        ASSERT_EQ (saveState (processor), before) << "block cut at " << size;
        ASSERT_TRUE (processor.undoManager.canUndo()) << "block cut at " << size;
    }

    processor.setStateInformation (valid.getData(), static_cast<int> (valid.getSize()) - 1);
    EXPECT_FLOAT_EQ (plainValue (processor, ParameterIds::frequency), 200.0f);
}

// A restored value that is not a finite single-precision number counts as a
// missing one: that parameter keeps its current value while the rest of the
// state loads, the engine's output stays finite and the state saved
// afterwards holds finite values in range.
TEST (HostileStateValues, NonFiniteValuesKeepTheCurrentValue)
{
    const char* const badTexts[] = {"nan", "-nan", "inf", "-inf", "1e39", "-1e39", "NaN", "Infinity", "1e4294967297", "-3e4294967300"};

    for (const auto* id : allIds)
        for (const auto* bad : badTexts)
        {
            const auto context = juce::String (id) + " = " + bad;
            ProcessorHarness h;
            auto& processor = h.processor;
            auto* parameter = processor.apvts.getParameter (id);
            parameter->setValueNotifyingHost (0.75f);
            const auto current = plainValue (processor, id);

            // Every other parameter moves to a quarter of its range.
            juce::String text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Tandro>");
            for (const auto* other : allIds)
            {
                const auto value = juce::String (other) == id ? juce::String (bad) : juce::String (processor.apvts.getParameter (other)->convertFrom0to1 (0.25f));
                text << "<PARAM id=\"" << other << "\" value=\"" << value << "\"/>";
            }
            text << "</Tandro>";

            restore (processor, HostileStateBlocks::wrap (text.toStdString()));
            EXPECT_EQ (plainValue (processor, id), current) << context;
            EXPECT_EQ (processor.apvts.getParameter (id)->getValue(), parameter->getValue()) << context;
            EXPECT_FALSE (processor.undoManager.canUndo()) << context; // the rest of the state loaded
            expectSavedStateInRange (processor, context);

            h.prepare (48000.0, 256);
            StereoSource source (48000.0, 0.25f, StereoSource::Image::antiPhaseLow);
            for (int block = 0; block < 20; ++block)
            {
                auto buffer = source.next (256);
                h.process (buffer);
                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < 256; ++i)
                        ASSERT_TRUE (std::isfinite (buffer.getSample (channel, i))) << context;
            }
        }
}

// However a non-finite raw value arrives (a host can send a NaN through the
// normalised value; 1e39, like any double beyond the float range, narrows to
// infinity), it reaches no filter design and no integer conversion:
// the output stays finite, the engine's band stays 0 or 1, and the state
// saved meanwhile stays finite and in range.
TEST (HostileStateValues, NonFiniteRawValuesNeverReachTheEngine)
{
    const float badValues[] = {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), static_cast<float> (std::numeric_limits<double>::max())};

    for (const auto* id : allIds)
        for (const auto bad : badValues)
        {
            const auto context = juce::String (id) + " = " + juce::String (bad);
            ProcessorHarness h;
            h.prepareSettled (48000.0, 256);
            StereoSource source (48000.0, 0.25f, StereoSource::Image::antiPhaseLow);

            for (int block = 0; block < 40; ++block)
            {
                // Halfway through, with the fix on and the filters running.
                if (block == 20)
                    h.setRawParameter (id, bad);

                auto buffer = source.next (256);
                h.process (buffer);

                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < 256; ++i)
                        ASSERT_TRUE (std::isfinite (buffer.getSample (channel, i))) << context << ", block " << block;

                const auto band = h.processor.currentBand.load();
                ASSERT_TRUE (band == 0 || band == 1) << context;
            }

            expectSavedStateInRange (h.processor, context);
        }
}
