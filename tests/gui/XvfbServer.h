#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

namespace TMB::test
{

/**
    An X server of the test's own: Xvfb on the first free display number,
    which the server picks itself, so that any number of test processes can
    run side by side. The server ends with this object, or with the test
    process if that dies first.
*/
class XvfbServer
{
public:
    static constexpr const char* screenGeometry = "1280x1024x24";

    XvfbServer();
    ~XvfbServer();

    bool isRunning() const noexcept;

    /** The display's name, ":N"; empty when the server did not start. */
    const juce::String& getDisplayName() const noexcept;

private:
    pid_t serverId = -1;
    juce::String displayName;

    JUCE_DECLARE_NON_COPYABLE (XvfbServer)
};

} // namespace TMB::test
