#pragma once

#include "tests/support/ProcessorTestAccess.h"

#include <vector>

/** Drives one processor block by block without a host, and builds the test
    signals: a continuous stereo source whose low band can be made
    anti-phase, so that the input meter sees a decorrelated low end. */
class ProcessorHarness
{
public:
    ProcessorHarness();

    void prepare (double sampleRate, int maximumBlockSize);

    /** Sets a parameter from its plain value, as a host would. */
    void setParameter (const char* id, float plainValue);

    /** Writes a plain value straight into the raw value the engine reads,
        bypassing the parameter's step grid. */
    void setRawParameter (const char* id, float plainValue);

    void process (juce::AudioBuffer<float>& buffer);
    void processBypassed (juce::AudioBuffer<float>& buffer);

    /** Prepares so that two processors prepared alike produce identical
        output from the first block on: an empty block before the preparation
        moves the crossover to the frequency parameter, so the preparation
        puts that pair in use at once and no retune fade is left to run; then
        a fifth of a second of silence is processed. */
    void prepareSettled (double sampleRate, int maximumBlockSize);

    /** Publishes an input-meter snapshot in which every band from 20 to
        500 Hz is filled and reads the given correlation, and a phase-turn
        reading in which turning either channel would raise the mean by 1. */
    void publishInputCorrelation (float correlation);

    /** Sets the phase-turn reading: turning either channel raises the mean
        by `gain`. */
    void publishTurnGain (float gain);

    Tandro_Beta3AudioProcessor processor;
    ProcessorTestAccess access {processor};
    juce::MidiBuffer midi;
    double sampleRate = 48000.0;
};

/** A continuous stereo test signal: 100 Hz plus 3 kHz on both channels. */
class StereoSource
{
public:
    enum class Image
    {
        identical,    // left equals right
        antiPhaseLow, // the right channel's 100 Hz inverted: a decorrelated low end
        wideHigh      // the right channel's 3 kHz a quarter period late: stereo, low end in phase
    };

    StereoSource (double sampleRate, float amplitude, Image image = Image::wideHigh);

    /** The next numSamples samples of the signal in a new two-channel buffer. */
    juce::AudioBuffer<float> next (int numSamples);

    /** Fills an existing buffer with its next samples. */
    void fill (juce::AudioBuffer<float>& buffer);

private:
    double rate;
    float amplitude;
    Image image;
    std::int64_t position = 0;
};

/** Reference of the dry path: the input delayed by 256 samples, silence
    before the first input sample. */
class DelayedReference
{
public:
    /** Appends a block of input and returns it delayed by 256 samples. */
    juce::AudioBuffer<float> push (const juce::AudioBuffer<float>& input);

private:
    std::vector<float> history[2];
};

/** The one-block crossfade written out independently of the engine:
    (1 - w) * from + w * to with w = i / N, on channels 0 and 1. */
juce::AudioBuffer<float> faded (const juce::AudioBuffer<float>& from, const juce::AudioBuffer<float>& to);

/** Largest absolute difference between channels 0 and 1 of two buffers. */
float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b);

/** Writes the parameters' pending values into the parameter tree, and so
    into the undo history, as the tree's timer does on the message thread. */
inline void takeIntoHistory (Tandro_Beta3AudioProcessor& processor)
{
    juce::ignoreUnused (processor.apvts.copyState());
}
