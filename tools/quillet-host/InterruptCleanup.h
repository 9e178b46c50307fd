#pragma once

#include <string>

namespace TMB
{

/**
    Removes the temporary files of unfinished outputs when the tool is
    stopped by a signal (SIGINT, SIGTERM, SIGHUP, SIGPIPE), then lets the
    signal end the process as it would have, with the usual exit status.

    A signal handler can reach only static storage, so the paths live in a
    small fixed table here, the one piece of process-wide state of the tool.
*/
class InterruptCleanup
{
public:
    static constexpr int maximumFiles = 8;

    /** Remembers a file to remove on a signal; returns its place, or -1 when the table is full. */
    static int remember (const std::string& path);

    /** Forgets a remembered file (it was renamed or removed). */
    static void forget (int place) noexcept;

private:
    static void installHandlers();
    static void handle (int signalNumber);
};

} // namespace TMB
