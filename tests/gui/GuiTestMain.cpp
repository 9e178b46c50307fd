#include "TestDesktop.h"

#include <gtest/gtest.h>

#include <iostream>

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    // Listing the tests (as the build does) needs no display.
    if (testing::GTEST_FLAG (list_tests))
        return RUN_ALL_TESTS();

    const TMB::test::TestDesktop desktop ("quillet-gui-tests");

    if (! desktop.isReady())
    {
        std::cerr << "quillet-gui-tests: " << desktop.getProblem() << std::endl;
        return 1;
    }

    return RUN_ALL_TESTS();
}
