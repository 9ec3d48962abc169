#pragma once

#include <hwy/targets.h>

#include <cstdint>
#include <string>
#include <vector>

/** The vector instruction sets the engine's Highway loops are built for and
    this processor runs, so that a test or benchmark can cover each one on a
    single machine. */
namespace HighwayTargets
{
/** Every target this processor can run, widest first. */
inline std::vector<std::int64_t> available()
{
    return hwy::SupportedAndGeneratedTargets();
}

inline std::string name (std::int64_t target)
{
    return hwy::TargetName (target);
}

/** Makes every Highway loop of the program dispatch to `target` while it
    lives; afterwards Highway picks the widest target again. Process-wide, so
    for tests and benchmarks only. */
class ScopedTarget
{
public:
    explicit ScopedTarget (std::int64_t target) { hwy::SetSupportedTargetsForTest (target); }
    ~ScopedTarget() { hwy::SetSupportedTargetsForTest (0); }

    ScopedTarget (const ScopedTarget&) = delete;
    ScopedTarget& operator= (const ScopedTarget&) = delete;
};
} // namespace HighwayTargets
