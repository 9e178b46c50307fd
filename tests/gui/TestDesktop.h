#pragma once

#include "XvfbServer.h"

#include <string>

namespace TMB::test
{

/**
    What a window test process runs in, set up by its main before any test:
    a fresh temporary home folder in $HOME (the editor reads and writes its
    settings under it), an X server of its own in $DISPLAY, never the user's
    desktop, whose windows the tests would click on, and the atoms a window
    manager would have defined. The folder goes with the object.
*/
class TestDesktop
{
public:
    /** `name` names the temporary home folder. */
    explicit TestDesktop (const char* name);
    ~TestDesktop();

    /** True when the home folder, the server and the display are in place; otherwise `problem` says why. */
    bool isReady() const noexcept;
    const char* getProblem() const noexcept;

private:
    std::string home;
    XvfbServer server;
    const char* problem = nullptr;

    JUCE_DECLARE_NON_COPYABLE (TestDesktop)
};

} // namespace TMB::test
