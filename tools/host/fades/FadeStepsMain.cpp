// TandroFadeSteps: loads a VST3 or LV2 bundle and measures how smoothly it
// fades at each of its switches, block size by block size. For every switch
// it plays a low-frequency stereo tone, flips the switch once, and prints the
// largest output step (the biggest change from one sample to the next) in the
// two seconds after the flip, as a multiple of the largest step of the same
// output where nothing fades: a smooth fade stays near 1, a click shows as a
// large factor.

#include "tools/host/HostedPlugin.h"
#include "tools/host/OfflineRenderer.h"

#include <iostream>

namespace
{
constexpr double rate = 48000.0;
constexpr double toneHz = 50.0;
constexpr float amplitude = 0.8f;
constexpr double phaseOffsetDegrees = 80.0; // a low end that correlates weakly: the fix turns it, and releases

// Seconds: the tone plays in the switch's first position, a bypass engaging
// only after a while, so that the fix has engaged before it; then the switch
// flips, and the span follows in which the fade (and the fix's hold) runs,
// then a steady stretch.
constexpr double beforeBypass = 1.5;
constexpr double beforeFlip = 2.5;
constexpr double fadeSpan = 2.0;
constexpr double steadyAfter = 0.5;
constexpr double ownSpan = 0.5;

struct Switch
{
    const char* name;
    const char* parameter; // nullptr: the host's bypass
    float from;
    float to;
};

// The fix runs throughout (THR 1.0) except where the fix itself is switched.
constexpr Switch switches[] = {
    {"host bypass on", nullptr, 0.0f, 1.0f},
    {"host bypass off", nullptr, 1.0f, 0.0f},
    {"power bypass on", "Bypass", 0.0f, 1.0f},
    {"power bypass off", "Bypass", 1.0f, 0.0f},
    {"fix on", "THR", 0.0f, 1.0f},
    {"fix off", "THR", 1.0f, 0.0f},
    {"channel change", "CHNL", 0.0f, 1.0f},
    {"mono on", "MODE", 0.0f, 1.0f},
    {"mono off", "MODE", 1.0f, 0.0f},
    {"monitoring on", "BAND", 0.0f, 1.0f},
    {"monitoring off", "BAND", 1.0f, 0.0f},
};

constexpr int blockSizes[] = {1, 4, 16, 64, 256, 512};

juce::AudioProcessorParameter* parameterFor (HostedPlugin& plugin, const Switch& s)
{
    return s.parameter == nullptr ? plugin.getInstance().getBypassParameter() : plugin.findParameter (s.parameter);
}

// Every switched parameter is a bool or THR (0..1), so plain is normalised.
void setNormalised (juce::AudioProcessorParameter& parameter, float plain)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (plain);
    parameter.endChangeGesture();
}

float largestStep (const juce::AudioBuffer<float>& output, int from, int to)
{
    float largest = 0.0f;

    for (int channel = 0; channel < 2; ++channel)
    {
        const auto* data = output.getReadPointer (channel);

        for (int i = juce::jmax (1, from); i < to; ++i)
            largest = juce::jmax (largest, std::abs (data[i] - data[i - 1]));
    }

    return largest;
}

/** The largest step after the flip over the largest step where nothing
    fades; negative when the bundle cannot be measured. */
double measure (const juce::File& bundle, const Switch& s, int blockSize)
{
    juce::String error;
    auto plugin = HostedPlugin::load (bundle, {rate, blockSize}, error);

    if (plugin == nullptr)
    {
        std::cerr << "TandroFadeSteps: " << error << std::endl;
        return -1.0;
    }

    auto* switched = parameterFor (*plugin, s);
    auto* threshold = plugin->findParameter ("THR");

    if (switched == nullptr || threshold == nullptr)
    {
        std::cerr << "TandroFadeSteps: the bundle lacks the parameter for " << s.name << std::endl;
        return -1.0;
    }

    // A bypass in its first position engages once the fix has; every other
    // switch starts there.
    const auto isBypass = s.parameter == nullptr || juce::String (s.parameter) == "Bypass";
    const auto bypassFirst = isBypass && s.from > 0.5f;
    OfflineRenderer renderer (*plugin);
    renderer.prepare();
    setNormalised (*threshold, 1.0f);
    if (! bypassFirst)
        setNormalised (*switched, s.from);
    renderer.settle();

    const auto bypassAt = (int) (beforeBypass * rate);
    const auto flipAt = (int) (beforeFlip * rate);
    const auto fadeEnd = flipAt + (int) (fadeSpan * rate);
    const auto total = fadeEnd + (int) (steadyAfter * rate);
    juce::AudioBuffer<float> output (2, total);
    juce::AudioBuffer<float> block (2, blockSize);
    const auto phase = juce::degreesToRadians (phaseOffsetDegrees);

    for (int start = 0; start < total; start += blockSize)
    {
        const auto length = juce::jmin (blockSize, total - start);
        block.setSize (2, length, false, false, true);

        for (int i = 0; i < length; ++i)
        {
            const auto t = juce::MathConstants<double>::twoPi * toneHz * (start + i) / rate;
            block.setSample (0, i, amplitude * (float) std::sin (t));
            block.setSample (1, i, amplitude * (float) std::sin (t + phase));
        }

        // The flip reaches the plug-in with the block that holds the flip's
        // sample, at that block's start.
        if (bypassFirst && start <= bypassAt && bypassAt < start + length)
            setNormalised (*switched, s.from);

        if (start <= flipAt && flipAt < start + length)
            setNormalised (*switched, s.to);

        renderer.processBlock (block);

        for (int channel = 0; channel < 2; ++channel)
            output.copyFrom (channel, start, block, channel, 0, length);
    }

    const auto own = juce::jmax (largestStep (output, flipAt - (int) (ownSpan * rate), flipAt), largestStep (output, fadeEnd, total));
    return own > 0.0f ? largestStep (output, flipAt, fadeEnd) / own : -1.0;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: TandroFadeSteps <bundle.vst3 | bundle.lv2>\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    const auto bundle = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    std::cout << "largest step after each switch, as a multiple of the signal's own\n"
              << juce::String ("switch").paddedRight (' ', 18);

    for (const auto size : blockSizes)
        std::cout << juce::String ("N=" + juce::String (size)).paddedLeft (' ', 9);

    std::cout << "\n";

    for (const auto& s : switches)
    {
        std::cout << juce::String (s.name).paddedRight (' ', 18);

        for (const auto size : blockSizes)
        {
            const auto ratio = measure (bundle, s, size);

            if (ratio < 0.0)
                return 1;

            std::cout << juce::String (ratio, 2).paddedLeft (' ', 9) << std::flush;
        }

        std::cout << "\n";
    }

    return 0;
}
