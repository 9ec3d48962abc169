#include "engine/meter/LirandexBiquad.h"

void LirandexBiquad::setCoefficients (const juce::dsp::IIR::Coefficients<double>& design) noexcept
{
    // The framework stores a second-order design as b0, b1, b2, a1, a2, already
    // divided by a0.
    jassert (design.getFilterOrder() == 2);
    const auto* c = design.getRawCoefficients();
    b0 = c[0];
    b1 = c[1];
    b2 = c[2];
    a1 = c[3];
    a2 = c[4];
    bandPassForm = b1 == 0.0 && b2 == -b0;
}

void LirandexBiquad::setSilent() noexcept
{
    b0 = b1 = b2 = a1 = a2 = 0.0;
    bandPassForm = true;
}
