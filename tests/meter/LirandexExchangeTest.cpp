#include "engine/meter/Lirandex.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace
{
// Every field of snapshot k derives from k, so a reader can tell a torn or
// mixed snapshot from a whole one.
int bandsFor (int k) { return k % 3 == 0 ? 10 : (k % 3 == 1 ? 31 : 61); }
float correlationFor (int k, int band) { return (float) ((k * 7 + band) & 0xfffff); }
float centreFor (int k, int band) { return (float) ((k * 13 + band) & 0xfffff); }
bool filledFor (int k, int band) { return ((k + band) & 1) != 0; }

void writeSnapshot (Lirandex& meter, int k)
{
    meter.numBands = bandsFor (k);

    for (int i = 0; i < meter.numBands; ++i)
    {
        auto& band = meter.bands[(size_t) i];
        band.correlation = correlationFor (k, i);
        band.centreHz = centreFor (k, i);
        band.filled = filledFor (k, i);
    }

    meter.appliedRequest = k;
    meter.publishSnapshot();
}

void publishUpTo (Lirandex& meter, int last)
{
    for (int k = 1; k <= last; ++k)
        writeSnapshot (meter, k);
}

/** Returns an empty string when the snapshot is whole and consistent. */
std::string checkSnapshot (const Lirandex::Snapshot& s)
{
    const auto k = s.layoutRequest;

    if (k == 0)
        return s.numBands == 31 ? std::string() : "bad first snapshot";

    if (s.numBands != bandsFor (k))
        return "band count of " + std::to_string (k);

    for (int i = 0; i < s.numBands; ++i)
        if (s.bandCorrelation[(size_t) i] != correlationFor (k, i)
            || s.bandCentreHz[(size_t) i] != centreFor (k, i)
            || s.bandFilled[(size_t) i] != filledFor (k, i))
            return "mixed snapshot " + std::to_string (k) + " at band " + std::to_string (i);

    return {};
}
} // namespace

// One writer publishing as fast as it can, one reader taking snapshots as fast
// as it can: every snapshot the reader holds is whole, newer or the same as the
// one before, and the last one published does arrive.
TEST (LirandexExchange, ReaderAlwaysHoldsAWholeSnapshotWhileTheWriterPublishes)
{
    constexpr int lastSnapshot = 200000;
    Lirandex meter (false);

    std::thread writer (publishUpTo, std::ref (meter), lastSnapshot);

    std::string failure;
    int previous = 0;
    int distinct = 0;

    while (previous < lastSnapshot && failure.empty())
    {
        const auto& s = meter.latestSnapshot();
        failure = checkSnapshot (s);

        // The reader's slot stays untouched until it asks again.
        const auto again = checkSnapshot (s);

        if (failure.empty() && ! again.empty())
            failure = "slot changed under the reader: " + again;

        if (s.layoutRequest < previous)
            failure = "went back from " + std::to_string (previous) + " to " + std::to_string (s.layoutRequest);

        if (s.layoutRequest != previous)
            ++distinct;

        previous = s.layoutRequest;
    }

    writer.join();

    EXPECT_EQ (failure, "");
    EXPECT_EQ (previous, lastSnapshot);
    EXPECT_GT (distinct, 1);
}
