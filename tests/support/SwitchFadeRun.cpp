/*
 * Runs a fresh processor on a continuous tone, flips one switch between two blocks and compares
 * the output's steps around the flip with its steps elsewhere. Blocks pass through one lambda that
 * publishes the correlation, makes the input and processes it; the output is collected in one
 * vector per channel, so sample positions there serve as the time line for the flip, the fade and
 * the measuring windows.
 */
#include "tests/support/SwitchFadeRun.h"

#include "engine/processor/ParameterIds.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/ProcessorHarness.h"

const char* SwitchFadeRun::nameOf (Kind kind)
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

SwitchFadeRun::Result SwitchFadeRun::run (Kind kind, bool from, int blockSize, int flipOffset, int turnBackAfter)
{
    ProcessorHarness h;
    // The fix is on wherever it is not the switch under test; it
    // releases 0.2 s after the mean rises to 1.
    h.setParameter (ParameterIds::corrThreshold, 0.5f);
    h.processor.holdTimeMs = 200.0f;
    h.prepareSettled (rate, 512);

    bool hostBypassed = false;
    bool fixWanted = true;
    // Takes effect with the next block. Host bypass and fix only change a flag here, which the
    // block lambda reads to choose the process call or the correlation to publish.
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
        // With the threshold at 0.5, a reading of 0 asks for the fix and 1 lets it go once the
        // hold has run out.
        h.publishInputCorrelation (fixWanted ? 0.0f : 1.0f);
        juce::AudioBuffer<float> buffer (2, numSamples);

        for (int i = 0; i < numSamples; ++i)
        {
            // The running position keeps the phase continuous over block edges; a restart in each
            // block would add steps of its own to the measurement.
            const auto t = juce::MathConstants<double>::twoPi * 110.0 * static_cast<double> (position + i) / rate;
            buffer.setSample (0, i, static_cast<float> (amplitude * std::sin (t)));
            buffer.setSample (1, i, static_cast<float> (amplitude * std::sin (t - juce::MathConstants<double>::halfPi)));
        }

        position += numSamples;
        {
            // Opened after the buffer is made and filled, so that only the processing call is
            // counted.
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

    // Whole blocks are recorded, so the flip falls on the first block edge at or after the wanted
    // sample: with blocks of 512, offsets from 0 to 288 all flip at 12288.
    while (static_cast<int> (out[0].size()) < before + flipOffset)
        record (block (blockSize, nullptr));

    Result result;
    set (! from);
    auto switchAt = -1;
    const auto fixBefore = h.access.fixActive();
    // Ends the loop below if the fix never changes state.
    const auto limit = static_cast<int> (out[0].size()) + static_cast<int> (rate); // a fix releases within its hold

    while (static_cast<int> (out[0].size()) < limit && (switchAt < 0 || static_cast<int> (out[0].size()) < switchAt + fadeStretch + after))
    {
        const auto start = static_cast<int> (out[0].size());
        record (block (blockSize, &result.allocations));

        // Most switches act in the first block after the flip; the fix counts as switched in the
        // block during which fixActive changes.
        if (switchAt < 0 && (kind != Kind::fix || h.access.fixActive() != fixBefore))
            switchAt = start;

        // Acts from the next block on, and setting -1 makes it happen once. With blocks of 64 and
        // a value of 100, the switch turns back 128 samples after switchAt.
        if (turnBackAfter >= 0 && switchAt >= 0 && static_cast<int> (out[0].size()) >= switchAt + turnBackAfter)
        {
            set (from);
            turnBackAfter = -1;
        }
    }

    // The ratio stays 0 here, which would read as a perfect fade, so switchSeen has to be checked
    // first.
    if (switchAt < 0 || static_cast<int> (out[0].size()) < switchAt + fadeStretch + after)
        return result;

    result.switchSeen = true;
    // The step into switchAt itself belongs to the fade's window, not to the one before, so a hard
    // switch at the block edge is caught. The larger of both sides is the yardstick, since the two
    // positions can differ in level.
    const auto own = juce::jmax (largestStep (out, switchAt - before + 1, switchAt), largestStep (out, switchAt + fadeStretch, switchAt + fadeStretch + after));
    result.stepRatio = largestStep (out, switchAt, switchAt + fadeStretch) / own;
    return result;
}

// Covers the steps that end at samples from up to, but not including, to; sample 0 has no
// predecessor and is skipped.
float SwitchFadeRun::largestStep (const std::vector<float> (&out)[2], int from, int to)
{
    float largest = 0.0f;

    for (const auto& channel : out)
        for (int i = juce::jmax (1, from); i < to; ++i)
            largest = juce::jmax (largest, std::abs (channel[static_cast<size_t> (i)] - channel[static_cast<size_t> (i) - 1]));

    return largest;
}
