#include "TemporaryHome.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    // The editor reads and writes its settings under the user's home folder:
    // these tests get a fresh one of their own, so no real user's settings
    // are ever read or touched.
    const TMB::test::TemporaryHome home ("quillet-editor-tests");

    if (! home.isActive())
        return 1;

    // No window is made here, so no X server is wanted. With DISPLAY unset
    // JUCE connects to :0, where another test's Xvfb may be running, and a
    // server that goes away while connected ends this process. A name
    // without a display number never connects.
    if (setenv ("DISPLAY", "none", 1) != 0)
        return 1;

    const juce::ScopedJuceInitialiser_GUI juce;
    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
