/*
 * Starts the tool as a child process and collects what it writes on background threads. The
 * constructor opens the channels, spawns the child and starts a thread for each channel, which
 * runs drain until that channel ends. waitForExit reaps the child and then joins the threads; the
 * buffers have no lock, so they are to be read only after it returns true. A failed start leaves
 * id at -1, which hasStarted and waitForExit report as false.
 */
#include "ToolProcess.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace TMB::test
{

namespace
{
    // Both ends are -1 until open succeeds; the constructor uses that to tell whether the second
    // pipe exists. Close-on-exec means the child gets only the copies made for its standard
    // streams.
    struct Pipe
    {
        int read = -1;
        int write = -1;

        bool open() { int ends[2]; if (::pipe2 (ends, O_CLOEXEC) != 0) return false; read = ends[0]; write = ends[1]; return true; }
    };

    int openTerminal (std::string& slaveName)
    {
        const auto master = ::posix_openpt (O_RDWR | O_NOCTTY | O_CLOEXEC);

        if (master < 0 || ::grantpt (master) != 0 || ::unlockpt (master) != 0 || ::ptsname (master) == nullptr)
            return -1;

        // ptsname returns storage that a later call may overwrite, so the name is copied.
        slaveName = ::ptsname (master);
        return master;
    }
}

ToolProcess::ToolProcess (const juce::StringArray& arguments, Streams streams)
{
    std::vector<std::string> words { QUILLET_HOST_TOOL };

    for (const auto& argument : arguments)
        words.push_back (argument.toStdString());

    // These pointers lead into words, which must not grow or change until the spawn is done.
    std::vector<char*> argv;

    for (auto& word : words)
        argv.push_back (word.data());

    argv.push_back (nullptr);

    Pipe first, second;
    std::string terminalName;
    int terminal = -1;

    if (! first.open() || (streams == Streams::apart && ! second.open()))
        return;

    if (streams == Streams::errorOnTerminal && (terminal = openTerminal (terminalName)) < 0)
        return;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, first.write, STDOUT_FILENO);

    switch (streams)
    {
        case Streams::together:        posix_spawn_file_actions_adddup2 (&actions, first.write, STDERR_FILENO); break;
        case Streams::apart:           posix_spawn_file_actions_adddup2 (&actions, second.write, STDERR_FILENO); break;
        // The child opens the terminal by name, so the parent holds only the master side, whose
        // reads fail once the last user has closed the terminal.
        case Streams::errorOnTerminal: posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, terminalName.c_str(), O_RDWR | O_NOCTTY, 0); break;
    }

    posix_spawnattr_t attributes;
    posix_spawnattr_init (&attributes);
    sigset_t all;
    sigfillset (&all);
    // A spawned program inherits ignored signals and the signal mask, so both are reset. Without
    // the two flags set below, the sets would have no effect.
    posix_spawnattr_setsigdefault (&attributes, &all);
    sigset_t none;
    sigemptyset (&none);
    posix_spawnattr_setsigmask (&attributes, &none);
    posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    // JUCE connects to :0 when DISPLAY is unset; a name that no server answers
    // keeps the tool off any X server that comes and goes. A test that runs its
    // own X server (the window tests) has DISPLAY set, and the tool shares it.
    static char noDisplay[] = "DISPLAY=:";
    std::vector<char*> environment;
    auto hasDisplay = false;

    for (auto** variable = environ; *variable != nullptr; ++variable)
    {
        const auto isDisplay = std::strncmp (*variable, "DISPLAY=", 8) == 0;

        // The prefix has eight characters, so a zero at index 8 means an empty value, which is
        // dropped and counts as unset.
        if (isDisplay && (*variable)[8] == 0)
            continue;

        hasDisplay = hasDisplay || isDisplay;
        environment.push_back (*variable);
    }

    if (! hasDisplay)
        environment.push_back (noDisplay);

    environment.push_back (nullptr);

    if (::posix_spawn (&id, argv[0], &actions, &attributes, argv.data(), environment.data()) != 0)
        id = -1;

    posix_spawn_file_actions_destroy (&actions);
    posix_spawnattr_destroy (&attributes);
    ::close (first.write);

    // A pipe reports its end only when every write end is closed; with the parent's still open,
    // the readers would wait forever.
    if (second.write >= 0)
        ::close (second.write);

    auto& mainOutput = streams == Streams::together ? output : standardOutput;
    outputReader = std::thread ([fd = first.read, &mainOutput] { drain (fd, mainOutput); });

    // Here and in the terminal case, standardOutputReader carries standard error, which goes into
    // output.
    if (streams == Streams::apart)
        standardOutputReader = std::thread ([fd = second.read, this] { drain (fd, output); });

    if (streams == Streams::errorOnTerminal)
        standardOutputReader = std::thread ([fd = terminal, this] { drain (fd, output); });
}

ToolProcess::~ToolProcess()
{
    // The child is killed first because the readers wait for its streams to end. They are joined
    // even after a failed spawn, since destroying a joinable thread terminates the program.
    if (id > 0 && ! ended)
    {
        ::kill (id, SIGKILL);
        waitForExit (-1);
    }

    for (auto* reader : { &outputReader, &standardOutputReader })
        if (reader->joinable())
            reader->join();
}

void ToolProcess::drain (int descriptor, juce::MemoryBlock& destination)
{
    char buffer[1 << 14];

    for (;;)
    {
        const auto numRead = ::read (descriptor, buffer, sizeof (buffer));

        if (numRead < 0 && errno == EINTR)
            continue;

        // A terminal whose last user has closed it reports EIO instead of an end.
        if (numRead <= 0)
            break;

        destination.append (buffer, (size_t) numRead);
    }

    ::close (descriptor);
}

bool ToolProcess::hasStarted() const noexcept
{
    return id > 0;
}

pid_t ToolProcess::getId() const noexcept
{
    return id;
}

void ToolProcess::signal (int signalNumber) const
{
    // Once the child is reaped, its number may belong to another process.
    if (id > 0 && ! ended)
        ::kill (id, signalNumber);
}

// A negative timeout blocks in waitpid; otherwise the child is polled, and the return can come
// about one interval late. The child is checked before the clock, so one that has just ended still
// counts.
bool ToolProcess::waitForExit (int timeoutMilliseconds)
{
    constexpr int pollMilliseconds = 10;
    const auto start = juce::Time::getMillisecondCounter();

    while (id > 0 && ! ended)
    {
        const auto waited = ::waitpid (id, &status, timeoutMilliseconds < 0 ? 0 : WNOHANG);

        if (waited == id)
            ended = true;
        else if (waited < 0 && errno != EINTR)
            return false;
        else if (timeoutMilliseconds >= 0 && (int) (juce::Time::getMillisecondCounter() - start) > timeoutMilliseconds)
            return false;
        else if (timeoutMilliseconds >= 0)
            juce::Thread::sleep (pollMilliseconds);
    }

    if (! ended)
        return false;

    // The timeout does not cover these joins, which last until the streams end.
    for (auto* reader : { &outputReader, &standardOutputReader })
        if (reader->joinable())
            reader->join();

    return true;
}

int ToolProcess::getExitCode() const noexcept
{
    return ended && WIFEXITED (status) ? WEXITSTATUS (status) : -1;
}

int ToolProcess::getTerminatingSignal() const noexcept
{
    return ended && WIFSIGNALED (status) ? WTERMSIG (status) : 0;
}

juce::String ToolProcess::getOutput() const
{
    return juce::String::fromUTF8 (static_cast<const char*> (output.getData()), (int) output.getSize());
}

const juce::MemoryBlock& ToolProcess::getStandardOutput() const noexcept
{
    return standardOutput;
}

} // namespace TMB::test
