#include "engine/meter/LirandexBiquad.h"

#include <cstdint>
#include <cstring>

namespace
{
std::uint64_t bitsOf (double value) noexcept
{
    std::uint64_t bits;
    std::memcpy (&bits, &value, sizeof bits);
    return bits;
}
} // namespace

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
    bandPassForm = bitsOf (b1) == bitsOf (0.0) && bitsOf (b2) == bitsOf (-b0);
}

void LirandexBiquad::setSilent() noexcept
{
    b0 = b1 = b2 = a1 = a2 = 0.0;
    bandPassForm = false; // b2 is +0 where -b0 is -0
}
