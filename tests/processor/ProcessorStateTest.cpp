/*
 * Checks how the processor writes its state to a block and reads it back, byte for byte where the
 * layout matters. Small helpers build a block from text, take the text out of one, and read or set
 * parameters in plain units, so the tests work on XML instead of raw bytes. Rejected blocks have
 * to leave both the state and the undo history alone, while accepted ones replace the state and
 * empty the history. The last test feeds one long-lived processor thousands of damaged blocks and
 * restores every changed state into a second processor.
 */
#include "engine/processor/ParameterIds.h"
#include "tests/support/ProcessorHarness.h"

#include "tests/support/XmlMutator.h"

#include <gtest/gtest.h>

namespace
{
// Worked out by hand from the parameter defaults: allPassQ's declared
// 0.707 snaps to the 0.01 grid from 0.3 as 0.3f + 41 * 0.01f, which in
// single precision is 0.71000004 (0.7100000381469727 widened to double);
// whole values print with one decimal place.
const char* const defaultStateText =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Tandro>"
    "<PARAM id=\"allPassQ\" value=\"0.7100000381469727\"/>"
    "<PARAM id=\"bandSelect\" value=\"0.0\"/>"
    "<PARAM id=\"bpassdelay\" value=\"0.0\"/>"
    "<PARAM id=\"chnl\" value=\"0.0\"/>"
    "<PARAM id=\"corrThreshold\" value=\"1.0\"/>"
    "<PARAM id=\"frequency\" value=\"80.0\"/>"
    "<PARAM id=\"monoListen\" value=\"0.0\"/>"
    "</Tandro>";

// Builds the layout a save produces: magic, text length in bytes, UTF-8 text, one zero byte. A
// caller can pass another magic to get a block that differs from a good one in nothing else.
juce::MemoryBlock blockFromText (const juce::String& text, juce::uint32 magic = 0x21324356)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (static_cast<int> (magic));
    out.writeInt (static_cast<int> (text.getNumBytesAsUTF8()));
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte (0);
    // The stream over-allocates the block while writing, and flushing trims it to the bytes
    // written. That has to happen before the return, because the stream's own destructor runs too
    // late to be sure of it.
    out.flush();
    return block;
}

juce::MemoryBlock saveState (Tandro_Beta3AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// Skips the 8 header bytes and leaves out the closing zero, hence size minus 9. The block must
// hold at least 9 bytes.
juce::String textOf (const juce::MemoryBlock& block)
{
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, static_cast<int> (block.getSize()) - 9);
}

float plainValue (Tandro_Beta3AudioProcessor& processor, const char* id)
{
    return processor.apvts.getRawParameterValue (id)->load();
}

// Takes plain units, such as 120 for the frequency, and converts them to the 0 to 1 range the
// parameter's setter expects. The ID must exist, since the lookup gives null for an unknown one.
void setPlain (Tandro_Beta3AudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// A processor with one entry in its undo history and frequency at 120.
struct ProcessorStateWithHistory : ::testing::Test
{
    void SetUp() override
    {
        setPlain (processor, ParameterIds::frequency, 120.0f);
        takeIntoHistory (processor);
        // Saved last, so the text holds 120.0 and comparing against it shows any later change to
        // the state.
        before = saveState (processor);
        ASSERT_TRUE (processor.undoManager.canUndo());
    }

    Tandro_Beta3AudioProcessor processor;
    juce::MemoryBlock before;
};
} // namespace

TEST (ProcessorState, NewInstanceBlockIsByteExact)
{
    Tandro_Beta3AudioProcessor processor;
    const auto block = saveState (processor);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());
    const auto expectedLength = std::strlen (defaultStateText);

    // The 9 extra bytes are 4 of magic, 4 of length and the closing zero. This has to stop the
    // test on a mismatch, as the memcmp below would otherwise read past a shorter block.
    ASSERT_EQ (block.getSize(), expectedLength + 9);
    EXPECT_EQ (bytes[0], 0x56);
    EXPECT_EQ (bytes[1], 0x43);
    EXPECT_EQ (bytes[2], 0x32);
    EXPECT_EQ (bytes[3], 0x21);
    // The length field counts the text alone, without the closing zero.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), static_cast<juce::uint32> (expectedLength));
    EXPECT_EQ (std::memcmp (bytes + 8, defaultStateText, expectedLength), 0) << textOf (block);
    EXPECT_EQ (bytes[block.getSize() - 1], 0x00);
}

TEST (ProcessorState, SaveRestoreSaveGivesTheSameBytes)
{
    Tandro_Beta3AudioProcessor first;
    setPlain (first, ParameterIds::frequency, 123.4f);
    // 0.7 lies 40 steps of 0.01 above 0.3, so it stays on the grid and is saved as the
    // single-precision 0.7 widened to double.
    setPlain (first, ParameterIds::allPassQ, 0.7f);
    setPlain (first, ParameterIds::monoListen, 1.0f);
    const auto saved = saveState (first);

    Tandro_Beta3AudioProcessor second;
    second.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    EXPECT_EQ (saveState (second), saved);
    EXPECT_TRUE (textOf (saved).contains ("id=\"allPassQ\" value=\"0.699999988079071\""));
    EXPECT_FLOAT_EQ (plainValue (second, ParameterIds::frequency), 123.4f);
}

TEST (ProcessorState, ParameterMovedJustBeforeSaveIsSaved)
{
    Tandro_Beta3AudioProcessor processor;
    // Nothing lets the change reach the history before the save, so the save itself has to pick up
    // the pending value.
    setPlain (processor, ParameterIds::corrThreshold, 0.5f);
    EXPECT_TRUE (textOf (saveState (processor)).contains ("<PARAM id=\"corrThreshold\" value=\"0.5\"/>"));
}

TEST_F (ProcessorStateWithHistory, RejectedBlocksChangeNothing)
{
    // The text differs from the current state in its frequency, so a block taken by mistake shows
    // up as 200 in the next save.
    const juce::String valid = textOf (before).replace ("120.0", "200.0");
    auto shortBlock = blockFromText (valid);
    shortBlock.setSize (8);
    auto zeroLength = blockFromText (valid);
    auto negativeLength = blockFromText (valid);
    // Index 1 is the length field at bytes 4 to 7. The magic and text stay intact, so only the
    // length can cause the rejection.
    static_cast<juce::int32*> (zeroLength.getData())[1] = 0;
    static_cast<juce::int32*> (negativeLength.getData())[1] = -5;

    const struct
    {
        const char* name;
        juce::MemoryBlock block;
    } cases[] = {
        {"8 bytes", shortBlock},
        {"wrong magic", blockFromText (valid, 0x21324357)},
        {"length 0", zeroLength},
        {"negative length", negativeLength},
        {"malformed XML", blockFromText ("<?xml version=\"1.0\"?> <Tandro><PARAM id=\"frequency\" value=\"200\"")},
        {"empty text", blockFromText ("")},
        {"preset root", blockFromText ("<TandroPreset><PARAM id=\"frequency\" value=\"200.0\"/></TandroPreset>")},
    };

    for (const auto& c : cases)
    {
        processor.setStateInformation (c.block.getData(), static_cast<int> (c.block.getSize()));
        EXPECT_EQ (saveState (processor), before) << c.name;
        // An accepted block empties the history, so a surviving undo step shows that the block was
        // turned down before that point.
        EXPECT_TRUE (processor.undoManager.canUndo()) << c.name;
    }

    processor.setStateInformation (nullptr, 0);
    EXPECT_EQ (saveState (processor), before);
}

TEST (ProcessorState, AcceptedBlocksApplyTheParameterTreeRules)
{
    const struct
    {
        const char* name;
        const char* text;
        float frequency;
    } cases[] = {
        // The root is compared without regard to case.
        {"capital root", "<TANDRO><PARAM id=\"frequency\" value=\"200.0\"/></TANDRO>", 200.0f},
        {"frequency without value", "<Tandro><PARAM id=\"frequency\"/></Tandro>", 80.0f},
        {"frequency clamped", "<Tandro><PARAM id=\"frequency\" value=\"1000\"/></Tandro>", 500.0f},
        {"not a number", "<Tandro><PARAM id=\"frequency\" value=\"abc\"/></Tandro>", 20.0f},
    };

    for (const auto& c : cases)
    {
        Tandro_Beta3AudioProcessor fresh;
        // 120 differs from each expected result, so a block that was ignored cannot pass. A
        // missing value gives the default 80, 1000 is held at the upper limit 500, and "abc" reads
        // as 0 and is raised to the lower limit 20.
        setPlain (fresh, ParameterIds::frequency, 120.0f);
        takeIntoHistory (fresh);
        ASSERT_TRUE (fresh.undoManager.canUndo());

        const auto block = blockFromText (c.text);
        fresh.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
        EXPECT_FLOAT_EQ (plainValue (fresh, ParameterIds::frequency), c.frequency) << c.name;
        EXPECT_FALSE (fresh.undoManager.canUndo()) << c.name;
    }
}

TEST (ProcessorState, MissingChildKeepsCurrentValueAndIsAppended)
{
    Tandro_Beta3AudioProcessor processor;
    // Moved off its default of 0.0, so keeping the current value can be told apart from resetting
    // it.
    setPlain (processor, ParameterIds::monoListen, 1.0f);
    const auto block = blockFromText ("<Tandro><PARAM id=\"frequency\" value=\"90.0\"/><PARAM id=\"extra\" value=\"7\"/></Tandro>");
    processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));

    EXPECT_FLOAT_EQ (plainValue (processor, ParameterIds::monoListen), 1.0f);
    const auto text = textOf (saveState (processor));
    // Children from the block keep their order and come first, even one whose ID belongs to no
    // parameter. Parameters the block lacked follow, and their order is not checked.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Tandro><PARAM id=\"frequency\" value=\"90.0\"/><PARAM id=\"extra\" value=\"7\"/>")) << text;
    EXPECT_TRUE (text.contains ("<PARAM id=\"monoListen\" value=\"1.0\"/>")) << text;
}

TEST (ProcessorState, AdvancedSettingsAreNotPartOfTheState)
{
    Tandro_Beta3AudioProcessor source;
    // These three values differ from the ones expected below, so any that leaked through the block
    // would show.
    source.holdTimeMs = 300.0f;
    source.monitorCutoffHz = 350.0f;
    source.corrAvgTimeMs = 900.0f;
    const auto block = saveState (source);

    Tandro_Beta3AudioProcessor processor;
    processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    EXPECT_EQ (processor.holdTimeMs.load(), 1000.0f);
    EXPECT_EQ (processor.monitorCutoffHz.load(), 200.0f);
    EXPECT_EQ (processor.corrAvgTimeMs.load(), 650.0f);
}

namespace
{
// Collects the log lines of the framework, where its assertions go, so the
// fuzz test can tell its own findings from the framework's debug checks.
struct LogCapture : juce::Logger
{
    // The earlier logger is remembered before this one takes over, and the destructor puts it
    // back, so captures must end in reverse order of their start.
    LogCapture()
        : previous (juce::Logger::getCurrentLogger())
    {
        juce::Logger::setCurrentLogger (this);
    }
    ~LogCapture() override { juce::Logger::setCurrentLogger (previous); }
    void logMessage (const juce::String& message) override { messages.add (message); }

    // Not owned, and must outlive this object. It may be null when no logger was set.
    juce::Logger* previous;
    juce::StringArray messages;
};
} // namespace

// A state text as a user may edit it by hand.
const juce::String handWrittenStateText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE Tandro>\n<!-- edited -->\n"
                                          "<Tandro><!-- a --><PARAM id=\"frequency\" value=\"120.0\"></PARAM>"
                                          "<PARAM id=\"allPassQ\" value=\"2.0\"/><note>x</note></Tandro>\n<!-- end -->\n";

// Random bytes, valid blocks with random bytes overwritten or cut off, and
// damaged hand-edited texts:
// nothing crashes, and the processor either keeps its state or holds a state
// it can save and restore again. A corrupted text can hold element or
// attribute names the framework's parser takes but its debug checks flag
// (XmlElement), or text between elements that the tree drops (ValueTree); those
// checks are expected here and are the only log lines allowed.
TEST (ProcessorState, FuzzedBlocksNeverBreakTheProcessor)
{
    // Declared before the processor so that lines logged during its construction are collected
    // too.
    LogCapture log;
    // The fixed seed repeats the same blocks on each run, so a failing iteration can be
    // reproduced.
    juce::Random random (20270101);
    // One processor serves all iterations, so each block meets whatever state the earlier ones
    // left behind.
    Tandro_Beta3AudioProcessor processor;
    const auto valid = saveState (processor);

    for (int iteration = 0; iteration < 3000; ++iteration)
    {
        juce::MemoryBlock block;

        // Of every four iterations one damages the hand-written text, one uses random bytes and
        // two damage a saved block. The header here is built after the damage, so its magic and
        // length are right and the block gets as far as the XML parser.
        if (iteration % 4 == 1)
        {
            // A state text edited by hand, with comments, a document type and
            // an ignored child, then damaged as text.
            block = blockFromText (XmlMutator::textOf (XmlMutator::mutate (handWrittenStateText, random)).value_or (juce::String()));
        }
        else if (iteration % 4 == 0)
        {
            // Sizes run from 0 to 63, which covers empty blocks and ones shorter than the header.
            block.setSize (static_cast<size_t> (random.nextInt (64)));
            random.fillBitsRandomly (block.getData(), block.getSize());

            // About half of the blocks that can hold it get the right magic, so they pass that
            // check and carry a random length field on.
            if (block.getSize() >= 4 && random.nextBool())
                static_cast<juce::uint32*> (block.getData())[0] = 0x21324356;
        }
        else
        {
            block = valid;
            auto* bytes = static_cast<juce::uint8*> (block.getData());

            // Runs 1 to 4 times: a draw of 2 starts the counter at 3 and gives three passes. The
            // same byte may be hit twice.
            for (int edits = 1 + random.nextInt (4); --edits >= 0;)
                bytes[random.nextInt (static_cast<int> (block.getSize()))] = static_cast<juce::uint8> (random.nextInt (256));

            // One block in three is cut to anything from 0 bytes to its full size, after the
            // edits, while its length field still describes the longer text.
            if (random.nextInt (3) == 0)
                block.setSize (static_cast<size_t> (random.nextInt (static_cast<int> (block.getSize()) + 1)));
        }

        const auto before = saveState (processor);
        processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
        const auto after = saveState (processor);

        // A changed state must restore again to the same parameter values
        // (the text itself may differ where a corrupted value was re-escaped).
        if (after != before)
        {
            // Starts from the defaults, so matching values can only come from the saved text.
            Tandro_Beta3AudioProcessor check;
            check.setStateInformation (after.getData(), static_cast<int> (after.getSize()));

            // Pairs parameters by index, which works because both processors create them in the
            // same order.
            for (int i = 0; i < processor.getParameters().size(); ++i)
                ASSERT_EQ (check.getParameters()[i]->getValue(), processor.getParameters()[i]->getValue()) << iteration << " " << textOf (after);
        }

        for (auto* parameter : processor.getParameters())
            ASSERT_TRUE (parameter->getValue() >= 0.0f && parameter->getValue() <= 1.0f);
    }

    for (const auto& message : log.messages)
        EXPECT_TRUE (message.contains ("juce_XmlElement.cpp") || message.contains ("juce_ValueTree.cpp")) << message.replace ("Assertion", "check");
}
