#pragma once

#include <cstdint>

/** Counts the heap allocations (every form of global operator new) that the
    calling thread makes while this object lives. Other threads, such as
    framework loader threads, are not counted, so a test can check that audio
    processing on its own thread allocates nothing. */
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();

    /** Allocations made by this thread since construction. */
    std::int64_t getCount() const;

private:
    std::int64_t countAtStart;
};
