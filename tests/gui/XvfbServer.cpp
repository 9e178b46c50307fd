#include "XvfbServer.h"

#include <csignal>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TMB::test
{

namespace
{
    constexpr int startTimeoutMs = 20000;

    /** Reads the display number that Xvfb writes once it listens; empty on a time-out or an error. */
    juce::String readDisplayNumber (int fd)
    {
        juce::String number;
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) startTimeoutMs;

        while (juce::Time::getMillisecondCounter() < end)
        {
            pollfd request { fd, POLLIN, 0 };

            if (poll (&request, 1, 100) <= 0)
                continue;

            char c = 0;

            if (read (fd, &c, 1) != 1)
                return {};

            if (c == '\n')
                return number;

            number += juce::String::charToString (c);
        }

        return {};
    }
}

XvfbServer::XvfbServer()
{
    int fds[2];

    if (pipe (fds) != 0)
        return;

    const auto parentId = getpid();
    serverId = fork();

    if (serverId == 0)
    {
        // The server goes with the test process, however that ends.
        prctl (PR_SET_PDEATHSIG, SIGTERM);

        if (getppid() != parentId)
            _exit (1);

        close (fds[0]);
        const auto quiet = open ("/dev/null", O_WRONLY);
        dup2 (quiet, STDOUT_FILENO);
        dup2 (quiet, STDERR_FILENO);

        const auto fd = std::to_string (fds[1]);
        execlp ("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screenGeometry,
                "-nolisten", "tcp", "-noreset", static_cast<char*> (nullptr));
        _exit (127);
    }

    close (fds[1]);

    if (serverId > 0)
    {
        const auto number = readDisplayNumber (fds[0]);

        if (number.containsOnly ("0123456789") && number.isNotEmpty())
            displayName = ":" + number;
    }

    close (fds[0]);
}

XvfbServer::~XvfbServer()
{
    if (serverId <= 0)
        return;

    kill (serverId, SIGTERM);
    waitpid (serverId, nullptr, 0);
}

bool XvfbServer::isRunning() const noexcept
{
    return displayName.isNotEmpty();
}

const juce::String& XvfbServer::getDisplayName() const noexcept
{
    return displayName;
}

} // namespace TMB::test
