#include "engine/meter/LirandexBandLoops.h"
#include "engine/meter/LirandexLanes.h"

#include "engine/meter/LirandexBandPass.h"

void LirandexBandLoops::analyseBaseline (Lirandex::BandProcessor* bands, int numBands, const double* left, const double* right, int numSamples, bool plusZeroIn) noexcept
{
    // Four packs per pass (eight bands on SSE2): enough independent chains to
    // cover the latency of one filter's recursion.
    analyseAllBands<LirandexLanes, 4> (bands, numBands, left, right, numSamples, plusZeroIn);
}
