#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <jack/jack.h>

#include <atomic>

/** Plays a stereo signal into another JACK client and records what that
    client sends back, next to the signal as played.

    Two clients of its own on the server that JACK_DEFAULT_SERVER names: a
    player feeding the other client's two audio inputs and a recorder taking
    its two audio outputs and the player's outputs. Player, client and
    recorder then run in that order within each JACK cycle, so the recording
    shows the other client's own delay and nothing of JACK's buffering.

    Set up and read on one thread; the JACK callbacks touch only preallocated
    buffers and atomics. Every wait is bounded.
*/
class JackLoopbackProbe
{
public:
    JackLoopbackProbe() = default;
    ~JackLoopbackProbe();

    /** Connects to the server; false, with error set, when there is none. */
    bool open (juce::String& error);

    double getSampleRate() const noexcept { return sampleRate; }

    /** Waits up to timeoutMs for the client's two audio inputs and two audio
        outputs, then connects player -> client -> recorder. */
    bool connectThrough (const juce::String& clientName, int timeoutMs, juce::String& error);

    /** Plays signal (two channels) once and records for recordSamples; false
        when the recording has not completed within timeoutMs. */
    bool run (const juce::AudioBuffer<float>& signal, int recordSamples, int timeoutMs, juce::String& error);

    /** Channels 0, 1: the signal as played; 2, 3: the client's outputs. */
    const juce::AudioBuffer<float>& getRecording() const noexcept { return recording; }

private:
    static int playerCallback (jack_nframes_t numFrames, void* self);
    static int recorderCallback (jack_nframes_t numFrames, void* self);

    void close();

    jack_client_t* player = nullptr;
    jack_client_t* recorder = nullptr;
    jack_port_t* playerOut[2] {};
    jack_port_t* recorderIn[4] {};
    double sampleRate = 0.0;

    juce::AudioBuffer<float> signalToPlay;
    juce::AudioBuffer<float> recording;
    std::atomic<bool> playing {false};
    std::atomic<bool> recordingDone {false};
    int playPosition = 0;   // player callback only, while playing
    int recordPosition = 0; // recorder callback only, while playing

    JUCE_DECLARE_NON_COPYABLE (JackLoopbackProbe)
};
