#include "HostToolRun.h"

namespace TMB::test
{

HostToolRun HostToolRun::run (const juce::StringArray& arguments)
{
    // Long enough for the slowest render the tests ask for, on a loaded machine.
    constexpr int timeoutMilliseconds = 120000;

    juce::StringArray command { QUILLET_HOST_TOOL };
    command.addArray (arguments);

    juce::ChildProcess process;
    HostToolRun result;

    if (! process.start (command))
        return result;

    result.output = process.readAllProcessOutput();

    if (process.waitForProcessToFinish (timeoutMilliseconds))
        result.exitCode = (int) process.getExitCode();

    return result;
}

} // namespace TMB::test
