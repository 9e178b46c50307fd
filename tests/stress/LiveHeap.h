#pragma once

#include <cstddef>

#if defined(__has_feature)
    #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
        #define QUILLET_SANITIZER_ALLOCATOR 1
    #endif
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    #define QUILLET_SANITIZER_ALLOCATOR 1
#endif

#if defined(QUILLET_SANITIZER_ALLOCATOR)
    #include <sanitizer/allocator_interface.h>
#else
    #include <malloc.h>
#endif

namespace TMB::test
{

/**
    Whether liveHeapBytes() counts exactly the blocks still allocated. The
    sanitizers' allocators do. glibc's figure also counts the freed blocks
    that each thread keeps cached for reuse (up to seven of every size), and
    that cache fills up over a run by some hundred kilobytes.
*/
#if defined(QUILLET_SANITIZER_ALLOCATOR)
constexpr bool liveHeapIsExact = true;
#else
constexpr bool liveHeapIsExact = false;
#endif

/**
    The bytes that the program holds allocated on the heap right now, on all
    threads. A sanitizer keeps freed blocks in quarantine, so the resident
    size says little there; its allocator's count of live blocks does. The
    plain build asks glibc, counting blocks served by mmap too.
*/
inline size_t liveHeapBytes()
{
#if defined(QUILLET_SANITIZER_ALLOCATOR)
    return __sanitizer_get_current_allocated_bytes();
#else
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

} // namespace TMB::test
