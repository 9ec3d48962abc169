#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

// Every allocation-free check rests on the counter seeing allocations at all,
// and on it ignoring other threads (such as framework loader threads).
TEST (AllocationCounter, CountsTheAllocationsOfTheCallingThreadOnly)
{
    const ScopedAllocationCounter counter;

    std::thread ([]
                 { auto onOtherThread = std::make_unique<int> (1); })
        .join();
    const auto afterOtherThread = counter.getCount();
    EXPECT_LE (afterOtherThread, 1) << "only the thread's own state, allocated here, may count";

    auto single = std::make_unique<int> (2);
    auto array = std::make_unique<float[]> (64);

    EXPECT_EQ (counter.getCount() - afterOtherThread, 2);
}
