#pragma once

namespace TMB::test
{

/**
    Counts heap allocations and mutex locks made by the calling thread while
    an instance is alive. The executable that uses it replaces the global
    allocation functions and interposes pthread_mutex_lock.
*/
class AudioThreadGuard
{
public:
    AudioThreadGuard() noexcept;
    ~AudioThreadGuard();

    int getNumAllocations() const noexcept;
    int getNumLocks() const noexcept;

    static void noteAllocation() noexcept;
    static void noteLock() noexcept;

    AudioThreadGuard (const AudioThreadGuard&) = delete;
    AudioThreadGuard& operator= (const AudioThreadGuard&) = delete;
};

} // namespace TMB::test
