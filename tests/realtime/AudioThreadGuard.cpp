/*
 * Puts counting versions of the C++ allocation operators, malloc, calloc, realloc and
 * pthread_mutex_lock in front of the real ones. Each reports to the guard's static note functions
 * first and then forwards. A note changes a counter only on a thread whose guard is alive, because
 * the flag and both counters are thread-local. Releasing memory is not counted.
 */
#include "AudioThreadGuard.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cstdlib>
#include <new>

// glibc's own entry points, which the replaced allocation functions forward to.
extern "C" void* __libc_malloc (std::size_t);
extern "C" void* __libc_calloc (std::size_t, std::size_t);
extern "C" void* __libc_realloc (void*, std::size_t);

namespace TMB::test
{

namespace
{
    // Per thread, so that JUCE's own background threads are not counted.
    thread_local bool watching = false;
    thread_local int allocations = 0;
    thread_local int locks = 0;
}

// Starts from zero, so a thread can hold only one guard at a time: a second would clear the first
// one's counts, and its destructor would end the watch for both.
AudioThreadGuard::AudioThreadGuard() noexcept
{
    allocations = 0;
    locks = 0;
    watching = true;
}

AudioThreadGuard::~AudioThreadGuard() { watching = false; }

int AudioThreadGuard::getNumAllocations() const noexcept { return allocations; }
int AudioThreadGuard::getNumLocks() const noexcept { return locks; }

void AudioThreadGuard::noteAllocation() noexcept
{
    if (watching)
        ++allocations;
}

void AudioThreadGuard::noteLock() noexcept
{
    if (watching)
        ++locks;
}

} // namespace TMB::test

namespace
{
    void* allocate (std::size_t size)
    {
        TMB::test::AudioThreadGuard::noteAllocation();

        // Goes straight to glibc rather than to the malloc below, which would count the same
        // allocation twice. A size of 0 becomes 1 because operator new must return a non-null
        // pointer.
        if (auto* p = __libc_malloc (size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        TMB::test::AudioThreadGuard::noteAllocation();
        void* p = nullptr;

        // posix_memalign reports failure by its return value, and its blocks may be released with
        // free, as those from malloc may. That is why all the delete operators can share
        // std::free.
        if (posix_memalign (&p, (std::size_t) alignment, size == 0 ? 1 : size) == 0)
            return p;

        throw std::bad_alloc();
    }
}

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow forms must report failure as null, so the bad_alloc from allocate stops here.
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }

void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }


extern "C" void* malloc (std::size_t size)
{
    TMB::test::AudioThreadGuard::noteAllocation();
    return __libc_malloc (size);
}

extern "C" void* calloc (std::size_t count, std::size_t size)
{
    TMB::test::AudioThreadGuard::noteAllocation();
    return __libc_calloc (count, size);
}

extern "C" void* realloc (void* p, std::size_t size)
{
    // Counts every call, even one that shrinks the block or leaves it in place.
    TMB::test::AudioThreadGuard::noteAllocation();
    return __libc_realloc (p, size);
}

extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    using Lock = int (*) (pthread_mutex_t*);
    // RTLD_NEXT finds the definition after this one in the search order; calling the function by
    // name would recurse. The address is looked up once and kept.
    static const auto next = reinterpret_cast<Lock> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));

    TMB::test::AudioThreadGuard::noteLock();
    return next (mutex);
}
