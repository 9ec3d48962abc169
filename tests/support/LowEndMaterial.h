#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

/** Stereo material for the tests of the fix decision, each built at the
    given rate for the given number of seconds. */
namespace LowEndMaterial
{
/** White noise through a second-order high-pass and low-pass, scaled to the
    given RMS over its length. */
std::vector<float> bandNoise (double rate, int numSamples, int seed, float lowHz, float highHz, float rms);

/** An ordinary mix whose low end is mono: a bass line (55, 73, 41, 49 Hz with
    2nd and 3rd harmonics, 0.3 peak) and a kick every half second (a decaying
    105-to-45 Hz sweep) on both channels, a pad (220-554 Hz chords, the right
    channel detuned by 0.2 %) and a wide reverb (independent 80 Hz-5 kHz noise
    on each channel at the given RMS). */
juce::AudioBuffer<float> monoBassMix (double rate, double seconds, float reverbRms);

/** The demo's phase-turned bass, then (from `monoFromSeconds` on, if given)
    the same bass line on both channels. */
juce::AudioBuffer<float> phaseTurnedBass (double rate, double seconds, double monoFromSeconds = -1.0);

/** Low-band noise (30-400 Hz) whose left/right correlation wanders around
    0.55, from 0.35 to 0.75 and back every 7 s. */
juce::AudioBuffer<float> hoveringNoise (double rate, double seconds);

/** Independent low-band noise (30-400 Hz) on each channel. */
juce::AudioBuffer<float> independentNoise (double rate, double seconds);
} // namespace LowEndMaterial
