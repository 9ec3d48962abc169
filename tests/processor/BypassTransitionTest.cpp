#include "engine/processor/ParameterIds.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

/** Largest step between neighbouring samples of either channel of a run of
    blocks laid end to end. */
struct StepMeter
{
    void add (const juce::AudioBuffer<float>& block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < block.getNumSamples(); ++i)
            {
                const auto x = block.getSample (ch, i);
                largest = std::max (largest, std::abs (x - last[static_cast<size_t> (ch)]));
                last[static_cast<size_t> (ch)] = x;
            }
    }

    float largest = 0.0f;
    std::array<float, 2> last {};
};
} // namespace

// In and out of both bypasses, with the fix on (a decorrelated low end at the
// default threshold) and off: the output never steps further than the
// input's own largest step and the processed signal's do, plus the one-block
// fade's share of their difference (at most 0.5 / 512). The block that ends
// the bypass fades from the delayed input to the processed signal of a twin
// that never stopped processing: the processed path kept up with the input
// throughout, so the two agree up to rounding.
TEST (BypassTransition, NoClickAndTheResumeBlockBlendsThePresentSignal)
{
    struct Case
    {
        bool hostBypass;
        bool fixOn;
    };

    for (const auto c : {Case {false, false}, Case {false, true}, Case {true, false}, Case {true, true}})
    {
        SCOPED_TRACE (testing::Message() << (c.hostBypass ? "host's bypass" : "power button") << ", fix " << (c.fixOn ? "on" : "off"));
        ProcessorHarness subject, reference;

        for (auto* h : {&subject, &reference})
        {
            h->setParameter (ParameterIds::corrThreshold, c.fixOn ? 1.0f : 0.0f);
            h->prepareSettled (rate, blockSize);
        }

        StereoSource source (rate, 0.25f, StereoSource::Image::antiPhaseLow);
        DelayedReference dry;
        StepMeter outputSteps, inputSteps, processedSteps;
        juce::AudioBuffer<float> input, delayed, out, processed;

        const auto step = [&] (bool bypassed)
        {
            input = source.next (blockSize);
            delayed = dry.push (input);
            out = input;
            processed = input;
            bypassed&& c.hostBypass ? subject.processBypassed (out) : subject.process (out);
            reference.process (processed);
        };

        // Long enough for the input meter to see the low end and switch the fix.
        for (int block = 0; block < 200 && subject.access.fixActive() != c.fixOn; ++block)
            step (false);

        ASSERT_EQ (subject.access.fixActive(), c.fixOn);
        ASSERT_EQ (reference.access.fixActive(), c.fixOn);

        const auto measure = [&]
        {
            outputSteps.add (out);
            inputSteps.add (input);
            processedSteps.add (processed);
        };

        for (int block = 0; block < 4; ++block)
        {
            step (false);
            measure();
        }

        if (! c.hostBypass)
            subject.setParameter (ParameterIds::bpassdelay, 1.0f);

        for (int block = 0; block < 8; ++block)
        {
            step (true);
            measure();
        }

        if (! c.hostBypass)
            subject.setParameter (ParameterIds::bpassdelay, 0.0f);

        step (false);
        measure();

        // The power button's bypass switched the fix off; it comes back on in
        // this block with a fade of its own, so the twin's treated low band is
        // not the ideal there.
        if (c.hostBypass || ! c.fixOn)
        {
            EXPECT_LT (maxDifference (out, faded (delayed, processed)), 1.0e-5f) << "resume block";
        }

        for (int block = 0; block < 4; ++block)
        {
            step (false);
            measure();
        }

        const auto bound = std::max (inputSteps.largest, processedSteps.largest) + 0.5f / blockSize;
        EXPECT_LE (outputSteps.largest, bound) << "input's own largest step " << inputSteps.largest;
    }
}

// While the host's bypass holds the fix active, the processed path runs on
// behind the delayed input, and allocates nothing either.
TEST (BypassTransition, HostBypassWithTheFixActiveAllocatesNothing)
{
    ProcessorHarness h;
    h.prepareSettled (rate, blockSize);
    StereoSource source (rate, 0.25f, StereoSource::Image::antiPhaseLow);
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (int block = 0; block < 200 && ! h.access.fixActive(); ++block)
    {
        source.fill (buffer);
        h.process (buffer);
    }

    ASSERT_TRUE (h.access.fixActive());

    for (int block = 0; block < 3; ++block)
    {
        source.fill (buffer);
        h.processBypassed (buffer);
    }

    const ScopedAllocationCounter counter (ScopedAllocationCounter::Scope::everyHeapAllocation);

    for (int block = 0; block < 100; ++block)
    {
        source.fill (buffer);
        h.processBypassed (buffer);
    }

    EXPECT_EQ (counter.getCount(), 0);
    EXPECT_TRUE (h.access.fixActive());
}
