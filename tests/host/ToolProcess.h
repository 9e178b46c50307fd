#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>
#include <thread>

namespace TMB::test
{

/**
    The built quillet-host started as a child process, with its standard
    output and error captured as the test needs them: both into one pipe (as
    a log gets them), each into its own pipe, or standard error onto a
    pseudo-terminal, as a person at a terminal sees it. The child starts with
    the default action for every signal, so a test can stop it with one, and
    with the test's own X display (DISPLAY), or none when the test has none.
*/
class ToolProcess
{
public:
    enum class Streams
    {
        together,       // stdout and stderr into one pipe: getOutput()
        apart,          // each into its own pipe: getStandardOutput(), getOutput() for stderr
        errorOnTerminal // stdout into a pipe, stderr onto a terminal: getOutput() is what the terminal showed
    };

    ToolProcess (const juce::StringArray& arguments, Streams streams);
    ~ToolProcess();

    bool hasStarted() const noexcept;
    pid_t getId() const noexcept;

    /** Sends a signal to the running child. */
    void signal (int signalNumber) const;

    /** Waits for the child to end; false if it has not ended after `timeoutMilliseconds`. */
    bool waitForExit (int timeoutMilliseconds);

    /** The exit code, or -1 when it has not ended or was ended by a signal. */
    int getExitCode() const noexcept;

    /** The signal that ended the child, or 0. */
    int getTerminatingSignal() const noexcept;

    /** What the child wrote, as described for each kind of streams; complete after waitForExit(). */
    juce::String getOutput() const;
    const juce::MemoryBlock& getStandardOutput() const noexcept;

private:
    static void drain (int descriptor, juce::MemoryBlock& destination);

    pid_t id = -1;
    int status = -1;
    bool ended = false;
    juce::MemoryBlock output;
    juce::MemoryBlock standardOutput;
    std::thread outputReader;
    std::thread standardOutputReader;

    JUCE_DECLARE_NON_COPYABLE (ToolProcess)
};

} // namespace TMB::test
