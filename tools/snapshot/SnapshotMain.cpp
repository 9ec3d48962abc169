// Writes pictures of the plug-in window and its secondary windows as PNG
// files, after some seconds of a stereo test signal with an out-of-phase
// low end, so that the window shows what it shows in use.
//
//   TandroSnapshot OUTPUT_FOLDER [WIDTH]
//
// Writes window.png, credits.png and settings.png. Needs a display.

#include "editor/PluginEditor.h"
#include "editor/windows/AdvancedSettingsWindow.h"
#include "editor/windows/CreditsWindow.h"
#include "engine/processor/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <iostream>

namespace
{
/** A stereo test signal whose low end has drifted apart: a 55 Hz bass and
    noise, the same on both channels, but turned on the left by the phase of a
    second-order all-pass at 80 Hz, as a second microphone or a widener would.
    With the fix on the right channel at its defaults, the window shows the
    low bands pulled back into phase. */
class TestSignal
{
public:
    TestSignal (Tandro_Beta3AudioProcessor& p, double sampleRate)
        : processor (p)
        , rate (sampleRate)
    {
        turn.coefficients = juce::dsp::IIR::Coefficients<float>::makeAllPass (rate, 80.0, 0.71);
        processor.setPlayConfigDetails (2, 2, rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
    }

    void play (double seconds)
    {
        for (int block = 0; block < (int) (seconds * rate) / blockSize; ++block)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const auto x = 0.4f * (float) std::sin (phase) + 0.2f * (random.nextFloat() - 0.5f);
                buffer.setSample (0, i, turn.processSample (x));
                buffer.setSample (1, i, x);
                phase += juce::MathConstants<double>::twoPi * 55.0 / rate;
            }

            processor.processBlock (buffer, midi);
        }
    }

private:
    static constexpr int blockSize = 512;
    Tandro_Beta3AudioProcessor& processor;
    double rate;
    juce::AudioBuffer<float> buffer {2, blockSize};
    juce::MidiBuffer midi;
    juce::Random random {7};
    juce::dsp::IIR::Filter<float> turn;
    double phase = 0.0;
};

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: TandroSnapshot OUTPUT_FOLDER [WIDTH]\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI gui;
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    folder.createDirectory();
    const auto width = argc > 2 ? juce::jlimit (500, 1200, std::atoi (argv[2])) : 620;

    Tandro_Beta3AudioProcessor processor;
    TestSignal signal (processor, 48000.0);
    signal.play (4.0);

    bool ok = true;
    {
        Tandro_Beta3AudioProcessorEditor editor (processor);
        // Off screen: a window manager may resize a window of its own.
        editor.setSize (width, 720);

        // Let the refresh and the display catch up with the meters.
        for (int i = 0; i < 20; ++i)
        {
            signal.play (0.04);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (40);
        }

        ok = writePng (editor.createComponentSnapshot (editor.getLocalBounds()), folder.getChildFile ("window.png")) && ok;

        auto* creditsWindow = new CreditsWindow (editor.getScreenBounds());
        ok = writePng (creditsWindow->getContentComponent()->createComponentSnapshot ({0, 0, CreditsWindow::width, CreditsWindow::height}), folder.getChildFile ("credits.png")) && ok;
        delete creditsWindow;

        auto* settings = new AdvancedSettingsWindow (processor.apvts, processor, false, editor.getScreenBounds());
        auto& content = settings->getContent();
        content.mouseEnter (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &content.holdSlider, &content.holdSlider, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false));
        ok = writePng (content.createComponentSnapshot (content.getLocalBounds()), folder.getChildFile ("settings.png")) && ok;
        delete settings;
    }

    processor.releaseResources();
    std::cout << (ok ? "wrote " : "could not write all of ") << folder.getFullPathName() << "\n";
    return ok ? 0 : 1;
}
