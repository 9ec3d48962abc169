#pragma once

#include "engine/processor/ModulatedAllPass.h"

/** Reads the all-pass's two integrator states for tests. */
class ModulatedAllPassTestAccess
{
public:
    static float bandState (const ModulatedAllPass& filter) { return filter.bandState; }
    static float lowState (const ModulatedAllPass& filter) { return filter.lowState; }
};
