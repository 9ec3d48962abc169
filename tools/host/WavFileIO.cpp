/*
 * Moves whole audio files between disk and memory through JUCE's format classes. Both functions
 * report failure by returning false with error set, and neither keeps any state between calls.
 */
#include "tools/host/WavFileIO.h"

bool WavFileIO::read (const juce::File& file, juce::AudioBuffer<float>& buffer, double& sampleRate, juce::String& error)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr)
    {
        error = "cannot read audio file " + file.getFullPathName();
        return false;
    }

    // The file's length is 64-bit while AudioBuffer counts in int, so this check must precede the
    // casts below.
    if (reader->lengthInSamples > std::numeric_limits<int>::max() || reader->numChannels == 0)
    {
        error = "unsupported audio file (no channels or too long): " + file.getFullPathName();
        return false;
    }

    buffer.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);

    if (! reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true))
    {
        error = "reading failed: " + file.getFullPathName();
        return false;
    }

    // Set only on success, whereas buffer has already been resized if reading fails.
    sampleRate = reader->sampleRate;
    return true;
}

bool WavFileIO::write (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate, juce::String& error)
{
    file.getParentDirectory().createDirectory();
    // An output stream on an existing file starts at its end, so the old file has to go first.
    file.deleteFile();

    auto stream = file.createOutputStream();

    if (stream == nullptr)
    {
        error = "cannot write " + file.getFullPathName();
        return false;
    }

    juce::WavAudioFormat wav;
    // The writer takes over the stream only if creation succeeds. On failure the unique_ptr still
    // owns it and closes it; releasing earlier would leak it.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(),
                                                                          sampleRate,
                                                                          (unsigned int) buffer.getNumChannels(),
                                                                          32,
                                                                          {},
                                                                          0));

    if (writer == nullptr)
    {
        error = "cannot write a WAV file with these settings: " + file.getFullPathName();
        return false;
    }

    stream.release(); // the writer owns the stream now

    if (! writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples()))
    {
        error = "writing failed: " + file.getFullPathName();
        return false;
    }

    return true;
}
