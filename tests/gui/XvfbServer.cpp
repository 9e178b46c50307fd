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
    constexpr int firstDisplay = 100;
    constexpr int numDisplays = 900;
    constexpr int maximumAttempts = 50;
    constexpr int startTimeoutMs = 20000;
    constexpr int pollMs = 100;

    /**
        Waits for the line that Xvfb writes once it listens; false when the
        pipe closes first (the server gave up) or on a time-out.
    */
    bool waitUntilListening (int fd)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) startTimeoutMs;

        while (juce::Time::getMillisecondCounter() < end)
        {
            pollfd request { fd, POLLIN, 0 };

            if (poll (&request, 1, pollMs) <= 0)
                continue;

            char c = 0;

            if (read (fd, &c, 1) != 1)
                return false;

            if (c == '\n')
                return true;
        }

        return false;
    }
}

XvfbServer::XvfbServer()
{
    // Test processes started together begin their search at different numbers.
    const auto offset = (int) (getpid() % numDisplays);

    for (int attempt = 0; attempt < maximumAttempts; ++attempt)
        if (start (firstDisplay + (offset + attempt) % numDisplays))
            return;
}

XvfbServer::~XvfbServer()
{
    stop();
}

bool XvfbServer::start (int number)
{
    int fds[2];

    if (pipe (fds) != 0)
        return false;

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

        // With a display number, -displayfd only reports when the server listens.
        const auto display = ":" + std::to_string (number);
        const auto fd = std::to_string (fds[1]);
        execlp ("Xvfb", "Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-screen", "0", screenGeometry,
                "-nolisten", "tcp", "-noreset", static_cast<char*> (nullptr));
        _exit (127);
    }

    close (fds[1]);
    const auto listening = serverId > 0 && waitUntilListening (fds[0]);
    close (fds[0]);

    if (! listening)
    {
        stop();
        return false;
    }

    displayName = ":" + juce::String (number);
    return true;
}

void XvfbServer::stop()
{
    if (serverId > 0)
    {
        kill (serverId, SIGTERM);
        waitpid (serverId, nullptr, 0);
    }

    serverId = -1;
    displayName.clear();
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
