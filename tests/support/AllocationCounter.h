#pragma once

#include <cstdint>

/** Counts the heap allocations (every form of global operator new) that the
    calling thread makes while this object lives. Other threads, such as
    framework loader threads, are not counted, so a test can check that audio
    processing on its own thread allocates nothing.

    With Scope::everyHeapAllocation it also counts the C allocator (malloc,
    calloc, realloc and the aligned forms), which JUCE's buffers and
    third-party libraries use directly. Under AddressSanitizer or
    ThreadSanitizer, which bring their own C allocator, only operator new can
    be counted (see countsCAllocator). */
class ScopedAllocationCounter
{
public:
    enum class Scope
    {
        operatorNew,
        everyHeapAllocation
    };

    explicit ScopedAllocationCounter (Scope scope = Scope::operatorNew);

    /** True when Scope::everyHeapAllocation does count the C allocator. */
    static bool countsCAllocator();

    /** Allocations made by this thread since construction. */
    std::int64_t getCount() const;

private:
    bool includesCAllocator;
    std::int64_t countAtStart;
    std::int64_t cCountAtStart;
};
