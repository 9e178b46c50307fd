/*
 * Two builds of open() share one signature. The Linux and BSD one finds the opener on the PATH,
 * forks twice and reports through the child's exit status whether the second fork succeeded; the
 * other hands the document to JUCE.
 */
#include "DocumentOpener.h"

#if JUCE_LINUX || JUCE_BSD
 #include <cerrno>
 #include <string>

 #include <sys/wait.h>
 #include <unistd.h>
#endif

namespace TMB
{

#if JUCE_LINUX || JUCE_BSD

namespace
{
    constexpr const char* openerName = "xdg-open";

    juce::File findOnPath (const juce::String& program)
    {
        const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", {});

        for (const auto& folder : juce::StringArray::fromTokens (path, ":", {}))
        {
            // An empty or relative PATH entry would mean the host's current folder, so such
            // entries are skipped.
            if (folder.isEmpty() || ! juce::File::isAbsolutePath (folder))
                continue;

            const auto candidate = juce::File (folder).getChildFile (program);

            if (candidate.existsAsFile() && candidate.hasReadAccess() && access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
                return candidate;
        }

        return {};
    }
}

bool DocumentOpener::open (const juce::File& document)
{
    const auto opener = findOnPath (openerName);

    if (opener == juce::File())
        return false;

    // Both strings are built before the fork, because allocating memory in the child could
    // deadlock on a lock that another host thread held.
    const std::string openerPath = opener.getFullPathName().toStdString();
    const std::string documentPath = document.getFullPathName().toStdString();
    char* const arguments[] { const_cast<char*> (openerName), const_cast<char*> (documentPath.c_str()), nullptr };

    // The opener runs in a grandchild: the child leaves at once and is
    // waited for here, so no finished process is left behind in the host.
    // Between fork and exec only async-signal-safe calls are made.
    const auto child = fork();

    if (child < 0)
        return false;

    if (child == 0)
    {
        const auto grandchild = fork();

        if (grandchild == 0)
        {
            // A session of its own detaches the opener from the host's terminal and its signals.
            setsid();
            execv (openerPath.c_str(), arguments);
            _exit (127);
        }

        // _exit() skips the exit handlers and stream flushing that the child inherited as a copy
        // of the host.
        _exit (grandchild < 0 ? 1 : 0);
    }

    int status = 0;

    // A signal can interrupt the wait, in which case it is simply repeated.
    while (waitpid (child, &status, 0) < 0)
        if (errno != EINTR)
            return false;

    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
}

#else

bool DocumentOpener::open (const juce::File& document)
{
    return document.startAsProcess();
}

#endif

} // namespace TMB
