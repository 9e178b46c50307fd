#include "HostToolRun.h"

#include "ToolProcess.h"

#include <csignal>

namespace TMB::test
{

HostToolRun HostToolRun::run (const juce::StringArray& arguments)
{
    // Long enough for the slowest render the tests ask for, on a loaded machine.
    constexpr int timeoutMilliseconds = 120000;

    ToolProcess process (arguments, ToolProcess::Streams::together);
    HostToolRun result;

    if (! process.hasStarted())
        return result;

    if (! process.waitForExit (timeoutMilliseconds))
    {
        process.signal (SIGKILL);
        process.waitForExit (-1);
    }

    result.exitCode = process.getExitCode();
    result.output = process.getOutput();
    return result;
}

} // namespace TMB::test
