#pragma once

#include "engine/processor/ParameterIds.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/ProcessorHarness.h"

#include <vector>

/** Flips one of the processor's switches while it runs blocks of a given
    size, and measures the fade: the largest step between neighbouring output
    samples in the 0.1 s after the switch is seen, against the largest step of
    the same output where nothing fades (0.25 s before it and 0.2 s after the
    fade's stretch). Also counts what the blocks from the flip on allocate.

    The tone is a 110 Hz sine (a period of 436 samples) on both channels, the
    right a quarter period late, so that every switch changes the signal a lot against its own
    steps: a fade over 256 samples or more stays within about 1.5 times those
    steps, a step between the two sides at some 80 times. It stays below the
    quiet level, so that the meters keep what the run publishes into the
    input meter, which decides the fix. */
struct SwitchFadeRun
{
    enum class Kind
    {
        powerBypass,
        hostBypass,
        fix,
        channel,
        mono,
        monitoring
    };

    struct Result
    {
        float stepRatio = 0.0f;
        std::int64_t allocations = 0;
        bool switchSeen = false;
    };

    static constexpr double rate = 48000.0;

    static const char* nameOf (Kind kind)
    {
        switch (kind)
        {
            case Kind::powerBypass:
                return "power bypass";
            case Kind::hostBypass:
                return "host bypass";
            case Kind::fix:
                return "fix";
            case Kind::channel:
                return "channel";
            case Kind::mono:
                return "mono";
            case Kind::monitoring:
                return "monitoring";
        }
        return "";
    }

    /** Runs the switch from `from` to the other position at blocks of
        blockSize (the processor is prepared for 512), flipping it
        flipOffset samples later than 0.25 s into those blocks: the step a
        switch makes depends on where in the tone's period it falls. */
    static Result run (Kind kind, bool from, int blockSize, int flipOffset = 0)
    {
        ProcessorHarness h;
        // The fix is on wherever it is not the switch under test; it
        // releases 0.2 s after the mean rises to 1.
        h.setParameter (ParameterIds::corrThreshold, 0.5f);
        h.processor.holdTimeMs = 200.0f;
        h.prepareSettled (rate, 512);

        bool hostBypassed = false;
        bool fixWanted = true;
        const auto set = [&] (bool on)
        {
            switch (kind)
            {
                case Kind::powerBypass:
                    h.setParameter (ParameterIds::bpassdelay, on ? 1.0f : 0.0f);
                    break;
                case Kind::hostBypass:
                    hostBypassed = on;
                    break;
                case Kind::fix:
                    fixWanted = on;
                    break;
                case Kind::channel:
                    h.setParameter (ParameterIds::chnl, on ? 1.0f : 0.0f);
                    break;
                case Kind::mono:
                    h.setParameter (ParameterIds::monoListen, on ? 1.0f : 0.0f);
                    break;
                case Kind::monitoring:
                    h.setParameter (ParameterIds::bandSelect, on ? 1.0f : 0.0f);
                    break;
            }
        };

        std::int64_t position = 0;
        const auto block = [&] (int numSamples, std::int64_t* allocations)
        {
            h.publishInputCorrelation (fixWanted ? 0.0f : 1.0f);
            juce::AudioBuffer<float> buffer (2, numSamples);

            for (int i = 0; i < numSamples; ++i)
            {
                const auto t = juce::MathConstants<double>::twoPi * 110.0 * static_cast<double> (position + i) / rate;
                buffer.setSample (0, i, static_cast<float> (amplitude * std::sin (t)));
                buffer.setSample (1, i, static_cast<float> (amplitude * std::sin (t - juce::MathConstants<double>::halfPi)));
            }

            position += numSamples;
            {
                const ScopedAllocationCounter counter (ScopedAllocationCounter::Scope::everyHeapAllocation);
                hostBypassed ? h.processBypassed (buffer) : h.process (buffer);

                if (allocations != nullptr)
                    *allocations += counter.getCount();
            }
            return buffer;
        };

        // Settled in the first position at the prepared size, then at the
        // block size under test from a quarter of a second before the flip.
        set (from);
        for (int done = 0; done < static_cast<int> (0.5 * rate); done += 512)
            block (512, nullptr);

        std::vector<float> out[2];
        const auto record = [&out] (const juce::AudioBuffer<float>& b)
        {
            for (int c = 0; c < 2; ++c)
                out[c].insert (out[c].end(), b.getReadPointer (c), b.getReadPointer (c) + b.getNumSamples());
        };

        const auto before = static_cast<int> (0.25 * rate);
        const auto fadeStretch = static_cast<int> (0.1 * rate);
        const auto after = static_cast<int> (0.2 * rate);

        while (static_cast<int> (out[0].size()) < before + flipOffset)
            record (block (blockSize, nullptr));

        Result result;
        set (! from);
        auto switchAt = -1;
        const auto fixBefore = h.access.fixActive();
        const auto limit = static_cast<int> (out[0].size()) + static_cast<int> (rate); // a fix releases within its hold

        while (static_cast<int> (out[0].size()) < limit && (switchAt < 0 || static_cast<int> (out[0].size()) < switchAt + fadeStretch + after))
        {
            const auto start = static_cast<int> (out[0].size());
            record (block (blockSize, &result.allocations));

            if (switchAt < 0 && (kind != Kind::fix || h.access.fixActive() != fixBefore))
                switchAt = start;
        }

        if (switchAt < 0 || static_cast<int> (out[0].size()) < switchAt + fadeStretch + after)
            return result;

        result.switchSeen = true;
        const auto own = juce::jmax (largestStep (out, switchAt - before + 1, switchAt), largestStep (out, switchAt + fadeStretch, switchAt + fadeStretch + after));
        result.stepRatio = largestStep (out, switchAt, switchAt + fadeStretch) / own;
        return result;
    }

    static float largestStep (const std::vector<float> (&out)[2], int from, int to)
    {
        float largest = 0.0f;

        for (const auto& channel : out)
            for (int i = juce::jmax (1, from); i < to; ++i)
                largest = juce::jmax (largest, std::abs (channel[static_cast<size_t> (i)] - channel[static_cast<size_t> (i) - 1]));

        return largest;
    }

    static constexpr double amplitude = 0.00009;
};
