#include <juce_audio_devices/juce_audio_devices.h>

#include <gtest/gtest.h>

// The Standalone's audio settings list the device types of the framework
// build that every target links: Linux musicians run JACK (or PipeWire's
// JACK), others plain ALSA, and both must be on offer.
TEST (StandaloneDeviceTypes, OfferAlsaAndJack)
{
    juce::AudioDeviceManager manager;
    juce::StringArray names;

    for (auto* type : manager.getAvailableDeviceTypes())
        names.add (type->getTypeName());

    EXPECT_TRUE (names.contains ("ALSA")) << names.joinIntoString (", ");
    EXPECT_TRUE (names.contains ("JACK")) << names.joinIntoString (", ");
}
