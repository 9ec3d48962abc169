#pragma once

#include <juce_dsp/juce_dsp.h>

/** A second-order IIR section in transposed direct form II whose every
    operation, and its order, is that of juce::dsp::IIR::Filter<double> for a
    second-order design: same products, same sums, same snap to zero at the end
    of a block. It exists because the meter runs many of these sections in one
    interleaved pass and so needs their state in plain view; results are bit for
    bit those of the framework's filter.

    A default-built section passes its input unchanged, like the framework's
    default filter. Real-time safe: nothing here allocates or locks.
*/
struct LirandexBiquad
{
    /** The framework's snap-to-zero limit, a single-precision constant widened
        to double, exactly as its macro compares it. */
    static constexpr double snapThreshold = static_cast<double> (1.0e-8f);

    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;

    double s1 = 0.0;
    double s2 = 0.0;

    /** Whether b1 = +0 and b2 = -b0 bit for bit, the form of the framework's
        band-pass design, which lets the meter's band loop leave out two
        products. Kept by `setCoefficients` and `setSilent`, so write the
        coefficients through those only. */
    bool bandPassForm = false;

    /** Takes the normalised coefficients of a second-order framework design;
        the state is left as it is. */
    void setCoefficients (const juce::dsp::IIR::Coefficients<double>& design) noexcept;

    /** Makes the section output silence (all coefficients zero). */
    void setSilent() noexcept;

    /** Clears the state. */
    void reset() noexcept { s1 = s2 = 0.0; }

    /** Filters one sample without snapping the state. */
    double processSample (double input) noexcept
    {
        const auto output = (input * b0) + s1;
        s1 = (input * b1) - (output * a1) + s2;
        s2 = (input * b2) - (output * a2);
        return output;
    }

    /** Filters a block in place and then snaps the state to zero, as the
        framework's filter does at the end of every block. */
    void process (double* samples, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
            samples[i] = processSample (samples[i]);

        snapToZero();
    }

    /** Sets every state value of magnitude 1e-8 or less (and NaN, like the
        framework) to zero. */
    void snapToZero() noexcept
    {
        snap (s1);
        snap (s2);
    }

    static void snap (double& value) noexcept
    {
        if (! (value < -snapThreshold || value > snapThreshold))
            value = 0.0;
    }
};
