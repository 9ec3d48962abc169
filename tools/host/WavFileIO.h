#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <limits>

/** Reads and writes the audio files of the host and the demo. Any thread. */
class WavFileIO
{
public:
    /** Reads a whole audio file (WAV or AIFF) into buffer; false, with error
        set, when the file cannot be read. */
    static bool read (const juce::File& file, juce::AudioBuffer<float>& buffer, double& sampleRate, juce::String& error);

    /** Writes buffer as a 32-bit float WAV file, replacing the file; false,
        with error set, when it cannot be written. */
    static bool write (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate, juce::String& error);
};
