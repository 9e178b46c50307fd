#pragma once

#include <juce_core/juce_core.h>

namespace TMB
{

/**
    How a command ended: fine, refused for a usage reason (a bad argument, an
    unknown parameter or program, a value out of range) or failed for another
    reason (a file, the bundle, the layout). The two kinds of error have their
    own exit statuses, so that scripts can tell a wrong call from a failed run.
*/
class HostStatus
{
public:
    static constexpr int successExitCode = 0;
    static constexpr int failureExitCode = 1;
    static constexpr int usageExitCode = 2;

    /** Begins a warning on standard error: something the user should know of, which does not end the command. */
    static constexpr const char* warningPrefix = "quillet-host: warning: ";

    static HostStatus ok() { return {}; }
    static HostStatus usageError (const juce::String& message) { return { usageExitCode, message }; }
    static HostStatus failure (const juce::String& message) { return { failureExitCode, message }; }

    bool wasOk() const noexcept { return exitCode == successExitCode; }
    int getExitCode() const noexcept { return exitCode; }
    const juce::String& getMessage() const noexcept { return message; }

private:
    HostStatus() = default;
    HostStatus (int code, const juce::String& text) : exitCode (code), message (text) {}

    int exitCode = successExitCode;
    juce::String message;
};

} // namespace TMB
