#include "TestDesktop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <iostream>

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    // Listing the tests (as the build does) needs no display.
    if (testing::GTEST_FLAG (list_tests))
        return RUN_ALL_TESTS();

    const TMB::test::TestDesktop desktop ("quillet-window-tests");

    if (! desktop.isReady())
    {
        std::cerr << "quillet-window-tests: " << desktop.getProblem() << std::endl;
        return 1;
    }

    // JUCE installs its handlers for X errors only in a GUI application, and
    // without them the first harmless X error ends the process. The function
    // is never called: JUCE only asks whether it is set.
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };

    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
