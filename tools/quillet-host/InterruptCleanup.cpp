/*
 * Keeps a fixed table of paths and unlinks the ones in use when a signal arrives. remember()
 * copies the path first and raises the atomic flag afterwards, so the handler, which tests the
 * flag first, finds a complete string; forget() just lowers the flag. The mutex keeps callers of
 * remember() from taking the same place, while the handler takes no lock.
 */
#include "InterruptCleanup.h"

#include <array>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace TMB
{

namespace
{
    struct Place
    {
        std::atomic<bool> used { false };
        char path[PATH_MAX] {};
    };

    std::array<Place, InterruptCleanup::maximumFiles> places;
    std::mutex placesLock;

    constexpr int handledSignals[] { SIGINT, SIGTERM, SIGHUP, SIGPIPE };
}

int InterruptCleanup::remember (const std::string& path)
{
    // Handlers go in with the first remembered file, so until then this class leaves signal
    // handling alone.
    static std::once_flag installed;
    std::call_once (installed, installHandlers);

    // PATH_MAX includes the terminating zero, so a path of exactly that length does not fit.
    if (path.size() >= PATH_MAX)
        return -1;

    const std::lock_guard<std::mutex> lock (placesLock);

    for (int i = 0; i < maximumFiles; ++i)
    {
        auto& place = places[(size_t) i];

        if (place.used.load())
            continue;

        std::memcpy (place.path, path.c_str(), path.size() + 1);
        place.used.store (true);
        return i;
    }

    return -1;
}

void InterruptCleanup::forget (int place) noexcept
{
    // The -1 of a failed remember() is accepted and does nothing.
    if (place >= 0 && place < maximumFiles)
        places[(size_t) place].used.store (false);
}

void InterruptCleanup::installHandlers()
{
    struct sigaction action {};
    action.sa_handler = handle;
    action.sa_flags = (int) SA_RESETHAND;
    sigemptyset (&action.sa_mask);

    for (const auto signalNumber : handledSignals)
    {
        struct sigaction previous {};

        // A signal that the caller ignores (nohup, a pipe's SIGPIPE) stays ignored.
        if (::sigaction (signalNumber, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;

        ::sigaction (signalNumber, &action, nullptr);
    }
}

void InterruptCleanup::handle (int signalNumber)
{
    // Only async-signal-safe calls here: unlink and raise.
    for (auto& place : places)
        if (place.used.load())
            ::unlink (place.path);

    // The handler was reset to the default on entry, so this ends the process.
    ::raise (signalNumber);
}

} // namespace TMB
