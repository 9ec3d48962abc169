#pragma once

#include "engine/crossover/LinearPhaseCrossover.h"
#include "engine/meter/Lirandex.h"
#include "engine/processor/Crossfade.h"
#include "engine/processor/FixDecision.h"
#include "engine/processor/ModulatedAllPass.h"
#include "engine/processor/PhaseTurnProbe.h"
#include "engine/state/StateTemplate.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>

class ProcessorTestAccess;

/** The plug-in's processor: seven parameters with undo history, the saved
    state, and the block processing (crossover, automatic all-pass fix of one
    channel's low band, power-button and host bypass through one 256-sample
    dry delay, low-band monitoring, mono listening, correlation metering).

    Threads: processBlock and processBlockBypassed run on the audio thread;
    prepareToPlay and releaseResources on a host thread never concurrently with
    a block; state save and restore on any thread under the parameter tree's
    lock. The members marked shared are atomics with relaxed access. Steady
    processing takes no lock and allocates nothing once prepared. */
class Tandro_Beta3AudioProcessor : public juce::AudioProcessor
{
public:
    Tandro_Beta3AudioProcessor();
    ~Tandro_Beta3AudioProcessor() override = default;

    const juce::String getName() const override { return "Tandro"; }

    /** Sizes and clears everything for blocks of up to maximumBlockSize
        samples at newSampleRate. A rate that is not finite and positive, or a
        block size below 1, is replaced by the last valid one (44100 Hz and
        512 samples before any). Allocates. */
    void prepareToPlay (double newSampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    // The one program needs a name: hosts list it (the VST3 wrapper publishes
    // a program list for it) and validators reject an empty one.
    const juce::String getProgramName (int index) override { return index == 0 ? "Default" : juce::String(); }
    void changeProgramName (int, const juce::String&) override {}

    /** Writes the parameter tree as single-line XML in the framework's binary
        wrapper; a parameter whose value is not finite (a host's NaN) is
        written with its default. Any thread but the audio thread: it reads
        the parameters' atomic values and leaves the undo history alone.
        Allocates. */
    void getStateInformation (juce::MemoryBlock& destData) override;

    /** Replaces the parameter tree from a block written by
        getStateInformation and clears the undo history; a block that fails
        any check is ignored and changes nothing. The text goes through
        GuardedXmlReader (no declarations or entities, no nesting beyond the
        format's, a complete document), and a value that is not a finite
        number counts as missing: its parameter keeps its current value.
        Allocates. */
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** The processed path of one block, in place: fix decision, band split,
        all-pass on one channel's low band, band sum, mono step. Audio thread;
        allocates only when the block is longer than the work buffers. */
    void processAudio (juce::AudioBuffer<float>& buffer);

    /** Redesigns both all-passes when frequency or quality moved by 0.01 Hz
        or 0.001 since the last design; a non-finite raw value is ignored.
        Audio thread or prepareToPlay; allocates nothing. */
    void updateAllPassFilters();

    /** Redesigns the monitoring low-pass when monitorCutoffHz moved by 0.01 Hz
        or more since the last design. Same threads and cost as above. */
    void updateMonitorFilter();

    /** Turns corrAvgTimeMs into both meters' averaging window, in samples at
        sampleRate, and posts it into their request slots; each meter applies
        it at its next analysis. Message thread or prepareToPlay; lock-free,
        no allocation. */
    void updateCorrelatorWindow();

    // Members in the order they are built. Access changes along the way so
    // that construction order stays as documented.
    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState apvts;

private:
    // What a save writes besides the current values, and the one lock that
    // keeps a save and a restore on two host threads apart; the message
    // thread never takes it.
    StateTemplate stateTemplate;
    juce::CriticalSection stateLock;

    std::atomic<float>* frequencyParam = nullptr;
    std::atomic<float>* chnlParam = nullptr;
    std::atomic<float>* bandSelectParam = nullptr;
    std::atomic<float>* monoListenParam = nullptr;
    std::atomic<float>* corrThresholdParam = nullptr;
    std::atomic<float>* allPassQParam = nullptr;

public:
    /** Shared: the power-button bypass this block uses; also set by the editor. */
    std::atomic<bool> currentBypass {false};

private:
    std::atomic<float>* bpassdelayParam = nullptr;

public:
    /** Shared advanced settings, written by the settings window. */
    std::atomic<float> holdTimeMs {1000.0f};
    std::atomic<float> monitorCutoffHz {200.0f};
    std::atomic<float> corrAvgTimeMs {650.0f};

    /** Shared cached states, written by the audio thread once per block. */
    std::atomic<bool> currentChannel {false};
    std::atomic<int> currentBand {0};
    std::atomic<bool> currentMono {false};

    /** Shared: the sample rate of the last prepareToPlay. */
    std::atomic<double> sampleRate {44100.0};

private:
    /** The rate and largest block of the last prepareToPlay that gave valid
        ones, which stand in for an invalid rate or block size. */
    double validSampleRate = 44100.0;
    int validBlockSize = 512;
    int latencySamples = 256;
    float lastMonitorCutoff = -1.0f;
    float lastAllPassFreq = -1.0f;
    float lastAllPassQ = -1.0f;
    bool signalPresent = true;
    int silentSampleCount = 0;

    LinearPhaseCrossover crossover;
    juce::AudioBuffer<float> lowBandBuffer;
    juce::AudioBuffer<float> highBandBuffer;

    using MonitorChain = juce::dsp::ProcessorChain<juce::dsp::IIR::Filter<float>, juce::dsp::IIR::Filter<float>>;
    /** The one coefficient object of all four monitoring biquads; every
        redesign is computed into it, so a new cutoff or rate allocates nothing. */
    juce::dsp::IIR::Coefficients<float>::Ptr monitorCoefficients {new juce::dsp::IIR::Coefficients<float>()};
    MonitorChain monitorLowPass[2];
    ModulatedAllPass allPassLeft;
    ModulatedAllPass allPassRight;

    juce::AudioBuffer<float> bypassDelayBuffer;
    int bypassWritePos = 0;

public:
    /** Feeds the display: every band of every layout. */
    Lirandex outputMeter {false};
    /** Read only by the fix decision, which averages the bands up to
        FixDecision::highestBandHz; the bands above are never analysed. */
    Lirandex inputMeter {true, FixDecision::highestBandHz};

private:
    /** Fed with the input meter: what the fix's turn would do to the mean. */
    PhaseTurnProbe phaseTurnProbe;
    float holdRemainingSec = 0.0f;
    bool fixActive = false;

    // Every switch fades through a Crossfade, over at least 256 samples.
    // First side -> second side: processed -> delayed dry (either bypass),
    // the block -> its low-passed copy (monitoring), stereo -> mid (mono), and
    // per channel its low band -> the all-passed low band (the fix).
    Crossfade bypassFade;
    Crossfade monitorFade;
    Crossfade monoFade;
    Crossfade lowBandFades[2];

    // Fade copies, held as members sized with the blocks so that a fade
    // allocates nothing: the low band before the all-pass, and the block copy
    // of the bypass and monitoring fades (the other side of those fades is
    // the host's buffer itself).
    juce::AudioBuffer<float> unfilteredLowBand;
    juce::AudioBuffer<float> blockCopy;

    struct BlockStates
    {
        bool bypass;
        int band;
        bool mono;
        bool channel;
    };

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    float finitePlainValue (const juce::String& id);
    void replaceNonFiniteValues (juce::ValueTree& tree);
    void appendMissingParameters (juce::ValueTree& restored);

    BlockStates readCachedStates();
    void retuneCrossover();
    static bool isQuiet (const juce::AudioBuffer<float>& buffer);
    /** Heads the bypass fade for the delayed dry signal or back to the
        processed one; leaving a bypass that rested on the dry signal starts
        an all-pass that no longer runs from rest. */
    void headForBypass (bool bypassed, int numSamples);
    /** Moves the block-level fades past the block. */
    void advanceFades (int numSamples);
    /** Whichever of the three paths below the bypass fade asks for. */
    void runBypassPaths (juce::AudioBuffer<float>& buffer);
    /** The processed signal, in place; the dry input goes into the delay line. */
    void runProcessedPath (juce::AudioBuffer<float>& buffer);
    /** The input delayed by 256 samples, while the processed path follows
        the input unheard. */
    void runDelayedDryPath (juce::AudioBuffer<float>& buffer);
    /** Keeps the processed path's history on the input without output: the
        whole path on a copy while the fix is active, else the crossover's. */
    void followInputUnheard (const juce::AudioBuffer<float>& buffer);
    /** Both signals, mixed by the bypass fade. */
    void fadeBetweenProcessedAndDry (juce::AudioBuffer<float>& buffer);
    void applyBandMonitor (juce::AudioBuffer<float>& buffer);
    void runMonitorChains (juce::AudioBuffer<float>& buffer);
    /** Feeds the finished block to the output meter, or counts it towards
        the output's silence and decays the meter once the output is silent. */
    void meterOutput (const juce::AudioBuffer<float>& output);
    void sizeBlockCopy (int numSamples);
    /** Channels 0 and 1 of the block in blockCopy, for a path that runs on a
        copy while the block itself takes the other; allocates nothing once
        prepared for the block's length. */
    juce::AudioBuffer<float>& copyOfBlock (const juce::AudioBuffer<float>& block);

    void decideFix (int numSamples);
    void feedPhaseTurnProbe (const juce::AudioBuffer<float>& buffer);
    void ensureWorkBuffers (int numSamples);
    void treatLowBand (int numSamples, bool channel);
    void runAllPass (juce::AudioBuffer<float>& band, bool leftChannel, int numSamples);

    friend class ProcessorTestAccess;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tandro_Beta3AudioProcessor)
};
