/*
 * Prepares the process's environment in steps, where the first failure sets `problem` and skips
 * the rest. The server member is constructed before the constructor's body runs, so the body only
 * checks it and publishes its name in DISPLAY.
 */
#include "TestDesktop.h"

#include "WindowCloser.h"

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

namespace TMB::test
{

TestDesktop::TestDesktop (const char* name)
    : home ((std::filesystem::temp_directory_path() / (std::string (name) + "-XXXXXX")).string())
{
    // mkdtemp() replaces the six X's inside `home` itself, which then holds the real path.
    if (mkdtemp (home.data()) == nullptr || setenv ("HOME", home.c_str(), 1) != 0)
    {
        home.clear();
        problem = "could not make a temporary home folder";
    }
    else if (! server.isRunning() || setenv ("DISPLAY", server.getDisplayName().toRawUTF8(), 1) != 0)
    {
        problem = "could not start Xvfb (Debian package xvfb)";
    }
    else if (! WindowCloser::defineAtoms())
    {
        problem = "could not reach the display of the Xvfb it started";
    }
}

TestDesktop::~TestDesktop()
{
    if (! home.empty())
        std::filesystem::remove_all (home);
}

bool TestDesktop::isReady() const noexcept
{
    return problem == nullptr;
}

const char* TestDesktop::getProblem() const noexcept
{
    return problem;
}

} // namespace TMB::test
