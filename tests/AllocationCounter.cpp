/*
 * Counts heap allocations by raising a thread-local tally in every replaced form of operator new.
 * A counter object notes the tally when it is built and later reports the difference. The tally is
 * never reset, so counters may be nested. Frees leave it alone, and code that calls malloc
 * directly is not counted.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

// Replaces the global allocation functions of the test executable so that each
// thread keeps its own tally. Everything is backed by malloc and free, so
// every delete form matches every new form.
namespace
{
thread_local std::int64_t allocationsOnThisThread = 0;

void* allocate (std::size_t size)
{
    // Raised before the request, so an allocation that fails counts too.
    ++allocationsOnThisThread;
    // malloc may answer a size of 0 with null, which orThrow would take for a failure; one byte
    // avoids that.
    return std::malloc (size == 0 ? 1 : size);
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    ++allocationsOnThisThread;
    // posix_memalign refuses alignments below the size of a pointer: with 8-byte pointers, a
    // request for 4 becomes 8.
    const auto align = static_cast<std::size_t> (alignment) < sizeof (void*) ? sizeof (void*)
                                                                             : static_cast<std::size_t> (alignment);
    void* result = nullptr;
    // Failure is reported by the return code, so result is used only when that is 0.
    return posix_memalign (&result, align, size == 0 ? 1 : size) == 0 ? result : nullptr;
}

// Gives the throwing forms their bad_alloc; the nothrow forms skip this step and hand the null on.
void* orThrow (void* p)
{
    if (p == nullptr)
        throw std::bad_alloc();

    return p;
}
} // namespace

ScopedAllocationCounter::ScopedAllocationCounter()
    : countAtStart (allocationsOnThisThread)
{
}

// Call this on the thread that built the counter, as the tally read here is the calling thread's
// own.
std::int64_t ScopedAllocationCounter::getCount() const
{
    return allocationsOnThisThread - countAtStart;
}

void* operator new (std::size_t size) { return orThrow (allocate (size)); }
void* operator new[] (std::size_t size) { return orThrow (allocate (size)); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t alignment) { return orThrow (allocateAligned (size, alignment)); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return orThrow (allocateAligned (size, alignment)); }
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocateAligned (size, alignment); }

// Memory from posix_memalign is released by free as well, so the size and alignment arguments can
// be ignored.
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
