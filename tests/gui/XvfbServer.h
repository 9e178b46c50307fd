#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

namespace TMB::test
{

/**
    An X server of the test's own: Xvfb on a free display number from 100 up,
    so that any number of test processes can run side by side. Low numbers
    stay free: they belong to desktops, and JUCE connects to :0 whenever
    DISPLAY is not set, so a server there would be found by every other test
    that runs meanwhile. The server ends with this object, or with the test
    process if that dies first.
*/
class XvfbServer
{
public:
    static constexpr const char* screenGeometry = "1280x1024x24";

    XvfbServer();
    ~XvfbServer();

    bool isRunning() const noexcept;

    /** The display's name, ":N"; empty when no server could be started. */
    const juce::String& getDisplayName() const noexcept;

private:
    /** Starts Xvfb on display `number`; false when it is taken or the server fails. */
    bool start (int number);
    void stop();

    pid_t serverId = -1;
    juce::String displayName;

    JUCE_DECLARE_NON_COPYABLE (XvfbServer)
};

} // namespace TMB::test
