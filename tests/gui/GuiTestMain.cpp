#include "XvfbServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include <unistd.h>

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    // Listing the tests (as the build does) needs no display.
    if (testing::GTEST_FLAG (list_tests))
        return RUN_ALL_TESTS();

    // The editor reads its settings under the user's home folder, so every
    // run gets a fresh one of its own, and a display of its own: never the
    // user's desktop, whose windows the tests would click on.
    std::string home = (std::filesystem::temp_directory_path() / "quillet-gui-tests-XXXXXX").string();

    if (mkdtemp (home.data()) == nullptr || setenv ("HOME", home.c_str(), 1) != 0)
        return 1;

    int result = 1;

    {
        const TMB::test::XvfbServer server;

        if (server.isRunning() && setenv ("DISPLAY", server.getDisplayName().toRawUTF8(), 1) == 0)
            result = RUN_ALL_TESTS();
        else
            std::cerr << "quillet-gui-tests: could not start Xvfb (Debian package xvfb)" << std::endl;
    }

    std::filesystem::remove_all (home);
    return result;
}
