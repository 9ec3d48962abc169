/*
 * Counts the heap allocations each thread makes, by replacing the global operator new and delete
 * and, in builds without a sanitizer, the C allocation functions as well. Both families add to
 * thread-local tallies that only grow; a counter notes them when constructed and later reports the
 * difference, so counters can nest without disturbing each other. A counter must be read on the
 * thread that constructed it, since another thread would compare its own tallies with foreign
 * starting values.
 */
#include "tests/support/AllocationCounter.h"

#include <cerrno>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The address and thread sanitizers put their own malloc family in place, so the C functions below
// must not be defined as well; only operator new is counted then.
#define TANDRO_COUNT_C_ALLOCATOR 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TANDRO_COUNT_C_ALLOCATOR 0
#endif
#endif

#ifndef TANDRO_COUNT_C_ALLOCATOR
#define TANDRO_COUNT_C_ALLOCATOR 1
#endif

#if TANDRO_COUNT_C_ALLOCATOR
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
    void __libc_free (void*);
}
#endif

// Replaces the global allocation functions of the test executable so that each
// thread keeps its own tally. Everything is backed by malloc and free, so
// every delete form matches every new form.
namespace
{
thread_local std::int64_t allocationsOnThisThread = 0;
// Plain thread-locals of the executable live in its static TLS block, so the
// C allocator below can touch this one without allocating.
thread_local std::int64_t cAllocationsOnThisThread = 0;

// operator new goes to glibc directly, so that it is not counted twice.
void* uncountedMalloc (std::size_t size)
{
#if TANDRO_COUNT_C_ALLOCATOR
    return __libc_malloc (size);
#else
    return std::malloc (size);
#endif
}

// Returns null on failure and leaves it to the caller to throw or pass it on. A size of 0 becomes
// 1, because malloc (0) may return null, which orThrow would take for exhausted memory.
void* allocate (std::size_t size)
{
    ++allocationsOnThisThread;
    return uncountedMalloc (size == 0 ? 1 : size);
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    ++allocationsOnThisThread;
    // posix_memalign refuses alignments below the size of a pointer, so with 8-byte pointers a
    // request for 4 is raised to 8.
    const auto align = static_cast<std::size_t> (alignment) < sizeof (void*) ? sizeof (void*)
                                                                             : static_cast<std::size_t> (alignment);
#if TANDRO_COUNT_C_ALLOCATOR
    return __libc_memalign (align, size == 0 ? 1 : size);
#else
    void* result = nullptr;
    return posix_memalign (&result, align, size == 0 ? 1 : size) == 0 ? result : nullptr;
#endif
}

void* orThrow (void* p)
{
    if (p == nullptr)
        throw std::bad_alloc();

    return p;
}
} // namespace

ScopedAllocationCounter::ScopedAllocationCounter (Scope scope)
    : includesCAllocator (scope == Scope::everyHeapAllocation)
    , countAtStart (allocationsOnThisThread)
    , cCountAtStart (cAllocationsOnThisThread)
{
}

std::int64_t ScopedAllocationCounter::getCount() const
{
    // Stays 0 while the C functions are not replaced, whatever the scope. The two tallies can be
    // added because operator new bypasses the counted malloc: one new and one malloc give 2, not
    // 3.
    const auto cAllocations = includesCAllocator ? cAllocationsOnThisThread - cCountAtStart : 0;
    return allocationsOnThisThread - countAtStart + cAllocations;
}

bool ScopedAllocationCounter::countsCAllocator() { return TANDRO_COUNT_C_ALLOCATOR != 0; }

#if TANDRO_COUNT_C_ALLOCATOR
// The C allocator of the test executable: counts, then forwards to glibc.
extern "C"
{
    void* malloc (std::size_t size)
    {
        ++cAllocationsOnThisThread;
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        ++cAllocationsOnThisThread;
        return __libc_calloc (count, size);
    }

    void* realloc (void* pointer, std::size_t size)
    {
        // Every call counts as one, including one that resizes the block in place.
        ++cAllocationsOnThisThread;
        return __libc_realloc (pointer, size);
    }

    void* memalign (std::size_t alignment, std::size_t size)
    {
        ++cAllocationsOnThisThread;
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size)
    {
        ++cAllocationsOnThisThread;
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size)
    {
        // A power of two shares no bit with its predecessor: 16 & 15 is 0, while 24 & 23 is 16 and
        // is refused. Refused requests are not counted.
        if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
            return EINVAL;

        ++cAllocationsOnThisThread;
        *result = __libc_memalign (alignment, size);
        // Null is a failure only for a non-zero size. The error is returned, as POSIX asks, not
        // left in errno.
        return *result != nullptr || size == 0 ? 0 : ENOMEM;
    }

    // Releases are not tallied. Blocks from operator new can end here too, since they come from
    // the same glibc heap.
    void free (void* pointer) { __libc_free (pointer); }
}
#endif

void* operator new (std::size_t size)
{
    return orThrow (allocate (size));
}
void* operator new[] (std::size_t size) { return orThrow (allocate (size)); }
// The nothrow forms leave out orThrow, so a failure reaches the caller as null.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t alignment) { return orThrow (allocateAligned (size, alignment)); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return orThrow (allocateAligned (size, alignment)); }
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocateAligned (size, alignment); }

// Size and alignment are ignored in all the forms below: free takes aligned blocks as well as
// plain ones.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }
