#include "engine/processor/ParameterIds.h"
#include "tests/support/ProcessorHarness.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <thread>

namespace
{
// The saved plain value of each parameter, by ID, narrowed to the single
// precision the parameters hold.
std::map<juce::String, float> savedValues (Tandro_Beta3AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, static_cast<int> (block.getSize()) - 9);
    std::map<juce::String, float> values;

    if (const auto xml = juce::parseXML (text))
        for (auto* child : xml->getChildIterator())
            values[child->getStringAttribute ("id")] = static_cast<float> (child->getDoubleAttribute ("value"));

    return values;
}

float plainValue (Tandro_Beta3AudioProcessor& processor, const char* id)
{
    return processor.apvts.getRawParameterValue (id)->load();
}

void setPlain (Tandro_Beta3AudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}
} // namespace

// A host saving on its own thread every 0.5 ms while it automates two
// parameters, and the window stepping the history on the message thread, with
// the tree's timer writing pending values into it now and then: no
// framework assertion (a write into the history during undo is lost), no
// crash, and a save that no undo or redo overlapped holds exactly the values
// the host had just set. Under the thread sanitizer this shows any access
// the two threads share unguarded.
TEST (ProcessorStateThreads, SavesOnAHostThreadRaceWithUndoAndRedo)
{
    Tandro_Beta3AudioProcessor processor;
    constexpr int rounds = 2000;

    // Odd while the message thread is inside an undo or redo.
    std::atomic<int> historySteps {0};
    std::atomic<bool> hostDone {false};
    int checkedRounds = 0;
    int staleRounds = 0;

    std::thread host ([&]
                      {
                          for (int round = 0; round < rounds; ++round)
                          {
                              const auto stepsBefore = historySteps.load();
                              setPlain (processor, ParameterIds::frequency, 20.0f + static_cast<float> (round % 4000) * 0.1f);
                              setPlain (processor, ParameterIds::allPassQ, 0.3f + static_cast<float> (round % 900) * 0.01f);
                              const auto saved = savedValues (processor);
                              const auto frequency = plainValue (processor, ParameterIds::frequency);
                              const auto quality = plainValue (processor, ParameterIds::allPassQ);

                              if (stepsBefore % 2 == 0 && historySteps.load() == stepsBefore)
                              {
                                  ++checkedRounds;
                                  const auto s = saved.find (ParameterIds::frequency), q = saved.find (ParameterIds::allPassQ);
                                  if (s == saved.end() || q == saved.end() || s->second != frequency || q->second != quality)
                                      ++staleRounds;
                              }

                              std::this_thread::sleep_for (std::chrono::microseconds (500));
                          }

                          hostDone = true; });

    auto* messageManager = juce::MessageManager::getInstance();

    for (int step = 0; ! hostDone; ++step)
    {
        ++historySteps;
        processor.undoManager.beginNewTransaction();
        juce::ignoreUnused (processor.undoManager.undo());
        juce::ignoreUnused (processor.undoManager.redo());
        ++historySteps;

        // Mostly back to back; now and then the tree's timer takes the host's
        // changes into the history.
        if (step % 8 == 0)
            messageManager->runDispatchLoopUntil (1);
    }

    host.join();

    EXPECT_GT (checkedRounds, 0);
    EXPECT_EQ (staleRounds, 0) << "of " << checkedRounds;

    // At rest the saved state holds every current value.
    const auto saved = savedValues (processor);
    for (const auto* id : {ParameterIds::frequency, ParameterIds::allPassQ})
        EXPECT_EQ (saved.at (id), plainValue (processor, id)) << id;
}

// A save leaves the undo history alone, yet the history still sees every
// change: the tree's timer takes the change in later, and undo takes it back.
TEST (ProcessorStateThreads, ASaveLeavesPendingChangesToTheHistory)
{
    Tandro_Beta3AudioProcessor processor;
    setPlain (processor, ParameterIds::frequency, 120.0f);
    takeIntoHistory (processor);

    processor.undoManager.beginNewTransaction();
    setPlain (processor, ParameterIds::frequency, 240.0f);
    const auto transactionsBefore = processor.undoManager.getNumActionsInCurrentTransaction();

    EXPECT_EQ (savedValues (processor).at (ParameterIds::frequency), 240.0f);
    EXPECT_EQ (processor.undoManager.getNumActionsInCurrentTransaction(), transactionsBefore);

    takeIntoHistory (processor);
    ASSERT_TRUE (processor.undoManager.undo());
    EXPECT_FLOAT_EQ (plainValue (processor, ParameterIds::frequency), 120.0f);
    ASSERT_TRUE (processor.undoManager.undo());
    EXPECT_FLOAT_EQ (plainValue (processor, ParameterIds::frequency), 80.0f);
}
