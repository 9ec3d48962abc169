#pragma once

#include <cstdint>
#include <vector>

/** Flips one of the processor's switches while it runs blocks of a given
    size, and measures the fade: the largest step between neighbouring output
    samples in the 0.1 s after the switch is seen, against the largest step of
    the same output where nothing fades (0.25 s before it and 0.2 s after the
    fade's stretch). Also counts what the blocks from the flip on allocate.

    The tone is a 110 Hz sine (a period of 436 samples) on both channels, the
    right a quarter period late, so that every switch changes the signal much
    against its own steps: a fade over 256 samples stays within about 1.3
    times those steps, a switch made within one sample steps some 90 times
    as far. It stays below the quiet level, so that the meters keep what the
    run publishes into the input meter, which decides the fix. */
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

    static const char* nameOf (Kind kind);

    /** Runs the switch from `from` to the other position at blocks of
        blockSize (the processor is prepared for 512), flipping it
        flipOffset samples later than 0.25 s into those blocks: the step a
        switch makes depends on where in the tone's period it falls. With
        turnBackAfter of 0 or more, the switch goes back to `from` in the
        first block that starts that many samples after the switch was seen,
        in the middle of its fade. */
    static Result run (Kind kind, bool from, int blockSize, int flipOffset = 0, int turnBackAfter = -1);

private:
    static float largestStep (const std::vector<float> (&out)[2], int from, int to);

    static constexpr double amplitude = 0.00009;
};
