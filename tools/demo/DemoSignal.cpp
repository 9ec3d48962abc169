/*
 * Synthesises the stereo test material from three mono parts: a bass line, a copy of it with its
 * phase turned forward, and hi-hats. generate() builds the parts at full length, because the phase
 * turn runs backwards over the whole bass, then mixes one bass and the shared hats into each
 * channel. The noise has a fixed seed, so equal arguments give the same signal again.
 */
#include "tools/demo/DemoSignal.h"

#include <juce_dsp/juce_dsp.h>

namespace
{
constexpr double noteSeconds = 0.5;
constexpr double hatSeconds = 0.125;

// E1 E1 G1 A1 C2 B1 A1 D2, one note per half second, round and round.
constexpr double bassNotesHz[] = {41.2, 41.2, 49.0, 55.0, 65.4, 61.7, 55.0, 73.4};

void addBassLine (float* bass, int numSamples, double sampleRate)
{
    // At 48000 Hz a note is 24000 samples, the attack 480 and the release 960. Sample 192000 has
    // note index 8, which wraps to 0 and starts the line again.
    const auto noteLength = (int) (noteSeconds * sampleRate);
    const auto attack = 0.01 * sampleRate, release = 0.02 * sampleRate;

    for (int n = 0; n < numSamples; ++n)
    {
        const auto note = (n / noteLength) % (int) std::size (bassNotesHz);
        const auto inNote = n % noteLength;
        // Time restarts with each note, so the sines begin at phase zero just where the envelope
        // is zero, and the jump in pitch makes no click.
        const auto t = inNote / sampleRate;
        const auto phase = juce::MathConstants<double>::twoPi * bassNotesHz[note] * t;
        // The smallest of the three terms wins: 240 samples into a note the attack gives 0.5, 480
        // samples before its end the release gives 0.5, and in between the 1.0 holds. The
        // exponential lets the note decay to about 0.61 over its half second.
        const auto envelope = juce::jmin (1.0, inNote / attack, (noteLength - inNote) / release) * std::exp (-t * 1.0);
        // The three amplitudes add up to 0.70, which bounds the bass and leaves headroom for the
        // hats.
        bass[n] = (float) (envelope * (0.45 * std::sin (phase) + 0.18 * std::sin (2.0 * phase) + 0.07 * std::sin (3.0 * phase)));
    }
}

void addHiHats (float* highs, int numSamples, double sampleRate)
{
    juce::Random random (1234);
    juce::dsp::IIR::Filter<float> highPass (juce::dsp::IIR::Coefficients<float>::makeHighPass (sampleRate, 7000.0f));
    const auto hatLength = (int) (hatSeconds * sampleRate);

    for (int n = 0; n < numSamples; ++n)
    {
        const auto hat = n / hatLength;
        const auto t = (n % hatLength) / sampleRate;
        // Odd-numbered hats are about twice as loud as even ones. With a 25 ms time constant a hat
        // has decayed to exp(-5), under 1 %, when the next one starts 125 ms later.
        const auto level = (hat % 2 == 1 ? 0.25 : 0.12) * std::exp (-t / 0.025);
        highs[n] = highPass.processSample ((float) (level * (random.nextDouble() * 2.0 - 1.0)));
    }
}

// The all-pass run backwards in time: the same magnitude, the opposite phase.
void leadByAllPass (float* samples, int numSamples, double sampleRate)
{
    juce::dsp::IIR::Filter<float> allPass (juce::dsp::IIR::Coefficients<float>::makeAllPass (sampleRate, DemoSignal::phaseTurnHz, DemoSignal::phaseTurnQ));
    std::reverse (samples, samples + numSamples);

    for (int n = 0; n < numSamples; ++n)
        samples[n] = allPass.processSample (samples[n]);

    // The second reversal restores the playing order; without it the bass would run backwards.
    std::reverse (samples, samples + numSamples);
}
} // namespace

juce::AudioBuffer<float> DemoSignal::generate (double sampleRate, double seconds)
{
    const auto numSamples = juce::jmax (1, (int) (seconds * sampleRate));
    juce::AudioBuffer<float> parts (3, numSamples); // bass, bass leading, highs
    parts.clear();

    addBassLine (parts.getWritePointer (0), numSamples, sampleRate);
    // The copy has to come before leadByAllPass(), which works in place: part 0 stays the
    // untouched reference and part 1 is turned.
    parts.copyFrom (1, 0, parts, 0, 0, numSamples);
    leadByAllPass (parts.getWritePointer (1), numSamples, sampleRate);
    addHiHats (parts.getWritePointer (2), numSamples, sampleRate);

    juce::AudioBuffer<float> signal (2, numSamples);

    for (int channel = 0; channel < 2; ++channel)
    {
        // The channel number doubles as the part number here: part 0 goes to the left, part 1 to
        // the right, and part 2 is added to both.
        signal.copyFrom (channel, 0, parts, channel, 0, numSamples);
        signal.addFrom (channel, 0, parts, 2, 0, numSamples);
    }

    return signal;
}

juce::String DemoSignal::describe()
{
    return "a bass line (41-73 Hz with harmonics) and hi-hats; the right channel's bass leads by the phase turn of a "
           "second-order all-pass at "
           + juce::String (phaseTurnHz) + " Hz, Q " + juce::String (phaseTurnQ) + ", the highs are the same on both channels";
}
