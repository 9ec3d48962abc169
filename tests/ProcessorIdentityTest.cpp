/*
 * Checks what a newly built processor reports to a host: its name, stereo in and out, one program,
 * no MIDI and no tail.
 */
#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

TEST (ProcessorIdentity, NameBusesAndPrograms)
{
    Tandro_Beta3AudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Tandro");
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
}
