/*
 * Opens two JACK clients, wires them around a third one and sends a signal through it once per
 * run. The order of calls is open, connectThrough, run: the first registers the ports that the
 * second connects. run fills the shared buffers and hands them to the JACK callbacks by setting
 * playing; the recorder's callback hands the recording back by setting recordingDone. Failures
 * come back as false with the reason in error.
 */
#include "tools/host/jack/JackLoopbackProbe.h"

namespace
{
juce::StringArray findPorts (jack_client_t* client, const juce::String& clientName, unsigned long flags)
{
    juce::StringArray result;
    // JACK reads the pattern as a regular expression. The anchor and the colon pin the whole
    // client name: "synth" finds "synth:in_1" but not "synth2:in_1".
    const auto pattern = "^" + clientName + ":";

    // The result is null when no port matches, which leaves the list empty; otherwise it is a
    // null-terminated array that the caller must free with jack_free.
    if (const auto** names = jack_get_ports (client, pattern.toRawUTF8(), JACK_DEFAULT_AUDIO_TYPE, flags))
    {
        for (auto** name = names; *name != nullptr; ++name)
            result.add (juce::String::fromUTF8 (*name));

        jack_free (names);
    }

    return result;
}

// The full "client:port" name as JACK holds it. The client part can differ from the name asked
// for, since JACK renames a client whose name is taken.
juce::String portName (jack_port_t* port)
{
    return juce::String::fromUTF8 (jack_port_name (port));
}
} // namespace

JackLoopbackProbe::~JackLoopbackProbe()
{
    close();
}

void JackLoopbackProbe::close()
{
    // Either pointer may be null here, as open can fail halfway. Deactivating stops the callbacks
    // before the buffers they use are destroyed.
    for (auto** client : {&player, &recorder})
    {
        if (*client != nullptr)
        {
            jack_deactivate (*client);
            jack_client_close (*client);
            *client = nullptr;
        }
    }
}

bool JackLoopbackProbe::open (juce::String& error)
{
    const auto openClient = [&] (const char* name) -> jack_client_t*
    {
        jack_status_t status {};
        auto* client = jack_client_open (name, JackNoStartServer, &status);

        if (client == nullptr)
            error = "cannot connect to the JACK server (status " + juce::String::toHexString ((int) status) + ")";

        return client;
    };

    player = openClient ("tandro_probe_player");
    // Skipped when the player failed, so a null recorder stands for both failures and error keeps
    // the first message.
    recorder = player != nullptr ? openClient ("tandro_probe_recorder") : nullptr;

    if (recorder == nullptr)
        return false;

    sampleRate = (double) jack_get_sample_rate (player);

    const char* outNames[] = {"out_1", "out_2"};
    const char* inNames[] = {"reference_1", "reference_2", "in_1", "in_2"};

    for (int i = 0; i < 2; ++i)
        playerOut[i] = jack_port_register (player, outNames[i], JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);

    for (int i = 0; i < 4; ++i)
        recorderIn[i] = jack_port_register (recorder, inNames[i], JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);

    // Callbacks must be set before activation, which starts them. The ports exist by then, and
    // playing is still false, so the player puts out silence.
    jack_set_process_callback (player, playerCallback, this);
    jack_set_process_callback (recorder, recorderCallback, this);

    if (jack_activate (player) != 0 || jack_activate (recorder) != 0)
    {
        error = "cannot activate the probe's JACK clients";
        return false;
    }

    return true;
}

bool JackLoopbackProbe::connectThrough (const juce::String& clientName, int timeoutMs, juce::String& error)
{
    juce::StringArray inputs, outputs;
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    for (;;)
    {
        // Looked up afresh on each pass, as the client may still be starting. Of more than two
        // ports, the first two that JACK lists are used.
        inputs = findPorts (player, clientName, JackPortIsInput);
        outputs = findPorts (player, clientName, JackPortIsOutput);

        if (inputs.size() >= 2 && outputs.size() >= 2)
            break;

        if (juce::Time::getMillisecondCounter() > deadline)
        {
            error = "client \"" + clientName + "\" has not shown two audio inputs and outputs within "
                    + juce::String (timeoutMs) + " ms";
            return false;
        }

        juce::Thread::sleep (20);
    }

    const auto connect = [&] (const juce::String& from, const juce::String& to)
    {
        if (jack_connect (player, from.toRawUTF8(), to.toRawUTF8()) == 0)
            return true;

        error = "cannot connect " + from + " to " + to;
        return false;
    };

    // Per channel: player to client, player to recorder as the reference, client to recorder.
    // These links also make JACK run the recorder after the other two in a cycle.
    for (int i = 0; i < 2; ++i)
        if (! connect (portName (playerOut[i]), inputs[i])
            || ! connect (portName (playerOut[i]), portName (recorderIn[i]))
            || ! connect (outputs[i], portName (recorderIn[2 + i])))
            return false;

    return true;
}

bool JackLoopbackProbe::run (const juce::AudioBuffer<float>& signal, int recordSamples, int timeoutMs, juce::String& error)
{
    signalToPlay.makeCopyOf (signal);
    recording.setSize (4, recordSamples);
    recording.clear();
    playPosition = 0;
    recordPosition = 0;
    recordingDone = false;
    // Set last: this atomic store publishes the buffers and positions written above to the
    // callbacks.
    playing = true;

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! recordingDone.load())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
        {
            playing = false;
            error = "the recording did not complete within " + juce::String (timeoutMs) + " ms";
            return false;
        }

        juce::Thread::sleep (10);
    }

    playing = false;
    return true;
}

int JackLoopbackProbe::playerCallback (jack_nframes_t numFrames, void* data)
{
    auto& probe = *static_cast<JackLoopbackProbe*> (data);
    const auto frames = (int) numFrames;

    for (int channel = 0; channel < 2; ++channel)
    {
        auto* out = static_cast<float*> (jack_port_get_buffer (probe.playerOut[channel], numFrames));
        // JACK does not clear output buffers, so this gives the silence before, between and after
        // signals.
        juce::FloatVectorOperations::clear (out, frames);

        if (probe.playing.load())
        {
            // With 48000 samples, position 47616 and 512 frames, 384 are copied and 128 stay
            // silent. Past the end the difference is negative and is clamped to 0.
            const auto available = juce::jlimit (0, frames, probe.signalToPlay.getNumSamples() - probe.playPosition);

            if (available > 0)
                juce::FloatVectorOperations::copy (out, probe.signalToPlay.getReadPointer (channel, probe.playPosition), available);
        }
    }

    // Advanced only after both channels have read from the same position.
    if (probe.playing.load())
        probe.playPosition += frames;

    return 0;
}

int JackLoopbackProbe::recorderCallback (jack_nframes_t numFrames, void* data)
{
    auto& probe = *static_cast<JackLoopbackProbe*> (data);

    // If playing turns true between the two callbacks of one cycle, the recording starts with a
    // silent block, in the reference channels too, so the delay between them and the client's
    // outputs still holds.
    if (! probe.playing.load() || probe.recordingDone.load())
        return 0;

    const auto count = juce::jmin ((int) numFrames, probe.recording.getNumSamples() - probe.recordPosition);

    for (int channel = 0; channel < 4; ++channel)
    {
        const auto* in = static_cast<const float*> (jack_port_get_buffer (probe.recorderIn[channel], numFrames));
        probe.recording.copyFrom (channel, probe.recordPosition, in, count);
    }

    probe.recordPosition += count;

    // Set after the last copy, so that run returns only once the recording is complete.
    if (probe.recordPosition >= probe.recording.getNumSamples())
        probe.recordingDone = true;

    return 0;
}
